#pragma once
// A main window built offscreen with every interaction replaced: choosers answer from a queue,
// questions from a queue (yes when empty), and every box is recorded instead of shown.
#include "zm/pencere/ana/ana_pencere.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <deque>
#include <memory>

class QDialog;
class QLabel;

namespace zm::test {

// What `etiket` shows: its text as markup when QLabel takes it as such (rich text set, or left
// automatic and looking like markup), else as written.
QString gorunen_metin(const QLabel* etiket);

// Clicks the OK button of `pencere`'s button box, as the user does.
void tamam(QDialog& pencere);

// The day log of this test process, opened once in a folder of its own.
QString gunluk_metni();

struct PencereTesti : ::testing::Test {
    QTemporaryDir klasor;
    std::unique_ptr<QSettings> ayarlar;
    std::unique_ptr<pencere::AnaPencere> p;
    // "soru|başlık|metin", "bilgi|…", "uyari|…", "sec|başlık", "kapanis|ad", "tarayici|adres".
    QStringList olaylar;
    std::deque<QString> secimler;
    std::deque<bool> cevaplar;
    std::deque<QString> kapanis_cevaplari;
    bool tarayici_acilir = true;

    PencereTesti();
    ~PencereTesti() override;
    pencere::AnaPencere& kur(bool katalog_ac = false);
    QString yol(const QString& ad) const { return klasor.filePath(ad); }
    // Writes a small CSV parts list and returns its path.
    QString csv_listesi(const QString& ad = QStringLiteral("pano.csv"));
    // The recorded events whose text begins with `tur` + "|".
    QStringList olaylari(const QString& tur) const;
    // Triggers the window's menu entry reading `metin`; false when there is none.
    bool menuden(const QString& metin) const;
};

}  // namespace zm::test
