/*
 * Turns typed or imported values into the forms a record stores, and carries out the changes to
 * the catalogue. The single-record changes first make every check that can refuse, then write,
 * then settle the preferred flags and finally call `bozuldu`, so a refusal leaves nothing half
 * done. The bulk write follows the same order without the checks, which its caller must have made.
 * Parts-list lines without a known identity enter through that bulk write as records without
 * prices.
 */
#include "zm/katalog/katalog_duzen.h"

#include "zm/temel/hata.h"
#include "zm/katalog/katalog.h"
#include "zm/liste/liste.h"
#include "zm/temel/metin.h"
#include "zm/temel/sayi_siniri.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace zm::katalog {

namespace {

// Currency names and signs, folded once; JPY and CNY pass only as three-letter codes.
const QHash<QString, QString>& para_adlari() {
    static const QHash<QString, QString> tablo = [] {
        const std::pair<QString, QString> yazilis[] = {
            {u"TL"_s, u"TRY"_s},         {u"₺"_s, u"TRY"_s},           {u"TRY"_s, u"TRY"_s},
            {u"YTL"_s, u"TRY"_s},        {u"Türk lirası"_s, u"TRY"_s}, {u"EUR"_s, u"EUR"_s},
            {u"€"_s, u"EUR"_s},          {u"Euro"_s, u"EUR"_s},        {u"Avro"_s, u"EUR"_s},
            {u"USD"_s, u"USD"_s},        {u"$"_s, u"USD"_s},           {u"Dolar"_s, u"USD"_s},
            {u"ABD doları"_s, u"USD"_s}, {u"GBP"_s, u"GBP"_s},         {u"£"_s, u"GBP"_s},
            {u"Sterlin"_s, u"GBP"_s},    {u"CHF"_s, u"CHF"_s},         {u"İsviçre frangı"_s, u"CHF"_s},
        };
        // The keys are folded exactly as `para_coz` folds its input; a key put in unfolded might
        // never be found.
        QHash<QString, QString> t;
        for (const auto& [ad, kod] : yazilis) t.insert(metin::katla(ad), kod);
        return t;
    }();
    return tablo;
}

}  // namespace

// Gives the value back unchanged or throws. An absent value passes at once, which also makes the
// later dereferences valid. A name `alan` does not know is used as its own label.
std::optional<Ondalik> sayi_denetle(const QString& a, const std::optional<Ondalik>& v) {
    if (!v) return v;
    const Alan* al = alan(a);
    const QString etiket = al ? al->etiket : a;
    eksiyi_reddet(v, etiket);
    if (a == u"paket"_s && v->sifir_mi()) throw DegerHatasi(etiket + u" sıfır olamaz (boş bırakın)"_s);
    if (sayi::asiri_buyuk(*v)) throw DegerHatasi(etiket + u" çok büyük"_s);
    return v;
}

// Blank text means the default and is no error. Otherwise the table is asked first, then any three
// letters pass in capitals: "sek" becomes "SEK" without a check that such a currency exists. Text
// such as "12" is refused.
QString para_coz(const QString& metin, const QString& varsayilan) {
    const QString t = metin.trimmed();
    if (t.isEmpty()) return varsayilan;
    auto it = para_adlari().constFind(metin::katla(t));
    if (it != para_adlari().constEnd()) return *it;
    if (t.size() == 3 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); })) return t.toUpper();
    throw DegerHatasi(u"para birimi tanınmadı: \""_s + t + u'"');
}

// Example: "5.3.24" fits only the last form, its year becomes 2024 and the result is "2024-03-05".
QString tarih_coz(const QString& metin) {
    // strptime's forms in order; day and month take one or two digits.
    struct Bicim {
        QRegularExpression desen;
        int gun, ay, yil;  // capture groups
    };
    static const std::array<Bicim, 4> bicimler = {{
        {QRegularExpression(u"^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"_s), 3, 2, 1},
        {QRegularExpression(u"^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"_s), 1, 2, 3},
        {QRegularExpression(u"^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"_s), 1, 2, 3},
        {QRegularExpression(u"^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{2})$"_s), 1, 2, 3},
    }};
    const QString metin_ = metin.trimmed();
    for (const Bicim& b : bicimler) {
        const auto m = b.desen.match(metin_);
        if (!m.hasMatch()) continue;
        int yil = m.captured(b.yil).toInt();
        // Two-digit years 00 to 68 become 2000 to 2068, and 69 to 99 become 1969 to 1999.
        if (m.capturedLength(b.yil) == 2) yil += yil <= 68 ? 2000 : 1900;
        const QDate d(yil, m.captured(b.ay).toInt(), m.captured(b.gun).toInt());
        // A form can fit and still name no real day: "31.02.2024" is not valid, no other form
        // fits, and it ends in the error below.
        if (d.isValid()) return d.toString(u"yyyy-MM-dd"_s);
    }
    if (metin_.isEmpty()) return {};
    throw DegerHatasi(u"tarih okunamadı: \""_s + metin_ + u"\" (GG.AA.YYYY)"_s);
}

}  // namespace zm::katalog

