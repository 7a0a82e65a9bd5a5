/*
 * Shows the owner's parts list as a header line, warnings, a filterable flat table or a tree, and
 * a summary line. `yenile` pulls the list, code findings and result from `Sahip`, fills the table
 * with one row per result row in the same order, then has `_suz` set the filter again. That shared
 * order is what links the parts: row tests, the tree's stored positions and the double clicks all
 * name an item by its position in `sonuc()->satirlar`. For a new list `yeni_liste` must run before
 * `yenile`, so that the first-fill steps happen again.
 */
#include "zm/pencere/liste/liste_sayfasi.h"

#include "zm/maliyet/agac.h"
#include "zm/maliyet/maliyet.h"
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <vector>

namespace zm::pencere {

const QString ListeSayfasi::KOD_IPUCU = u"Firmanın LUMIKAR kod şemasına uymayan ya da seviyesi türüne uymayan kodlar"_s;

namespace {

const QString ACILMADI = u"Parça listesi açılmadı. Dosya ▸ Parça listesi aç… (ezl-1 ya da CSV)"_s;
const QString KOD_SEMASI_YOK = u"Kod şeması yok (Dosya ▸ Kod şeması… ile LUMIKAR profilini seçin)"_s;
// Upper bound on the warnings written out: with 11 of them, 8 are joined and the line ends in "…
// (+3)".
constexpr int GOSTERILEN_UYARI = 8;

// Header keys of the list shown in the header line, with their labels.
const QList<std::pair<QString, QString>> UST_ALANLARI{
    {u"tur"_s, u"Liste"_s},
    {u"urun"_s, u"Yazan"_s},
    {u"urun_surumu"_s, u"sürüm"_s},
    {u"proje_kodu"_s, u"Proje"_s},
    {u"makine_seri_no"_s, u"Makine"_s},
};

QPushButton* dugme(const QString& metin, const QString& ipucu = {}) {
    auto* d = new QPushButton(metin);
    if (!ipucu.isEmpty()) d->setToolTip(ipucu);
    return d;
}

// A header value counts when it is neither empty nor the number zero: the text "0" is a value.
bool dolu(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) return !v.toString().isEmpty();
    bool sayi = false;
    const double d = v.toDouble(&sayi);
    // A value that cannot be read as a number, such as a list, leaves `sayi` false and so counts
    // as filled.
    return !sayi || d != 0.0;
}

// A row test decided now for every row: the predicate keeps no pointer into a result that the next
// calculation replaces.
Tablo::Kosul satir_kosulu(const std::vector<maliyet::Satir>& satirlar,
                          const std::function<bool(const maliyet::Satir&)>& test) {
    // The answers sit in a shared vector, so copies of the predicate are cheap and agree with each
    // other. Entry n belongs to `satirlar[n]`; a row outside that range fails the test.
    auto gecer = std::make_shared<std::vector<bool>>();
    gecer->reserve(satirlar.size());
    for (const maliyet::Satir& r : satirlar) gecer->push_back(test(r));
    return [gecer](int r) { return r >= 0 && size_t(r) < gecer->size() && (*gecer)[size_t(r)]; };
}

// Texts from files, each made safe for the rich-text label.
QStringList guvenli(const QStringList& metinler) {
    QStringList s;
    s.reserve(metinler.size());
    for (const QString& m : metinler) s << html(m);
    return s;
}

}  // namespace

