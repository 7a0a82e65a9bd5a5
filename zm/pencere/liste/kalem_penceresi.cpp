/*
 * Builds the form for one priced row, prefilled from the setting passed in, and turns the typed
 * values back into a setting. OK leads to `_tamam`, which parses the price and currency, lets the
 * opener's `denetle` try the outcome, and only then fills `sonuc` and accepts. A refusal at either
 * stage goes to the `hata` line instead, so the opener must set `denetle` before OK can be pressed
 * and read `sonuc` after acceptance.
 */
#include "zm/pencere/liste/kalem_penceresi.h"

#include "zm/katalog/katalog.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/maliyet/maliyet.h"
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/temel/sayi.h"
#include "zm/temel/sayi_siniri.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace zm::pencere {

KalemPenceresi::KalemPenceresi(QWidget* ust, const maliyet::Satir& satir, const maliyet::KalemAyari& ayar)
    : QDialog(ust) {
    setWindowTitle(u"Kalem ayarı"_s);
    const liste::Kalem& k = *satir.kalem;

    tur = new QComboBox();
    // The first entry carries an empty code, so leaving it chosen stores no type of its own; its
    // label shows which type the item gets by default.
    tur->addItem(u"Varsayılan ("_s + maliyet::TUR_ADI.at(maliyet::varsayilan_tur(k)) + u")"_s, QString());
    for (const auto& [kod, ad] : maliyet::TURLER)
        if (kod != maliyet::ISCILIK) tur->addItem(ad, kod);
    // `findData` gives -1 for a code that is not in the box, and `max` turns that into 0, the
    // default entry.
    tur->setCurrentIndex(std::max(0, tur->findData(ayar.tur)));
    fiyat = sayi_kutusu(u"boş = katalogdan"_s);
    if (ayar.birim_fiyat) fiyat->setText(sayi::miktar_yaz(ayar.birim_fiyat));
    para = new QComboBox();
    para->setEditable(true);
    for (const QString& p : katalog::PARALAR) para->addItem(p);
    para->setCurrentText(ayar.para.isEmpty() ? u"TRY"_s : ayar.para);
    not_ = new QLineEdit(ayar.not_);
    hata = new QLabel();
    // Messages quote what was typed: shown as written, never as markup.
    hata->setTextFormat(Qt::PlainText);
    hata->setStyleSheet(HATA_STILI);

    auto* form = new QFormLayout(this);
    const QString ad = maliyet::kalem_adi(k);
    // An empty source and "proje" both read "yok" here, so the text after "katalog:" never names
    // the project's own price.
    const QString kaynak = !satir.kaynak.isEmpty() && satir.kaynak != u"proje"_s ? satir.kaynak : u"yok"_s;
    // Code, description and source come from files: escaped before they enter the rich text.
    auto* baslik = new QLabel(u"<b>"_s + html(ad) + u"</b> — "_s + html(k.tanim) + u"<br>Toplam miktar "_s +
                              sayi::miktar_yaz(k.miktar) + u" · katalog: "_s + html(kaynak));
    baslik->setTextFormat(Qt::RichText);
    form->addRow(baslik);
    if (k.hammaddeli) {
        auto* aciklama = new QLabel(
            u"Hammaddeli üretim parçası. Kendi fiyatı yoksa (katalogda ya da burada) yalnız hammaddesi sayılır. "
            u"Fiyatı varsa parça sayılır: tür <b>Fason</b> ise fiyat işlem bedelidir, hammaddesi de sayılır; öbür "
            u"türlerde hammaddesi bu fiyata dahildir."_s);
        aciklama->setWordWrap(true);
        form->addRow(aciklama);
    }
    form->addRow(u"Tür"_s, tur);
    form->addRow(u"Bu projeye özel birim fiyat"_s, fiyat);
    form->addRow(u"Para"_s, para);
    form->addRow(u"Not"_s, not_);
    form->addRow(hata);
    auto* dugmeler = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(dugmeler);
    connect(dugmeler, &QDialogButtonBox::accepted, this, &KalemPenceresi::_tamam);
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void KalemPenceresi::_tamam() {
    std::optional<Ondalik> birim_fiyat;
    QString para_kodu;
    try {
        birim_fiyat = sayi::coz(fiyat->text(), sayi::Kip::elle);
        katalog::eksiyi_reddet<SayiHatasi>(birim_fiyat, u"fiyat"_s);
        // The cost file refuses such a price when it is opened again: every setting would be lost.
        if (birim_fiyat && sayi::asiri_buyuk(*birim_fiyat)) throw SayiHatasi(u"fiyat çok büyük"_s);
        // The currency is read only beside a price: without one, leftover text in the box neither
        // blocks OK nor gets stored.
        if (birim_fiyat) para_kodu = katalog::para_coz(para->currentText());
    } catch (const DegerHatasi& h) {
        hata->setText(h.mesaj());
        return;
    }
    maliyet::KalemAyari ayar{tur->currentData().toString(), birim_fiyat, para_kodu, not_->text().trimmed(), {}};
    if (denetle) {
        if (const auto neden = denetle(ayar)) {
            hata->setText(u"hesaplanamıyor: "_s + *neden);
            return;
        }
    }
    // Filled before `accept()`, because whatever reacts to its signals may already read the
    // result.
    sonuc = std::move(ayar);
    accept();
}

}  // namespace zm::pencere