namespace zm::katalog {

namespace {

void konum_denetle(const Katalog& k, qsizetype i) {
    // Positions count from 0 and the message from 1, so position 5 is reported as record 6.
    if (i < 0 || i >= qsizetype(k.kayitlar().size()))
        throw DegerHatasi(u"Katalogda "_s + QString::number(i + 1) + u". kayıt yok."_s);
}

void kimlik_denetle(const KayitP& kayit) {
    if (!kayit || kayit->kimlik().isEmpty()) throw DegerHatasi(u"Kayıtta kod ya da sipariş no olmalı."_s);
}

}  // namespace

// Goes through the whole catalogue and computes each full identity anew, so the cost grows with
// its size. An empty `haric` differs from every `i` and excludes nothing; `guncelle` passes its
// own position so that a record does not clash with itself.
bool Katalog::kimlik_cakisiyor(const Kayit& kayit, std::optional<qsizetype> haric) const {
    const QString tam = kayit.tam_kimlik();
    if (tam.isEmpty()) return false;
    for (qsizetype i = 0; i < qsizetype(kayitlar_.size()); ++i)
        if (i != haric && kayitlar_[i]->tam_kimlik() == tam) return true;
    return false;
}

void Katalog::ekle(KayitP kayit) {
    kimlik_denetle(kayit);
    if (kimlik_cakisiyor(*kayit)) throw DegerHatasi(u"Bu kalem bu tedarikçiyle katalogda zaten var."_s);
    kayitlar_.push_back(kayit);
    // As the only prioritised record, a preferred newcomer takes the flag from its item's other
    // records. If it is not preferred, the existing preference stays.
    tercihleri_duzelt({kayit});
    bozuldu();
}

void Katalog::guncelle(qsizetype i, KayitP kayit) {
    konum_denetle(*this, i);
    kimlik_denetle(kayit);
    if (kimlik_cakisiyor(*kayit, i)) throw DegerHatasi(u"Bu kalem bu tedarikçiyle katalogda başka bir kayıtta var."_s);
    // Replaces the pointer and not the contents, so whoever still holds the old record keeps it
    // unchanged.
    kayitlar_[i] = kayit;
    tercihleri_duzelt({kayit});
    bozuldu();
}

void Katalog::sil(const std::vector<qsizetype>& sira) {
    std::vector<qsizetype> konumlar = sira;
    // All positions are checked before the first removal, so one bad position removes nothing.
    for (qsizetype i : konumlar) konum_denetle(*this, i);
    // Removal goes from the back: for {1, 3, 1} it erases 3, then 1. Erasing 1 first would move
    // record 3 to position 2. The repeated 1 must go as well, or the record that slid into its
    // place would be erased too.
    std::sort(konumlar.begin(), konumlar.end(), std::greater<>());
    konumlar.erase(std::unique(konumlar.begin(), konumlar.end()), konumlar.end());
    for (qsizetype i : konumlar) kayitlar_.erase(kayitlar_.begin() + i);
    bozuldu();
}

// `yazilan` lists the replacements before the additions, and this order decides which preferred
// record wins when several belong to one item. Even a call with nothing to write marks the
// catalogue changed.
void Katalog::toplu_yaz(const std::vector<std::pair<qsizetype, KayitP>>& yerine, const Kayitlar& sona) {
    Kayitlar yazilan;
    yazilan.reserve(yerine.size() + sona.size());
    for (const auto& [i, kayit] : yerine) {
        kayitlar_[std::size_t(i)] = kayit;
        yazilan.push_back(kayit);
    }
    kayitlar_.insert(kayitlar_.end(), sona.begin(), sona.end());
    yazilan.insert(yazilan.end(), sona.begin(), sona.end());
    // One pass for every item of the import: the first written preferred record of each item keeps
    // the flag.
    tercihleri_duzelt(yazilan);
    bozuldu();
}

Kayit kalem_kaydi(const liste::Kalem& kalem) {
    Kayit kayit;
    kayit.kod = kalem.kod;
    // With a code, maker and order number are left out, so the identity rests on the code alone.
    // Prices stay absent and the currency stays at its default.
    if (kalem.kod.isEmpty()) {
        kayit.uretici = kalem.uretici;
        kayit.siparis_no = kalem.siparis_no;
    }
    kayit.tanim = kalem.tanim;
    kayit.birim = kalem.birim;
    return kayit;
}

// Returns how many records were added. When there are none the catalogue is not touched, so it
// does not count as changed.
qsizetype fiyatsizlari_ekle(Katalog& katalog, const std::vector<const liste::Kalem*>& kalemler) {
    // Identities known under any supplier, priced or not, and those added here.
    QSet<QString> bilinen;
    for (const auto& [kimlik, sira] : katalog.gruplar()) bilinen.insert(kimlik);
    Kayitlar yeniler;
    for (const liste::Kalem* kalem : kalemler) {
        auto kayit = std::make_shared<Kayit>(kalem_kaydi(*kalem));
        const QString kimlik = kayit->kimlik();
        // A line with neither code nor order number has no identity to be found by, so it is
        // skipped.
        if (kimlik.isEmpty() || bilinen.contains(kimlik)) continue;
        // Noted at once, so that a second line for the same item in this list adds no second
        // record.
        bilinen.insert(kimlik);
        yeniler.push_back(std::move(kayit));
    }
    // Nothing matched against the catalogue here can clash: every identity is new to it.
    if (!yeniler.empty()) katalog.toplu_yaz({}, yeniler);
    return qsizetype(yeniler.size());
}

}  // namespace zm::katalog
