/*
 * Loads a price table from a file and lets the user match its columns to catalogue fields. The
 * constructor and _sayfa_degisti read the rows, then _sayfa_kur guesses the header row and the
 * columns and ends in yenile, which computes `on` and switches the apply button. A new header row
 * repeats only the column guess and the preview; a new column or currency goes straight to yenile.
 * Once the handlers are connected, code that sets the choosers blocks their signals, so that one
 * user action leads to one preview.
 */
#include "zm/pencere/katalog/ice_al_penceresi.h"

#include "zm/dosya/dosya.h"
#include "zm/katalog/excel_tablo.h"
#include "zm/temel/hata.h"
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/onay_kutusu.h"
#include "zm/pencere/cerceve/sozluk.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace zm::pencere {

namespace {

const QStringList ONIZLEME_SUTUNLARI{u"Satır"_s, u"Durum"_s, u"Kalem"_s, u"Tanım"_s, u"Alış fiyatı"_s, u"Açıklama"_s};

}  // namespace

// The catalogue is held by reference and has to outlive the dialog.
IceAlPenceresi::IceAlPenceresi(QWidget* ust, const katalog::Katalog& katalog_, const QString& yol_, Uyari uyari)
    : QDialog(ust), katalog(katalog_), yol(yol_), uyari_(std::move(uyari)) {
    // Read first: a table that cannot be read leaves no half-built dialog behind.
    excel::Tablo okunan = excel::tablo_oku(yol);
    adlar = std::move(okunan.adlar);
    secili = std::move(okunan.secili);
    satirlar = std::move(okunan.satirlar);

    setWindowTitle(u"Fiyat tablosunu içe al — "_s + dosya::dosya_adi(yol));
    resize(1100, 700);

    // Given a parent at once, because a table without sheet names never puts this box into a
    // layout, which would otherwise adopt it.
    sayfa = new QComboBox(this);
    sayfa->addItems(adlar);
    sayfa->setVisible(!adlar.isEmpty());
    baslik = new QSpinBox;
    // The header row is typed and confirmed with Return: that must not import the table.
    enter_kutuda_kalsin(baslik);
    // The upper limit is at least 1, so a table without rows still gives a valid range.
    baslik->setRange(1, std::max<int>(1, int(satirlar.size())));
    para = new QComboBox;
    for (const QString& p : katalog::PARALAR) para->addItem(p);

    auto* izgara = new QGridLayout;
    // Four fields share a grid row, each taking a label cell and a chooser cell: field 5 lands in
    // row 1, columns 2 and 3.
    for (int i = 0; i < int(katalog::GORUNEN.size()); ++i) {
        const katalog::Alan& alan = katalog::GORUNEN[std::size_t(i)];
        auto* secim = new QComboBox;
        izgara->addWidget(new QLabel(alan.etiket), i / 4, (i % 4) * 2);
        izgara->addWidget(secim, i / 4, (i % 4) * 2 + 1);
        eslesme.insert(alan.ad, secim);
    }

    ozet = new QLabel;
    ozet->setTextFormat(Qt::RichText);
    ozet->setWordWrap(true);
    onizleme = new QTableWidget(0, int(ONIZLEME_SUTUNLARI.size()));
    onizleme->setHorizontalHeaderLabels(ONIZLEME_SUTUNLARI);
    onizleme->verticalHeader()->setVisible(false);
    onizleme->setEditTriggers(QAbstractItemView::NoEditTriggers);
    onizleme->horizontalHeader()->setStretchLastSection(true);

    auto* ust_satir = new QHBoxLayout;
    if (!adlar.isEmpty()) {
        ust_satir->addWidget(new QLabel(u"Sayfa"_s));
        ust_satir->addWidget(sayfa);
    }
    ust_satir->addWidget(new QLabel(u"Başlık satırı"_s));
    ust_satir->addWidget(baslik);
    ust_satir->addWidget(new QLabel(u"Para sütunu boşsa"_s));
    ust_satir->addWidget(para);
    ust_satir->addStretch(1);

    const OnayKutusu kutu = onay_kutusu(this, u"Uygula"_s);
    dugmeler = kutu.kutu;
    uygula = kutu.onay;

    auto* duzen = new QVBoxLayout(this);
    duzen->addLayout(ust_satir);
    duzen->addWidget(new QLabel(u"<b>Sütunlar</b> (başlıktan önerildi; değiştirebilirsiniz)"_s));
    duzen->addLayout(izgara);
    duzen->addWidget(ozet);
    duzen->addWidget(onizleme, 1);
    duzen->addWidget(dugmeler);

    on.reset();
    _sayfa_kur(true);

    // Connected only now, so that building the first preview ran no handler.
    connect(sayfa, &QComboBox::currentTextChanged, this, &IceAlPenceresi::_sayfa_degisti);
    connect(baslik, &QSpinBox::valueChanged, this, [this] { _sayfa_kur(false); });
    connect(para, &QComboBox::currentTextChanged, this, &IceAlPenceresi::yenile);
    for (QComboBox* secim : std::as_const(eslesme))
        connect(secim, &QComboBox::currentIndexChanged, this, &IceAlPenceresi::yenile);
}

