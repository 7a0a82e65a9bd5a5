/*
 * Runs the steps one after another on a single Ortam and writes their outcomes to a JSON report.
 * The run first makes a temporary folder and points the log at it, then creates the application,
 * the shared state and the log, in that order. Each step goes through adim, which turns an
 * exception into a failed record, so later steps still run. The window, the settings and the log
 * are closed before the report is written, and the folder is removed last.
 */
#include "kurulum/duman.h"

#include "kurulum/adimlar.h"
#include "velora_zembra.h"
#include "zm/dosya/sistem_surec.h"
#include "zm/dosya/gunluk.h"
#include "zm/temel/hata.h"
#include "zm/temel/paket.h"
#include "zm/pencere/ana/ana_pencere.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <exception>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

namespace {

// The last `sinir` characters of UTF-8 text: the cut never falls inside a character's sequence.
std::string son_karakterler(const std::string& metin, std::size_t sinir) {
    // Walks back from the end and counts only bytes that start a character. For "aş" (61 C5 9F)
    // and a limit of 1, 9F is passed uncounted, C5 is counted, and the result is the whole "ş".
    std::size_t sayi = 0;
    std::size_t bas = metin.size();
    while (bas > 0 && sayi < sinir) {
        --bas;
        if ((static_cast<unsigned char>(metin[bas]) & 0xC0) != 0x80) ++sayi;  // a character's first byte
    }
    return metin.substr(bas);
}

// The step's error text: where it failed when known, then the error's kind and message.
std::string hata_metni(const QString& ad, const std::exception_ptr& hata) {
    QString metin = u"\""_s + ad + u"\" adımı başarısız:\n"_s;
    try {
        // Rethrown only to find out its type: a DenetimHatasi also carries a source position. The
        // catch below drops the others, since their kind and message are added after it in any
        // case.
        std::rethrow_exception(hata);
    } catch (const DenetimHatasi& d) {
        // Only the file's own name is kept, so the report does not show the folders of the build.
        metin += u"  "_s + QFileInfo(QString::fromUtf8(d.yer().file_name())).fileName() + u':' +
                 QString::number(d.yer().line()) + u", "_s + QString::fromUtf8(d.yer().function_name()) + u'\n';
    } catch (...) {
    }
    metin += gunluk::istisna_satiri(hata);
    // The cut takes from the front, so in a very long text the heading is lost before the end of
    // the message.
    return son_karakterler(metin.toStdString(), HATA_SINIRI);
}

// Runs one step; whatever it raises stays inside its record.
Ek adim(Ortam& ortam, const Adim& a) {
    QElapsedTimer saat;
    saat.start();
    Ek kayit;
    kayit["ad"] = a.ad;
    try {
        // Kept in a local first: if the step throws, the record holds no success mark and no
        // partial data.
        Ek ek = a.is(ortam);
        kayit["tamam"] = true;
        kayit["ms"] = milisaniye(saat);
        kayit["ek"] = std::move(ek);
    } catch (...) {
        kayit["tamam"] = false;
        kayit["ms"] = milisaniye(saat);
        kayit["hata"] = hata_metni(a.ad, std::current_exception());
    }
    return kayit;
}

// Indented by one, UTF-8 unescaped, no final line feed, the platform's line ends.
void rapor_yaz(const QString& yol, const Ek& rapor) {
    // Invalid UTF-8 in a message is replaced; the default handler would throw and the whole report
    // would be lost.
    const std::string metin = rapor.dump(1, ' ', false, Ek::error_handler_t::replace);
    QFile dosya(yol);
    if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw DosyaHatasi(yol, dosya.errorString());
    // The file is buffered, so a full disk may show only at the flush; a complete write call alone
    // proves nothing.
    if (dosya.write(metin.data(), qint64(metin.size())) != qint64(metin.size()) || !dosya.flush())
        throw DosyaHatasi(yol, dosya.errorString());
}

}  // namespace

