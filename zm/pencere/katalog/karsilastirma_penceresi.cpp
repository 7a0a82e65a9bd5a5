/*
 * Lists the records that share one catalogue identity and marks the one chosen for the cost.
 * siralar looks up their catalogue positions, yenile draws one table row per position in that
 * order, and tercih relies on the same order to get from the current row back to a record. The
 * dialog keeps no copy of the records: after a successful change it sets `degisti` and redraws
 * from the catalogue. The rates are its own copy and stay fixed while it is open.
 */
#include "zm/pencere/katalog/karsilastirma_penceresi.h"

#include "zm/pencere/cerceve/gorunum.h"
#include "zm/temel/hata.h"
#include "zm/katalog/katalog_sec.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/temel/sayi.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

namespace zm::pencere {

const QStringList KarsilastirmaPenceresi::SUTUNLAR = KARSILASTIRMA_SUTUNLARI;

namespace {

// Three outcomes: the converted amount, a note that the currency has no rate when there is a price
// but no conversion, or an empty cell when there is no price.
QString tl_metni(const katalog::Kayit& k, const katalog::Kurlar& kurlar) {
    const auto tl = katalog::tl_karsiligi(k, kurlar);
    if (tl) return sayi::yaz(tl);
    // A record without a price has nothing to convert: the cell stays empty.
    return k.birim_fiyat ? k.para + u" kuru yok"_s : QString();
}

QTableWidgetItem* hucre(const QString& metin, bool sag = false) {
    auto* h = new QTableWidgetItem(metin);
    if (sag) h->setTextAlignment(SAG);
    return h;
}

}  // namespace

// The catalogue is held by reference and is modified through it, so it has to outlive the dialog;
// identity, rates and the warning callback are moved into members.
KarsilastirmaPenceresi::KarsilastirmaPenceresi(QWidget* ust, katalog::Katalog& katalog_, QString kimlik_,
                                               katalog::Kurlar kurlar_, Uyari uyari)
    : QDialog(ust), katalog(katalog_), kimlik(std::move(kimlik_)), kurlar(std::move(kurlar_)), uyari_(std::move(uyari)) {
    setWindowTitle(u"Tedarikçileri karşılaştır — "_s + kimlik.mid(2));
    resize(820, 360);

    tablo = new QTableWidget(0, int(SUTUNLAR.size()));
    tablo->setHorizontalHeaderLabels(SUTUNLAR);
    tablo->verticalHeader()->setVisible(false);
    tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo->setSelectionBehavior(QAbstractItemView::SelectRows);
    tablo->setSelectionMode(QAbstractItemView::SingleSelection);
    tablo->horizontalHeader()->setStretchLastSection(true);

    ozet = new QLabel;
    ozet->setWordWrap(true);
    ozet->setTextFormat(Qt::RichText);

    auto* dugmeler = new QHBoxLayout;
    auto* yap = new QPushButton(u"Tercih yap"_s);
    auto* kaldir = new QPushButton(u"Tercihi kaldır"_s);
    auto* kapat = new QPushButton(u"Kapat"_s);
    connect(yap, &QPushButton::clicked, this, [this] { tercih(true); });
    connect(kaldir, &QPushButton::clicked, this, [this] { tercih(false); });
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    dugmeler->addWidget(yap);
    dugmeler->addWidget(kaldir);
    dugmeler->addStretch(1);
    dugmeler->addWidget(kapat);

    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(ozet);
    duzen->addWidget(tablo, 1);
    duzen->addLayout(dugmeler);

    degisti = false;
    yenile();
}

// The groups are computed anew on each call, so the positions match the catalogue as it is now. An
// identity that is no longer present gives an empty list. Computing the groups can throw Hata,
// which both callers catch.
std::vector<qsizetype> KarsilastirmaPenceresi::siralar() const {
    const katalog::Gruplar gruplar = katalog.gruplar();
    const auto it = gruplar.find(kimlik);
    return it == gruplar.end() ? std::vector<qsizetype>{} : it->second;
}

void KarsilastirmaPenceresi::yenile() {
    katalog::Kayitlar kayitlar;
    try {
        // Collects the record pointers before the table is touched, so an exception part way
        // leaves no half-filled table.
        for (qsizetype i : siralar()) kayitlar.push_back(katalog.kayitlar().at(std::size_t(i)));
    } catch (const Hata& e) {
        // An identity without a code needs the ezl-1 validator; a validator that cannot load is shown.
        tablo->setRowCount(0);
        ozet->setText(HATA_BASI + html(e.mesaj()) + HATA_SONU);
        return;
    }
    katalog::KayitP secilen;
    QString neden;
    // With no records `secilen` stays null and `neden` empty; the code below has to cope with
    // that.
    if (!kayitlar.empty()) std::tie(secilen, neden) = katalog::sec(kayitlar, kurlar);

    tablo->setRowCount(int(kayitlar.size()));
    for (int r = 0; r < int(kayitlar.size()); ++r) {
        const katalog::Kayit& k = *kayitlar[std::size_t(r)];
        const QString satici = k.tedarikci.isEmpty() ? u"—"_s : k.tedarikci;
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::tedarikci), hucre(satici));
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::alis_fiyati), hucre(sayi::fiyat_yaz(k.birim_fiyat), true));
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::para), hucre(k.para));
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::tl_karsiligi), hucre(tl_metni(k, kurlar), true));
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::tarih), hucre(tarih_yaz(k.tarih)));
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::tercih), hucre(k.tercih ? u"evet"_s : QString()));
        // Compares the pointers and not the contents, so two suppliers with identical values are
        // not both marked.
        const bool maliyette = kayitlar[std::size_t(r)] == secilen;
        tablo->setItem(r, sutun_no(KarsilastirmaSutunu::maliyette), hucre(maliyette ? u"◀ bu"_s : QString()));
    }
    genislik_ayarla(tablo);

    // The dash stands for two cases: no record was chosen, or the chosen one names no supplier.
    const QString tedarikci = secilen && !secilen->tedarikci.isEmpty() ? secilen->tedarikci : u"—"_s;
    ozet->setText(u"<b>"_s + QString::number(kayitlar.size()) + u" tedarikçi.</b> Maliyette kullanılan: "_s +
                  html(tedarikci) + u" ("_s + neden +
                  u"). Kural: tercih edilen; yoksa TL karşılığı en düşük olan (kurlar maliyet sayfasından)."_s);
}