// Creates the widgets without a parent and lets the layouts adopt them, then wires the signals.
// Page 0 of `yigin` is the flat table and page 1 the tree, so the order of the two `addWidget`
// calls matters. The controls that depend on the open list start hidden or disabled, since there
// is no list yet.
ListeSayfasi::ListeSayfasi(Sahip& sahip_) : QWidget(nullptr), sahip(sahip_) {
    // The three lines show file texts escaped: markup only, never guessed from the text.
    ust = new QLabel(ACILMADI);
    ust->setTextFormat(Qt::RichText);
    ust->setWordWrap(true);
    uyari = new QLabel();
    uyari->setTextFormat(Qt::RichText);
    uyari->setWordWrap(true);
    uyari->setStyleSheet(UYARI_STILI);
    uyari->hide();
    suzgec = new QLineEdit();
    suzgec->setPlaceholderText(u"Süz: kod, tanım, üretici, sipariş no…"_s);
    suzgec->setClearButtonEnabled(true);
    fiyatsiz = new QCheckBox(u"Yalnız fiyatı olmayanlar"_s);
    kod_sorunlu = new QCheckBox(u"Yalnız kodu sorunlu"_s);
    kod_sorunlu->setToolTip(KOD_IPUCU);
    kod_sorunlu->hide();
    ekle = dugme(u"Fiyatı olmayanları kataloğa ekle"_s);
    fark_dugmesi = dugme(u"Eski revizyonla farkı göster…"_s,
                         u"Bu maliyet kaydedildikten sonra parça listesi değişmiş: eski dosyayı seçin"_s);
    fark_dugmesi->hide();
    model = new Tablo(SUTUNLAR, this);
    tablo = tablo_gorunumu(model);
    agac_kutusu = new QCheckBox(u"Ağaç görünümü"_s);
    agac_kutusu->setToolTip(
        u"Montaj hiyerarşisi; alt toplam = kalem tutarlarının o yoldaki payı (fire, "
        u"işçilik, genel gider Maliyet sayfasında). ezl-1 ya da girintili CSV'de."_s);
    agac_kutusu->setEnabled(false);
    ac_hepsi = dugme(u"Tümünü aç"_s);
    kapa_hepsi = dugme(u"Tümünü kapat"_s);
    agac_model = new QStandardItemModel(this);
    agac = new QTreeView();
    agac->setModel(agac_model);
    agac->setUniformRowHeights(true);
    agac->setEditTriggers(QAbstractItemView::NoEditTriggers);
    agac->setAlternatingRowColors(true);
    agac->setSortingEnabled(false);
    yigin = new QStackedWidget();
    yigin->addWidget(tablo);
    yigin->addWidget(agac);
    yigin->setCurrentIndex(0);
    ozet = new QLabel();
    ozet->setTextFormat(Qt::RichText);

    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ust);
    duzen->addWidget(uyari);
    auto* sira = new QHBoxLayout();
    sira->addWidget(suzgec, 1);
    for (QWidget* w : {static_cast<QWidget*>(fiyatsiz), static_cast<QWidget*>(kod_sorunlu), static_cast<QWidget*>(ekle),
                       static_cast<QWidget*>(fark_dugmesi), static_cast<QWidget*>(agac_kutusu),
                       static_cast<QWidget*>(ac_hepsi), static_cast<QWidget*>(kapa_hepsi)})
        sira->addWidget(w);
    duzen->addLayout(sira);
    duzen->addWidget(yigin, 1);
    duzen->addWidget(ozet);
    ac_hepsi->hide();
    kapa_hepsi->hide();

    connect(agac_kutusu, &QCheckBox::toggled, this, [this](bool evet) { _agac_kip(evet); });
    connect(ac_hepsi, &QPushButton::clicked, this, [this] { _hepsini_ac(); });
    connect(kapa_hepsi, &QPushButton::clicked, agac, &QTreeView::collapseAll);
    connect(fark_dugmesi, &QPushButton::clicked, this, [this] { sahip.revizyon_farki(); });
    connect(agac, &QTreeView::doubleClicked, this, &ListeSayfasi::_agac_cift_tik);
    // Branches are built when first opened. The row's `kalem` cell stands for the whole row,
    // whichever column the index came from, because parked rows are looked up by that cell.
    connect(agac, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        const QModelIndex kalem = i.siblingAtColumn(sutun_no(AgacSutunu::kalem));
        if (QStandardItem* oge = agac_model->itemFromIndex(kalem)) _cocuklari_kur(oge);
    });
    connect(ekle, &QPushButton::clicked, this, [this] { sahip.fiyatsizlari_ekle(); });
    // Typing and both check boxes lead to the same `_suz`, which reads all three controls afresh,
    // so the order in which they change does not matter.
    connect(suzgec, &QLineEdit::textChanged, this, [this] { _suz(); });
    connect(fiyatsiz, &QCheckBox::toggled, this, [this] { _suz(); });
    connect(kod_sorunlu, &QCheckBox::toggled, this, [this] { _suz(); });
    connect(tablo, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The source row: sorting and filtering never change which item is meant.
        if (const int r = model->kaynak(i.row()); r >= 0) sahip.kalem_duzenle(r);
    });
}

