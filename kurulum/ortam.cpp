/*
 * Holds what the steps stand on: the checks that throw with a source position, the state they
 * share, and the comparison of a copied module with its recorded digest and contract names. The
 * dogrula overloads differ only in the text they attach. Ortam's accessors throw when an earlier
 * step has not set up what is asked for, so the step fails with a named key instead of using a
 * null pointer.
 */
#include "kurulum/ortam.h"

#include "kurulum/ornek_bilgi.h"

#include "zm/dosya/dosya.h"
#include "zm/temel/hata.h"
#include "zm/kardes/kardes.h"
#include "zm/pencere/ana/ana_pencere.h"
#include "zm/temel/pymetin.h"
#include "zm/dosya/sistem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <cmath>

using namespace Qt::StringLiterals;

namespace zm::kurulum {

DenetimHatasi::DenetimHatasi(const char* mesaj, std::source_location yer) : std::runtime_error(mesaj), yer_(yer) {}

DenetimHatasi::DenetimHatasi(const std::string& mesaj, std::source_location yer)
    : std::runtime_error(mesaj), yer_(yer) {}

DenetimHatasi::DenetimHatasi(const QString& mesaj, std::source_location yer)
    : std::runtime_error(mesaj.toStdString()), yer_(yer) {}

long long milisaniye(const QElapsedTimer& saat) {
    // In the default rounding mode nearbyint takes halves to the even number, so 2.5 ms is
    // reported as 2 and 3.5 ms as 4; llround then only converts the type.
    return std::llround(std::nearbyint(double(saat.nsecsElapsed()) / 1e6));
}

void dogrula(bool kosul, std::source_location yer) {
    if (!kosul) throw DenetimHatasi("", yer);
}

void dogrula(bool kosul, const QString& mesaj, std::source_location yer) {
    if (!kosul) throw DenetimHatasi(mesaj, yer);
}

void dogrula(bool kosul, const Ek& degerler, std::source_location yer) {
    if (!kosul) throw DenetimHatasi(pymetin::str(degerler), yer);
}

namespace {
// A record file holds one line of text; anything near this size is no record file.
constexpr std::int64_t KAYNAK_SINIRI = 64 * 1024;
}  // namespace

QString kopya_ozeti(const QString& modul_yolu, const QString& kaynak, const QString& ad) {
    // The record's path is taken relative to the module's own folder, not to the working
    // directory.
    const QString kayit_yolu = QFileInfo(modul_yolu).absoluteDir().filePath(kaynak);
    const QString metin = QString::fromUtf8(sistem::tumunu_oku(kayit_yolu, KAYNAK_SINIRI));
    const QString isaret = u"sha256 "_s;
    const qsizetype yer = metin.indexOf(isaret);
    // The digest is the first word after the marker: "sha256 ab12 x" gives "ab12". A missing
    // marker and a marker with nothing after it both leave the list empty and end in the same
    // error.
    const QStringList sozcukler =
        yer < 0 ? QStringList() : metin.mid(yer + isaret.size()).split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    if (sozcukler.isEmpty()) throw SiraHatasi((kayit_yolu + u": \"sha256 \" ardından özet yok"_s).toStdString());
    const QString kayitli = sozcukler.first();
    const QString hesaplanan = dosya::sha256(modul_yolu);
    // The full digests are compared as text, so letter case counts; only the message and the
    // returned value are cut to 12 characters.
    dogrula(hesaplanan == kayitli, ad + u" kopyası bozuk: "_s + hesaplanan.left(12) + u" ≠ "_s + kayitli.left(12));
    return hesaplanan.left(12);
}

void sozlesme_denetle(const QString& modul_yolu, const QStringList& sozlesme) {
    const QStringList adlar = kardes::sozlesme_adlari(modul_yolu);
    // Checks one direction only: names the module has beyond the contract pass.
    for (const QString& ad : sozlesme) dogrula(adlar.contains(ad));
}

void sozlesme_adlari(const QStringList& sozlesme, const QStringList& yazilan) {
    // Unlike sozlesme_denetle, this is an exact comparison: order, number and spelling must all
    // agree.
    dogrula(sozlesme == yazilan, u"["_s + sozlesme.join(u", "_s) + u"]"_s);
}

Ortam::Ortam() = default;

Ortam::~Ortam() = default;

pencere::AnaPencere& Ortam::pencere() const {
    if (!p) throw AnahtarHatasi("'p'");
    return *p;
}

const Ornek& Ortam::ornek_bilgisi() const {
    if (!ornek) throw AnahtarHatasi("'ornek'");
    return *ornek;
}

Ek Ortam::iletiler_eki() const {
    // Null says that there is no message list at all, while an empty array says that there is one
    // and nothing was shown.
    if (!iletiler) return nullptr;
    Ek liste = Ek::array();
    // Each message becomes a two-element array, title first.
    for (const auto& [baslik, metin] : *iletiler) liste.push_back({baslik, metin});
    return liste;
}

}  // namespace zm::kurulum

namespace zm {

// Written as a JSON string, so the decimal keeps its exact digits and never passes through a
// double.
void to_json(nlohmann::ordered_json& j, const Ondalik& d) { j = sayi::metin(d).toStdString(); }

}  // namespace zm
