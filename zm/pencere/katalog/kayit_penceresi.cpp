/*
 * Builds one input per entry of ALANLAR from a record and turns the inputs back into a new record
 * on OK. _tamam reads each input through _metin, parses it by the kind of its field, and then
 * checks that the result has an identity. A failed check writes its message to `hata` and returns
 * with the dialog still open; only the last step fills `sonuc` and accepts. The constructor and
 * _tamam walk the same table, so a field added there needs a branch that suits both.
 */
#include "zm/pencere/katalog/kayit_penceresi.h"

#include "zm/temel/hata.h"
#include "zm/katalog/katalog_duzen.h"
#include "zm/pencere/cerceve/gorunum.h"
#include "zm/pencere/cerceve/gosterim.h"
#include "zm/pencere/cerceve/sozluk.h"
#include "zm/temel/sayi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace zm::pencere {

KayitPenceresi::KayitPenceresi(QWidget* ust, const katalog::Kayit& kayit, const QString& baslik) : QDialog(ust) {
    setWindowTitle(baslik);
    auto* form = new QFormLayout(this);
    for (const katalog::Alan& alan : katalog::ALANLAR) {
        QWidget* kutu = nullptr;
        if (alan.ad == u"para"_s) {
            auto* secim = new QComboBox;
            // Editable, so a currency outside the list can be shown and typed; para_coz judges it
            // on OK.
            secim->setEditable(true);
            for (const QString& p : katalog::PARALAR) secim->addItem(p);
            secim->setCurrentText(kayit.para.isEmpty() ? u"TRY"_s : kayit.para);
            kutu = secim;
        } else if (alan.sayi) {
            auto* satir = sayi_kutusu();
            satir->setText(sayi::miktar_yaz(kayit.*(alan.sayi)));
            kutu = satir;
        } else {
            const QString& deger = kayit.*(alan.metin);
            auto* satir = new QLineEdit(alan.ad == u"tarih"_s ? tarih_yaz(deger) : deger);
            if (alan.ad == u"tarih"_s) satir->setPlaceholderText(u"GG.AA.YYYY"_s);
            kutu = satir;
        }
        kutular.insert(alan.ad, kutu);
        form->addRow(alan.etiket, kutu);
    }
    tercih = new QCheckBox(u"Bu kalemin tercih edilen tedarikçisi (öbürlerinin tercihi kalkar)"_s);
    tercih->setChecked(kayit.tercih);
    form->addRow(u"Tercih"_s, tercih);

    hata = new QLabel;
    // Messages quote what was typed: shown as written, never as markup.
    hata->setTextFormat(Qt::PlainText);
    hata->setStyleSheet(HATA_STILI);
    hata->setWordWrap(true);
    form->addRow(hata);

    auto* dugmeler = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(dugmeler, &QDialogButtonBox::accepted, this, &KayitPenceresi::_tamam);
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(dugmeler);
}

// `alan` has to be a field of ALANLAR, and its input a combo box or a line edit: the second cast
// is used without a null check. Only line edit text is trimmed here.
QString KayitPenceresi::_metin(const QString& alan) const {
    QWidget* kutu = kutular.value(alan);
    if (auto* secim = qobject_cast<QComboBox*>(kutu)) return secim->currentText();
    return qobject_cast<QLineEdit*>(kutu)->text().trimmed();
}

void KayitPenceresi::_tamam() {
    // Starts from an empty record, so a member that is neither in ALANLAR nor set below gets its
    // default and not the value of the record being edited.
    katalog::Kayit k;
    try {
        // The first value that cannot be read ends the loop, so one message is shown at a time, in
        // field order.
        for (const katalog::Alan& alan : katalog::ALANLAR) {
            const QString metin = _metin(alan.ad);
            if (alan.ad == u"para"_s)
                k.para = katalog::para_coz(metin);
            else if (alan.ad == u"tarih"_s)
                k.tarih = katalog::tarih_coz(metin);
            else if (alan.sayi)
                k.*(alan.sayi) = katalog::sayi_denetle(alan.ad, sayi::coz(metin, sayi::Kip::elle));
            else
                k.*(alan.metin) = metin;
        }
    } catch (const DegerHatasi& e) {
        hata->setText(e.mesaj());
        return;
    }
    // Asked only after the loop, because the identity is derived from the fields just read.
    QString kimlik;
    try {
        kimlik = k.kimlik();
    } catch (const Hata& e) {
        // Without a code the identity needs the ezl-1 validator; when it cannot load, say so here.
        hata->setText(e.mesaj());
        return;
    }
    if (kimlik.isEmpty()) {
        hata->setText(u"Kod ya da sipariş no yazılmalı."_s);
        return;
    }
    k.tercih = tercih->isChecked();
    // Stored before accept, so the result is in place when the dialog closes. After a cancel it
    // stays empty.
    sonuc = std::move(k);
    accept();
}

}  // namespace zm::pencere