// Ends in one of three ways: without a list the table and summary are emptied; with a list but no
// result the header and warnings are drawn and the summary gives the reason; otherwise everything
// is filled. Findings are fetched before the scheme and its warnings are read, as those two
// reflect the last request.
void ListeSayfasi::yenile() {
    if (!sahip.liste()) {
        model->doldur({});
        ozet->clear();
        return;
    }
    const liste::ParcaListesi& pl = *sahip.liste();

    QStringList parcalar{u"<b>"_s + html(pl.ad()) + u"</b> ("_s + html(pl.bicim) + u")"_s,
                         QString::number(pl.kalemler.size()) + u" kalem"_s};
    for (const auto& [anahtar, etiket] : UST_ALANLARI) {
        const auto bulunan = pl.ust.find(anahtar);
        if (bulunan != pl.ust.end() && dolu(bulunan->second))
            parcalar << etiket + u": "_s + html(bulunan->second.toString());
    }
    // Asked first: the first request sets the code scheme up.
    const QHash<QString, kod_bag::Bulgu>& bulgular = sahip.kod_bulgulari();
    parcalar << (sahip.kod_denetci() ? u"Kod şeması: "_s + html(sahip.kod_denetci()->kaynak()) : KOD_SEMASI_YOK);
    // The box makes sense only with a code scheme to judge by, so it comes and goes with the
    // scheme.
    kod_sorunlu->setVisible(sahip.kod_denetci().has_value());
    ust->setText(parcalar.join(u" · "_s));

    QStringList uyarilar = guvenli(pl.uyarilar);
    for (const QString& u : sahip.kod_uyarilari()) uyarilar << u"kod şeması: "_s + html(u);
    if (!pl.taninmayan.isEmpty())
        uyarilar << u"Tanınmayan sütunlar (hesaba girmez): "_s + guvenli(pl.taninmayan).join(u", "_s);
    if (uyarilar.isEmpty()) {
        uyari->hide();
    } else {
        QString metin = u"Uyarılar: "_s + uyarilar.mid(0, GOSTERILEN_UYARI).join(u"; "_s);
        if (uyarilar.size() > GOSTERILEN_UYARI)
            metin += u" … (+"_s + QString::number(uyarilar.size() - GOSTERILEN_UYARI) + u")"_s;
        uyari->setText(metin);
        uyari->show();
    }

    const bool agacli = agac::var_mi(&pl);
    agac_kutusu->setEnabled(agacli);
    if (!sahip.sonuc()) {
        // No rows rather than prices of another state: the summary says why.
        model->doldur({});
        // With no result `_suz` adds no row tests, which drops those made for the earlier rows.
        _suz();
        ozet->setText(HATA_BASI + u"Maliyet hesaplanamadı: "_s + html(sahip.hesap_hatasi()) + HATA_SONU);
        if (agac_kutusu->isChecked()) agac_doldur();
        return;
    }
    const maliyet::Sonuc& s = *sahip.sonuc();
    const QMap<QString, QString>& birimler = birim_adlari(pl);
    QList<QStringList> metinler;
    QList<Tablo::Sayilar> sayilar;
    QList<std::optional<QColor>> renkler;
    metinler.reserve(qsizetype(s.satirlar.size()));
    sayilar.reserve(qsizetype(s.satirlar.size()));
    renkler.reserve(qsizetype(s.satirlar.size()));
    // Rows are appended in result order and none is skipped, so source row n of the table is
    // `satirlar[n]`. `_suz` and `kalem_duzenle` depend on this; leaving a row out here would make
    // them hit the wrong item.
    for (const maliyet::Satir& r : s.satirlar) {
        const liste::Kalem& k = *r.kalem;
        // An item that is not priced gets a blank type instead of a misleading label.
        const QString tur = maliyet::fiyatlanir_mi(k) ? maliyet::tur_etiketi(r.tur) : QString();
        QStringList durum;
        if (const QString d = r.durum_metni(); !d.isEmpty()) durum << d;
        if (k.kestirim) durum << u"miktar kestirim"_s;
        const auto bulgu = bulgular.constFind(k.anahtar);
        // Cells are matched to `SUTUNLAR` by position only: a column added or moved there needs
        // the same change in this list.
        metinler.append({k.tip, k.kod, k.uretici, k.siparis_no, k.tanim, k.malzeme, birimler.value(k.birim, k.birim),
                         sayi::miktar_yaz(k.miktar), tur, sayi::fiyat_yaz(r.birim_fiyat), r.para, sayi::yaz(r.tutar_tl),
                         r.kaynak, r.tedarikci, durum.join(u" · "_s),
                         bulgu != bulgular.cend() ? bulgu->metin : QString()});
        // The three numeric columns also hand over their unformatted values, so the table need not
        // read numbers back from display text. The other slots keep their initial value.
        Tablo::Sayilar satir_sayilari(SUTUNLAR.size());
        satir_sayilari[sutun_no(ListeSutunu::miktar)] = k.miktar;
        satir_sayilari[sutun_no(ListeSutunu::birim_fiyat)] = r.birim_fiyat;
        satir_sayilari[sutun_no(ListeSutunu::tutar_tl)] = r.tutar_tl;
        sayilar.append(std::move(satir_sayilari));
        // The order of the tests decides: a row outside the calculation is grey even when it also
        // has a status that would make it red.
        renkler.append(r.hesap_disi()       ? std::optional<QColor>(GRI)
                       : !r.durum.isEmpty() ? std::optional<QColor>(KIRMIZI)
                                            : std::nullopt);
    }
    // The three lists are moved away and must not be used below. The filter follows the fill,
    // because its tests are indexed by the new rows.
    model->doldur(std::move(metinler), std::move(sayilar), std::move(renkler));
    _suz();
    // Widths are fitted only on the first fill after a list is opened, so recalculations keep the
    // widths the user has set. A first redraw without a result returns earlier and leaves the flag
    // up for the next one.
    if (_ilk) {
        genislik_ayarla(tablo, model);
        _ilk = false;
    }

    QString o = QString::number(s.yaprak) + u" fiyatlanan kalem · fiyatı olmayan "_s + QString::number(s.fiyatsiz);
    if (!s.kursuz.isEmpty()) o += u" · kuru girilmemiş: "_s + guvenli(s.kursuz).join(u", "_s);
    if (s.hatali != 0) o += u" · miktarı okunamayan "_s + QString::number(s.hatali);
    if (sahip.kod_denetci()) {
        // Counts findings, of which there is one per item key; rows sharing a key add only one.
        int sorunlu = 0;
        for (const kod_bag::Bulgu& b : bulgular) sorunlu += b.sorunlu ? 1 : 0;
        o += u" · kodu sorunlu "_s + QString::number(sorunlu);
    }
    o += u" · maliyet "_s + sayi::yaz(s.maliyet) + u" TL · <b>önerilen fiyat "_s + sayi::yaz(s.onerilen) + u" TL</b>"_s;
    ozet->setText(o);

    // Comes after the summary is written, because the note on a cut tree is appended to that line
    // and would be overwritten. When the list has no hierarchy, unticking the box fires `toggled`,
    // and `_agac_kip(false)` brings the flat table back.
    if (!agacli && agac_kutusu->isChecked())
        agac_kutusu->setChecked(false);
    else if (agac_kutusu->isChecked())
        agac_doldur();
}

