/*
 * Builds the address of the support form with the program's details in its query. adres takes the
 * Windows text from its caller or from windows_yapisi, which tries the registry first and then the
 * system's own version record. Each version text must pass uygun, or its parameter is left out and
 * the address still works.
 */
#include "zm/dosya/destek.h"

#include "zm/dosya/sistem.h"

#include <QChar>
#include <QOperatingSystemVersion>
#include <QUrl>

namespace zm::destek {

using namespace Qt::StringLiterals;

namespace {

// Windows 11 still reports major version 10, so only the build number tells the two apart.
constexpr int WINDOWS_11_YAPISI = 22000;

// The whole text must be a number apart from blanks around it; "22000a" gives none, not 22000.
std::optional<int> tamsayi(const std::optional<QString>& metin) {
    if (!metin) return std::nullopt;
    bool tamam = false;
    const int deger = metin->trimmed().toInt(&tamam);
    return tamam ? std::optional<int>(deger) : std::nullopt;
}

// Form encoding. A real plus sign has already become %2B, so the replaced spaces stay distinct:
// "Windows 11 (22000)" gives "Windows+11+%2822000%29".
QByteArray kodla(const QString& metin) { return QUrl::toPercentEncoding(metin).replace("%20", "+"); }

}  // namespace

// On Windows the micro version is the build number. platform_version stays empty here, so surumden
// returns these numbers unchanged.
std::optional<SurumKaydi> sistem_kaydi() {
    const QOperatingSystemVersion s = QOperatingSystemVersion::current();
    if (s.type() != QOperatingSystemVersion::Windows || s.majorVersion() < 0 || s.microVersion() < 0)
        return std::nullopt;
    return SurumKaydi{s.majorVersion(), s.microVersion()};
}

bool uygun(const std::optional<QString>& deger, int sinir) {
    if (!deger || deger->isEmpty()) return false;
    // Counted in code points, so a character stored as a surrogate pair counts once against the
    // limit.
    const QList<uint> harfler = deger->toUcs4();
    if (harfler.size() > sinir) return false;
    for (const uint h : harfler) {
        const auto tur = QChar::category(char32_t(h));
        // Relies on the letter categories being consecutive in Qt's enumeration, as the number
        // categories are below.
        const bool harf = tur >= QChar::Letter_Uppercase && tur <= QChar::Letter_Other;
        const bool sayi = tur >= QChar::Number_DecimalDigit && tur <= QChar::Number_Other;
        if (!harf && !sayi && !IZINLI.contains(QChar(h))) return false;
    }
    return true;
}

std::optional<Surum> kayittan() {
    const auto major = tamsayi(sistem::kayit_degeri(sistem::KayitKoku::makine, KAYIT, u"CurrentMajorVersionNumber"_s));
    const auto build = tamsayi(sistem::kayit_degeri(sistem::KayitKoku::makine, KAYIT, u"CurrentBuildNumber"_s));
    if (!major || !build) return std::nullopt;
    return Surum{*major, *build};
}

// Below major version 10 the kernel library's version takes precedence if known: major 6 with {10,
// 0, 19045} gives (10, 19045).
Surum surumden(const SurumKaydi& s) {
    if (s.major >= 10 || !s.platform_version) return {s.major, s.build};
    return {(*s.platform_version)[0], (*s.platform_version)[2]};
}

QString windows_yapisi(std::optional<Surum> okunan) {
    if (!okunan) okunan = kayittan();
    if (!okunan) {
        const auto kayit = sistem_kaydi();
        if (!kayit) return {};
        okunan = surumden(*kayit);
    }
    auto [major, build] = *okunan;
    // (10, 22631) is shown as Windows 11, (10, 19045) stays Windows 10.
    if (major == 10 && build >= WINDOWS_11_YAPISI) major = 11;
    return u"Windows "_s + QString::number(major) + u" ("_s + QString::number(build) + u")"_s;
}

QString adres(const QString& surum, const std::optional<QString>& windows, const QString& dil) {
    // An empty text from the caller is kept, which drops the parameter; only a missing one starts
    // the lookup.
    const QString w = windows ? *windows : windows_yapisi();
    QList<std::pair<QString, QString>> ciftler{{u"urun"_s, URUN}};
    if (uygun(surum, SURUM_SINIRI)) ciftler.append({u"surum"_s, surum});
    if (uygun(w, WINDOWS_SINIRI)) ciftler.append({u"windows"_s, w});
    ciftler.append({u"kaynak"_s, u"program"_s});
    QByteArray sorgu;
    for (const auto& [anahtar, deger] : ciftler) {
        if (!sorgu.isEmpty()) sorgu += '&';
        sorgu += kodla(anahtar) + '=' + kodla(deger);
    }
    // The encoded query is pure ASCII, so reading it as Latin-1 loses nothing.
    return ADRES + (dil == u"en"_s ? u"en/"_s : QString()) + u'?' + QString::fromLatin1(sorgu);
}

}  // namespace zm::destek