void KarsilastirmaPenceresi::tercih(bool evet) {
    const int satir = tablo->currentRow();
    std::vector<qsizetype> konumlar;
    try {
        // Looked up again rather than remembered from the last redraw, so a position is never
        // older than this call.
        konumlar = siralar();
    } catch (const Hata&) {
        return;  // yenile already shows why the item has no rows
    }
    // currentRow is -1 when there is no current cell; the upper check covers a group that has
    // become smaller than the table shown.
    if (satir < 0 || satir >= int(konumlar.size())) return;
    // Table row r is entry r of siralar, because yenile fills the rows in that order and sorting
    // by column is not switched on here. With positions {4, 9}, row 1 means record 9.
    const qsizetype i = konumlar[std::size_t(satir)];
    // The change is made on a copy and handed over through guncelle, so the stored record is not
    // altered behind the catalogue's back and a refusal leaves it as it was.
    auto kopya = std::make_shared<katalog::Kayit>(*katalog.kayitlar().at(std::size_t(i)));
    kopya->tercih = evet;
    try {
        katalog.guncelle(i, kopya);
    } catch (const Hata& e) {
        // The catalogue is as it was; the user learns why nothing changed.
        uyari_(u"Katalog"_s, e.mesaj());
        return;
    }
    degisti = true;
    // The whole table is redrawn, since a new preference can also move the cost mark to another
    // row.
    yenile();
}

}  // namespace zm::pencere