const std::vector<Adim>& adimlar() {
    // The order matters because the steps share one Ortam: a step that asks for the window or the
    // sample through it fails if nothing has set them yet.
    static const std::vector<Adim> tablo = {
        {u"sürüm ve ezl"_s, surum_ve_ezl},
        {u"Türkçe çeviri"_s, turkce_ceviri},
        {u"program simgesi"_s, simge},
        {u"5.000 kalem aç + fiyatla"_s, pencere},
        {u"sırala + süz"_s, sirala_suz},
        {u"ağaç görünümü (0.1.1)"_s, agac_gorunumu},
        {u"maliyet kaydet + aç"_s, maliyet},
        {u"katalog Excel'e + içe al"_s, katalog_gidis_donus},
        {u"Parça Listesi + Maliyet xlsx"_s, xlsx},
        {u"Excel'den geri al"_s, geri_al},
        {u"revizyon farkı"_s, revizyon},
        {u"birleşik satın alma listesi"_s, satinalma},
        {u"LUMIKAR / DARVENTO'e aktarım"_s, aktarim},
        {u"malzeme eşdeğeri (0.1.1)"_s, malzeme_esdeger},
        {u"TERAVIN maliyet tahmini (ezt-1)"_s, teravin},
        {u"DARVENTO CSV (Malzeme = kalemin adı)"_s, darvento_csv},
        {u"CSV aç"_s, csv_ac},
        {u"hammadde (PAKET_4a)"_s, hammadde},
        {u"kesim listesi (PAKET_4b-1)"_s, kesim_listesi},
        {u"ortak klasör kilidi (PAKET_5a)"_s, ortak_kilit},
        {u"kod denetimi (PAKET_5b)"_s, kod_denetimi},
        {u"levha planı (PAKET_7)"_s, levha_plani},
        {u"destek talebi (0.1.2)"_s, destek_talebi},
        {u"kesim listesi uç kesimi + levha (0.1.2)"_s, kesim_levha},
    };
    return tablo;
}

int duman(const QString& rapor) { return duman(rapor, adimlar()); }

int duman(const QString& rapor, const std::vector<Adim>& calisacak) {
    QElapsedTimer baslangic;
    baslangic.start();

    QTemporaryDir klasor(QDir(QDir::tempPath()).filePath(u"zm_duman_XXXXXX"_s));
    if (!klasor.isValid()) throw DosyaHatasi(QDir::tempPath(), u"geçici klasör açılamadı: "_s + klasor.errorString());
    klasor.setAutoRemove(false);  // removed only after the report is written
    const QString gecici = klasor.path();
    // Before the log opens, which reads it; never restored.
    sistem::ortama_yaz("VL_ZEMBRA_GUNLUK", QDir(gecici).filePath(u"gunluk"_s));

    std::unique_ptr<QApplication> kendi;  // outlives every window of the run
    velora_zembra::uygulama_al(kendi);
    Ortam ortam;
    ortam.gecici = gecici.toStdU16String();
    gunluk::kur();

    Ek kayitlar = Ek::array();
    // A failed step leaves the shared state as it was at the throw, and the next step starts from
    // there.
    for (const Adim& a : calisacak) kayitlar.push_back(adim(ortam, a));

    if (ortam.p) ortam.p->close();  // the close question answers "kaydetme": nothing is saved
    ortam.ana_pencere.reset();
    ortam.ayarlar.reset();
    gunluk::kapat();

    // Taken before the records are moved into the report below. An empty list of steps counts as
    // passed, so the run then returns 0.
    bool tamam = true;
    for (const Ek& k : kayitlar) tamam = tamam && k["tamam"].get<bool>();
    Ek sonuc;
    sonuc["surum"] = SURUM;
    sonuc["adimlar"] = std::move(kayitlar);
    // Covers the set-up and the closing as well as the steps, so it can exceed the sum of their
    // times; writing the report is not in it.
    sonuc["toplam_ms"] = milisaniye(baslangic);
    sonuc["tamam"] = tamam;
    rapor_yaz(rapor, sonuc);

    QDir(gecici).removeRecursively();  // a folder that stays changes nothing
    return tamam ? 0 : 1;
}

}  // namespace zm::kurulum