// Maps each field name to a column index counted from 0. The "—" entry carries no data, so its
// QVariant is invalid and the field is left out of the result.
katalog::Eslesme IceAlPenceresi::secilen_eslesme() const {
    katalog::Eslesme e;
    for (const katalog::Alan& alan : katalog::GORUNEN) {
        const QVariant veri = eslesme.value(alan.ad)->currentData();
        if (veri.isValid()) e.insert({alan.ad, veri.toLongLong()});
    }
    return e;
}

void IceAlPenceresi::_sayfa_degisti(const QString& ad) {
    excel::Tablo okunan;
    try {
        okunan = excel::tablo_oku(yol, ad);
    } catch (const Hata& e) {
        // The rows shown belong to the sheet read last: the chooser goes back to it, so they are
        // never imported under another sheet's name.
        {
            // Without the blocker, setting the text back would run this handler again for the old
            // sheet.
            const QSignalBlocker dur(sayfa);
            sayfa->setCurrentText(secili.value_or(QString()));
        }
        uyari_(u"Sayfa okunamadı"_s, e.mesaj());
        return;
    }
    // Reached only after a successful read, so names, selection and rows are replaced together and
    // keep describing the same sheet.
    adlar = std::move(okunan.adlar);
    secili = std::move(okunan.secili);
    satirlar = std::move(okunan.satirlar);
    if (secili && *secili != ad) {
        // The sheet vanished from the file meanwhile and the reader fell back to the first one.
        const QSignalBlocker dur(sayfa);
        sayfa->clear();
        sayfa->addItems(adlar);
        sayfa->setCurrentText(*secili);
    }
    {
        // A shorter sheet can clamp the current value, and the resulting signal would run
        // _sayfa_kur(false) before the header row of the new sheet has been looked for.
        const QSignalBlocker dur(baslik);
        baslik->setRange(1, std::max<int>(1, int(satirlar.size())));
    }
    _sayfa_kur(true);
}

// With `baslik_bul` the header row is searched for and set; without it the row the user chose
// stays. Either way the column choosers are refilled, which discards column choices made by hand.
void IceAlPenceresi::_sayfa_kur(bool baslik_bul) {
    if (baslik_bul) {
        const QSignalBlocker dur(baslik);
        baslik->setValue(int(katalog::baslik_satiri_bul(satirlar)) + 1);
    }
    const qsizetype no = baslik->value() - 1;
    xlsx::Satir basliklar;
    // An empty table leaves the box at 1 and `no` at 0, which is not below the size 0, so the
    // header list stays empty.
    if (no < satirlar.size()) basliklar = satirlar[no].satir();
    const katalog::Eslesme oneri = katalog::baslik_eslesmesi(basliklar);

    QStringList metinler;
    for (const xlsx::Hucre& h : basliklar) {
        const QString metin = katalog::hucre_metni(h);
        // The label counts from 1 while the data stored with the entry is the index from 0: the
        // third column reads "3. …" and carries 2.
        metinler.append(QString::number(metinler.size() + 1) + u". "_s + (metin.isEmpty() ? u"(boş başlık)"_s : metin));
    }
    for (const katalog::Alan& alan : katalog::GORUNEN) {
        QComboBox* secim = eslesme.value(alan.ad);
        const QSignalBlocker dur(secim);
        secim->clear();
        secim->addItem(u"—"_s);
        for (int i = 0; i < metinler.size(); ++i) secim->addItem(metinler.at(i), i);
        const auto it = oneri.find(alan.ad);
        // Entry 0 is "—", so suggested column 2 is found at entry 3. findData gives -1 for a
        // column that is not listed, and max turns that into "—".
        secim->setCurrentIndex(it == oneri.end() ? 0 : std::max(0, secim->findData(int(it->second))));
    }
    yenile();
}

}  // namespace zm::pencere
