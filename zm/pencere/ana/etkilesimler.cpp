// The window's replaceable interactions as the program itself runs them: Qt's choosers, message
// boxes, modal dialog runs and the default browser.
#include "zm/pencere/ana/ana_pencere.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

namespace zm::pencere {

using namespace Qt::StringLiterals;

namespace {
// Written and read under one key, so the single and the multiple file chooser start from the same
// folder.
const QString KLASOR_SON = u"klasor/son"_s;

// Separators made uniform, doubled separators and dot parts folded.
QString olagan(const QString& yol) { return QDir::toNativeSeparators(QDir::cleanPath(yol)); }

// Box texts name files, items and notes from files: shown as written, never taken as markup.
QMessageBox::StandardButton kutu(QWidget* ust, QMessageBox::Icon simge, const QString& baslik, const QString& metin,
                                 QMessageBox::StandardButtons dugmeler) {
    QMessageBox m(simge, baslik, metin, dugmeler, ust);
    m.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(m.exec());
}
}  // namespace

// Empty as long as no folder was remembered.
QString AnaPencere::_son_klasor() const { return ayarlar->value(KLASOR_SON, QString()).toString(); }

// Either separator may occur, and lastIndexOf gives -1 for a missing one, so the larger index is
// the last separator of both kinds. For D:/is/liste.csv that is 5, which leaves D:/is. A bare file
// name stores an empty folder.
void AnaPencere::_klasoru_hatirla(const QString& yol) {
    // The folder part as the chooser returned it: everything before the last separator.
    const qsizetype ayrac = std::max(yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'));
    ayarlar->setValue(KLASOR_SON, ayrac >= 0 ? yol.left(ayrac) : QString());
}

// Assigns every hook anew, so a replacement made earlier is lost when this runs after it.
void AnaPencere::_varsayilan_etkilesimler() {
    dosya_sec = [this](const QString& baslik, const QString& suzgec, bool kaydet, const QString& ad) {
        const QString klasor = _son_klasor();
        // Without a suggested name the chooser gets the folder alone, without a folder the name
        // alone. With both they are joined: D:/is and a.xlsx give D:/is/a.xlsx.
        const QString baslangic = ad.isEmpty() ? klasor : klasor.isEmpty() ? ad : QDir(klasor).filePath(ad);
        const QString yol = kaydet ? QFileDialog::getSaveFileName(this, baslik, baslangic, suzgec)
                                   : QFileDialog::getOpenFileName(this, baslik, baslangic, suzgec);
        // A cancelled chooser gives an empty path, which callers take as giving up. The remembered
        // folder stays as it was.
        if (yol.isEmpty()) return QString();
        _klasoru_hatirla(yol);
        return olagan(yol);
    };
    dosyalar_sec = [this](const QString& baslik, const QString& suzgec) {
        const QStringList yollar = QFileDialog::getOpenFileNames(this, baslik, _son_klasor(), suzgec);
        if (yollar.isEmpty()) return QStringList();
        // The folder of the first path stands for the whole selection.
        _klasoru_hatirla(yollar.first());
        QStringList sonuc_;
        for (const QString& y : yollar) sonuc_ << olagan(y);
        return sonuc_;
    };
    // Only an explicit Yes gives true; whatever else ends the box counts as no.
    soru = [this](const QString& baslik, const QString& metin) {
        return kutu(this, QMessageBox::Question, baslik, metin, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    bilgi = [this](const QString& baslik, const QString& metin) {
        kutu(this, QMessageBox::Information, baslik, metin, QMessageBox::Ok);
    };
    uyari = [this](const QString& baslik, const QString& metin) {
        kutu(this, QMessageBox::Warning, baslik, metin, QMessageBox::Ok);
    };
    // Blocks until the dialog closes. Results the dialog keeps in its own fields are read by the
    // caller afterwards.
    pencere_ac = [](QDialog* pencere) { return pencere->exec() == QDialog::Accepted; };
    kapanis_sorusu = [this](const QString& ad) {
        // The answer travels as a word that callers compare, so the spelling is part of the
        // contract. Closing the box with Esc counts as Cancel and ends in the last return.
        const auto cevap =
            kutu(this, QMessageBox::Question, u"Kaydedilmemiş değişiklik"_s, ad + u" kaydedilmedi. Kaydedilsin mi?"_s,
                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (cevap == QMessageBox::Save) return u"kaydet"_s;
        if (cevap == QMessageBox::Discard) return u"kaydetme"_s;
        return u"vazgec"_s;
    };
    // True says that the desktop took the request, not that a page loaded. On false,
    // destek_talebi() turns to the clipboard.
    tarayici_ac = [](const QString& adres) { return QDesktopServices::openUrl(QUrl(adres)); };
}

}  // namespace zm::pencere
