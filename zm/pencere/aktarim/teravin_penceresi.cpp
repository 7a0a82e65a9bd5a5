/*
 * Previews a cost estimate as table rows in one chosen currency and keeps the prepared estimate in
 * `on`. The constructor builds all the widgets, connects the currency box and fills the preview
 * once; each later currency change runs `doldur` again. That method either stores a fresh preview
 * and redraws the summary, warnings and table from it, or drops the preview and shows the error in
 * their place. The confirm button follows that state. The result and the cost file are held by
 * pointer and reference and read at each refill, so both must outlive the dialog.
 */
#include "zm/pencere/aktarim/teravin_penceresi.h"

#include "zm/temel/hata.h"
#include "zm/maliyet/maliyet.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/onay_kutusu.h"
#include "zm/temel/sayi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zm::pencere {

namespace {

// The item belongs to nobody until `setItem` hands it to the table, which then deletes it. Only
// the editable flag is masked out, so a cell can still be selected.
QTableWidgetItem* hucre(const QString& metin, bool sag = false) {
    auto* h = new QTableWidgetItem(metin);
    h->setFlags(h->flags() & ~Qt::ItemIsEditable);
    if (sag) h->setTextAlignment(SAG);
    return h;
}

}  // namespace

TeravinPenceresi::TeravinPenceresi(QWidget* ust, std::shared_ptr<const liste::ParcaListesi> liste_,
                                   const maliyet::Sonuc* sonuc_, const maliyet::MaliyetDosyasi& dosya_,
                                   const QString& para_kodu)
    : QDialog(ust), liste(std::move(liste_)), sonuc(sonuc_), dosya(dosya_) {
    setWindowTitle(u"TERAVIN için maliyet tahmini — önizleme"_s);
    resize(1000, 560);

    auto* aciklama = new QLabel(
        u"Bu satırlar TERAVIN'de teklifin <b>Maliyet Tahmini</b>'ne kalem olarak girer: türe göre kalemler, fire, "
        u"işçilik, ek satırlar ve genel gider. Önerilen fiyat yalnız bilgi olarak gider; teklif fiyatını TERAVIN'de "
        u"satış yazar. Kalem kalem ayrıntı ZEMBRA'de ve Excel çıkışında kalır. (TERAVIN'in bu dosyayı alan bölümü "
        u"TERAVIN'in sonraki sürümünde.)"_s);
    aciklama->setTextFormat(Qt::RichText);
    aciklama->setWordWrap(true);

    para = new QComboBox;
    for (const QString& kod : teravin::PARALAR) para->addItem(kod, kod);
    // `findData` gives -1 for a code that is not in the box, and the clamp turns that into 0. With
    // -1 the box would have no selection and `doldur` would ask for an estimate in an empty
    // currency.
    para->setCurrentIndex(std::max(0, para->findData(para_kodu)));
    auto* para_sirasi = new QHBoxLayout;
    para_sirasi->addWidget(new QLabel(u"Teklifin para birimi:"_s));
    para_sirasi->addWidget(para);
    para_sirasi->addStretch(1);

    ozet = new QLabel;
    ozet->setTextFormat(Qt::RichText);
    ozet->setWordWrap(true);
    uyarilar = new QLabel;
    // Warnings name items and files: shown as written, never as markup.
    uyarilar->setTextFormat(Qt::PlainText);
    uyarilar->setWordWrap(true);
    uyarilar->setStyleSheet(UYARI_STILI_SIKI);

    tablo = new QTableWidget(0, int(SUTUNLAR.size()));
    tablo->setHorizontalHeaderLabels(SUTUNLAR);
    tablo->verticalHeader()->setVisible(false);
    tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo->horizontalHeader()->setSectionResizeMode(sutun_no(TeravinSutunu::tanim), QHeaderView::Stretch);

    // Both parts are kept because `doldur` switches the confirm button on and off; they must exist
    // before its first call.
    const OnayKutusu kutu = onay_kutusu(this, u"Kaydet…"_s);
    dugmeler = kutu.kutu;
    kaydet = kutu.onay;

    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(aciklama);
    duzen->addLayout(para_sirasi);
    duzen->addWidget(ozet);
    duzen->addWidget(uyarilar);
    duzen->addWidget(tablo, 1);
    duzen->addWidget(dugmeler);

    // Connected only now, so the first selection prepares nothing; direct, so a caller that
    // changes the currency reads the new preview right after.
    connect(
        para, &QComboBox::currentIndexChanged, this, [this] { doldur(); }, Qt::DirectConnection);
    doldur();
}

void TeravinPenceresi::doldur() {
    try {
        on = teravin::hazirla(liste.get(), sonuc, dosya, para->currentData().toString());
    } catch (const TeravinHatasi& h) {
        // The throw comes before the assignment, so `on` would still hold the preview of the
        // previously selected currency and no longer match the box.
        on.reset();
        ozet->clear();
        uyarilar->setText(h.mesaj());
        tablo->setRowCount(0);
        kaydet->setEnabled(false);
        return;
    }
    const teravin::EztOnizleme& o = *on;
    // The summary label renders rich text, so the currency and summary strings pass through `html`
    // before they are joined to the markup.
    const QString para_eki = u' ' + html(o.para);
    QString metin = u"<b>"_s + html(o.ozet()) + u"</b>"_s;
    if (const Ondalik fark = o.ceviri_farki(); !fark.sifir_mi())
        metin += u" · satırlar ayrı çevrildiği için yuvarlama farkı "_s + sayi::yaz(fark) + para_eki;
    metin += u" · önerilen fiyat (bilgi) "_s + sayi::yaz(o.onerilen) + para_eki;
    ozet->setText(metin);
    uyarilar->setText(o.uyarilar.join(u' '));

    // The rows must exist before `setItem` can fill them. Shrinking drops surplus rows with their
    // items, and setting a cell again deletes the item it held.
    tablo->setRowCount(int(o.satirlar.size()));
    for (int r = 0; r < int(o.satirlar.size()); ++r) {
        const teravin::EztSatiri& s = o.satirlar[size_t(r)];
        tablo->setItem(r, sutun_no(TeravinSutunu::tur), hucre(maliyet::tur_etiketi(s.tur)));
        tablo->setItem(r, sutun_no(TeravinSutunu::satir), hucre(rol_adi(s.rol)));
        tablo->setItem(r, sutun_no(TeravinSutunu::tanim), hucre(s.tanim));
        tablo->setItem(r, sutun_no(TeravinSutunu::miktar), hucre(sayi::miktar_yaz(s.miktar), true));
        tablo->setItem(r, sutun_no(TeravinSutunu::birim), hucre(s.birim));
        tablo->setItem(r, sutun_no(TeravinSutunu::birim_maliyet), hucre(sayi::yaz(s.birim_maliyet), true));
        tablo->setItem(r, sutun_no(TeravinSutunu::tutar), hucre(sayi::yaz(s.tutar()), true));
    }
    // Column by column: fitting them all at once would fix "Tanım" at its contents and end its
    // stretching.
    for (int c = 0; c < tablo->columnCount(); ++c)
        if (c != sutun_no(TeravinSutunu::tanim)) tablo->resizeColumnToContents(c);
    // A preview without rows is still kept in `on` and shown, but it cannot be confirmed.
    kaydet->setEnabled(!o.satirlar.empty());
}

}  // namespace zm::pencere