// Combines the text filter with the ticked boxes; a row must pass all of them. The tests are
// worked out here against the current result, so this has to run again whenever the result
// changes, as `yenile` does.
void ListeSayfasi::_suz() {
    std::vector<Tablo::Kosul> kosullar;
    if (sahip.sonuc()) {
        const std::vector<maliyet::Satir>& satirlar = sahip.sonuc()->satirlar;
        if (fiyatsiz->isChecked())
            kosullar.push_back(satir_kosulu(satirlar, [](const maliyet::Satir& r) { return r.fiyatsiz(); }));
        if (kod_sorunlu->isChecked()) {
            const QHash<QString, kod_bag::Bulgu>& bulgular = sahip.kod_bulgulari();
            // The lambda may hold `bulgular` by reference because `satir_kosulu` calls it for
            // every row before returning and does not keep it. An item without a finding is judged
            // by a default `Bulgu`.
            kosullar.push_back(satir_kosulu(
                satirlar, [&bulgular](const maliyet::Satir& r) { return bulgular.value(r.kalem->anahtar).sorunlu; }));
        }
    }
    Tablo::Kosul ek;
    // With no box ticked `ek` stays an empty function, and only the text is left to filter by.
    // Otherwise it holds its own copy of the tests, since `kosullar` ends with this call.
    if (!kosullar.empty())
        ek = [kosullar](int r) {
            for (const auto& k : kosullar)
                if (!k(r)) return false;
            return true;
        };
    model->suz(suzgec->text(), ek);
}

// Raises both first-fill flags and clears the filters, so that a new list is not shown through the
// old one's search. Each control that really changes fires its signal and runs `_suz` at once, on
// whatever result the owner holds at that moment.
void ListeSayfasi::yeni_liste() {
    _ilk = true;
    _agac_ilk = true;
    suzgec->clear();
    fiyatsiz->setChecked(false);
    kod_sorunlu->setChecked(false);
}

// A tree row carries its position in the result under `SATIR_ROLU` in its `kalem` cell, so a
// double click on any column finds it. Rows without a position are ignored.
void ListeSayfasi::_agac_cift_tik(const QModelIndex& i) {
    const QVariant sira = i.siblingAtColumn(sutun_no(AgacSutunu::kalem)).data(SATIR_ROLU);
    if (sira.isValid() && !sira.isNull()) sahip.kalem_duzenle(sira.toLongLong());
}

}  // namespace zm::pencere
