/*
 * Keeps texts, numbers and colours in source order and moves only indices: `dizi_` holds the
 * sorted source rows and `sira_` the filtered subset of them. A fill, a sort or a filter change
 * ends in `_suz_uygula`, which walks `dizi_`, so sorting has to come before filtering. `data`
 * turns a visible row into a source row through `kaynak` before it reads anything. Sort column,
 * needle and predicate survive a refill and are applied to the new rows.
 */
#include "zm/pencere/cerceve/tablo.h"

#include <algorithm>
#include <numeric>

namespace zm::pencere {

Tablo::Tablo(SutunTablosu sutunlar, QObject* ust) : QAbstractTableModel(ust), sutunlar_(std::move(sutunlar)) {
    sayi_sutunu_.reserve(sutunlar_.size());
    for (const auto& s : sutunlar_) sayi_sutunu_.push_back(s.sayi);
}

int Tablo::rowCount(const QModelIndex& ust) const { return ust.isValid() ? 0 : static_cast<int>(gorunen().size()); }

int Tablo::columnCount(const QModelIndex& ust) const { return ust.isValid() ? 0 : static_cast<int>(sutunlar_.size()); }

QVariant Tablo::data(const QModelIndex& i, int rol) const {
    const int satir = kaynak(i.row());
    const int sutun = i.column();
    if (satir < 0 || sutun < 0 || sutun >= columnCount()) return {};
    if (rol == GOSTER) {
        // A row may hold fewer texts than there are columns; the missing cells show as empty.
        const QStringList& metinler = metin_.at(satir);
        return sutun < metinler.size() ? metinler.at(sutun) : QString();
    }
    if (rol == HIZALA) return sayi_sutunu_[sutun] ? QVariant(SAG) : QVariant();
    if (rol == ZEMIN) {
        const auto& renk = renk_.at(satir);
        if (!renk) return {};
        const QString ad = renk->name();
        auto it = firca_.find(ad);
        if (it == firca_.end()) it = firca_.insert(ad, QBrush(*renk));
        return *it;
    }
    return {};
}

QVariant Tablo::headerData(int b, Qt::Orientation yon, int rol) const {
    if (rol != GOSTER || yon != Qt::Horizontal || b < 0 || b >= columnCount()) return {};
    return sutunlar_.at(b).baslik;
}

// `sayilar` and `renkler`, when given, need one entry per row of `metinler`, because both are read
// by source index. When left out they become `n` empty entries; number columns then have no values
// to sort by and keep the source order.
void Tablo::doldur(QList<QStringList> metinler, std::optional<QList<Sayilar>> sayilar,
                   std::optional<QList<std::optional<QColor>>> renkler) {
    beginResetModel();
    metin_ = std::move(metinler);
    const qsizetype n = metin_.size();
    sayi_ = sayilar ? std::move(*sayilar) : QList<Sayilar>(n);
    renk_ = renkler ? std::move(*renkler) : QList<std::optional<QColor>>(n);
    // Emptied even when the row count stays the same, since `_suz_uygula` notices outdated texts
    // only by a differing size.
    ara_.clear();  // made by the first filter by text
    dizi_.resize(static_cast<std::size_t>(n));
    std::iota(dizi_.begin(), dizi_.end(), 0);
    _sirala();
    _suz_uygula();
    endResetModel();
}

// Reorders the current `dizi_`, not a fresh one, so rows with equal keys keep the order of the
// previous sort. A column outside the table leaves the order as it is.
void Tablo::sort(int sutun, Qt::SortOrder yon) {
    emit layoutAboutToBeChanged();
    sutun_ = sutun;
    yon_ = yon;
    _sirala();
    _suz_uygula();
    emit layoutChanged();
}

namespace {

// Each row's key is computed once per sort; the sort is stable in both directions (descending
// reverses the comparison, it does not read the ascending result backwards).
template <typename Anahtar>
void kararli_sirala(std::vector<int>& dizi, const std::vector<Anahtar>& anahtar, bool azalan) {
    // With keys 5, 3, 5 in rows 0, 1, 2, ascending gives 1, 0, 2 and descending 0, 2, 1: the two
    // equal rows stay in the same order.
    std::stable_sort(dizi.begin(), dizi.end(),
                     [&](int a, int b) { return azalan ? anahtar[b] < anahtar[a] : anahtar[a] < anahtar[b]; });
}

}  // namespace

void Tablo::_sirala() {
    const int c = sutun_;
    if (c < 0 || c >= columnCount()) return;
    const bool azalan = yon_ == Qt::DescendingOrder;
    const std::size_t n = metin_.size();
    if (sayi_sutunu_[c]) {
        // Rows without a value come first ascending and last descending.
        std::vector<std::optional<Ondalik>> anahtar(n);
        for (std::size_t r = 0; r < n; ++r) {
            const Sayilar& sayilar = sayi_.at(r);
            if (c < sayilar.size()) anahtar[r] = sayilar.at(c);
        }
        kararli_sirala(dizi_, anahtar, azalan);
    } else {
        std::vector<metin::SiraAnahtari> anahtar(n);
        for (std::size_t r = 0; r < n; ++r) {
            const QStringList& metinler = metin_.at(r);
            anahtar[r] = metin::tr_anahtar(c < metinler.size() ? metinler.at(c) : QString());
        }
        kararli_sirala(dizi_, anahtar, azalan);
    }
}

void Tablo::suz(const QString& metin, Kosul ek) {
    beginResetModel();
    suz_ = metin::arama(metin.trimmed());
    ek_ = std::move(ek);
    _suz_uygula();
    endResetModel();
}

void Tablo::_suz_uygula() {
    if (suz_.isEmpty() && !ek_) {
        sira_.reset();
        return;
    }
    // Later needles reuse these texts, which go through the same function as the needle so that
    // both compare in the same form.
    if (!suz_.isEmpty() && ara_.size() != metin_.size()) {
        ara_.clear();
        ara_.reserve(metin_.size());
        for (const QStringList& satir : metin_) ara_.append(metin::arama(satir.join(QLatin1Char('\t'))));
    }
    std::vector<int> sira;
    sira.reserve(dizi_.size());
    for (int r : dizi_) {
        if (!suz_.isEmpty() && !ara_.at(r).contains(suz_)) continue;
        // The predicate gets the source index, so it can look up the caller's own rows whatever
        // the sort order.
        if (ek_ && !ek_(r)) continue;
        sira.push_back(r);
    }
    sira_ = std::move(sira);
}

int Tablo::kaynak(int satir) const {
    const auto& g = gorunen();
    if (satir < 0 || static_cast<std::size_t>(satir) >= g.size()) return -1;
    return g[static_cast<std::size_t>(satir)];
}

// Measures the source rows, hidden ones included, so the widths do not depend on the current
// filter.
QList<int> Tablo::genislikler(const QFontMetrics& olcu, int en_cok) const {
    QList<int> sonuc;
    sonuc.reserve(sutunlar_.size());
    for (int c = 0; c < columnCount(); ++c) {
        const auto hucre = [this, c](qsizetype r) {
            const QStringList& satir = metin_[static_cast<std::size_t>(r)];
            return c < satir.size() ? satir.at(c) : QString();
        };
        sonuc.append(sutun_genisligi(olcu, sutunlar_.at(c).baslik, static_cast<qsizetype>(metin_.size()), hucre, en_cok));
    }
    return sonuc;
}

int sutun_genisligi(const QFontMetrics& olcu, const QString& baslik, qsizetype satir_sayisi,
                    const std::function<QString(qsizetype)>& metin, int en_cok) {
    // Drawn widths, not character counts ("WW" is wider than "iii"). Measuring every cell of a long
    // list costs too much, so each text is weighed by the sum of its characters' advances (each
    // character measured once) and only the heaviest is measured whole; kerning, the only
    // difference, stays well inside the 18 pixels of margin.
    QHash<char16_t, int> harfler;
    const auto agirlik = [&](const QString& m) {
        qint64 toplam = 0;
        for (const QChar ch : m) {
            // One half of a surrogate pair is no character that could be measured alone, so each
            // half counts as the font's maximum width.
            auto it = harfler.constFind(ch.unicode());
            if (it == harfler.cend())
                it = harfler.insert(ch.unicode(), ch.isSurrogate() ? olcu.maxWidth() : olcu.horizontalAdvance(ch));
            toplam += *it;
        }
        return toplam;
    };
    QString en_agir;
    qint64 en_cok_agirlik = -1;
    // Stops once a text weighs `en_cok` or more, as the result is capped there anyway: with 380, a
    // text 400 wide would need 418 and 380 is returned.
    for (qsizetype r = 0; r < satir_sayisi && en_cok_agirlik < en_cok; ++r) {
        const QString m = metin(r);
        if (const qint64 a = agirlik(m); a > en_cok_agirlik) {
            en_cok_agirlik = a;
            en_agir = m;
        }
    }
    const int genislik = std::max(olcu.horizontalAdvance(baslik), olcu.horizontalAdvance(en_agir));
    return std::min(en_cok, genislik + 18);
}

}  // namespace zm::pencere
