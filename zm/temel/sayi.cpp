#include "zm/temel/sayi.h"
#include "zm/temel/sayi_ic.h"
#include "zm/temel/sayi_siniri.h"

#include "zm/temel/pymetin.h"

#include <algorithm>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace zm::sayi {

namespace {

// The characters that are dropped wherever they stand, with "₺".
bool silinir(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\t' || c == u'\u20BA'; }

// Value of a decimal digit of any script (Python's \d and decimal reading accept them all), else -1.
int rakam(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c < 0x80 || QChar::category(c) != QChar::Number_DecimalDigit) return -1;
    return QChar::digitValue(c);
}

char32_t kod_noktasi(const QString& s, qsizetype& i) {
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        ++i;
        return QChar::surrogateToUcs4(c, s[i].unicode());
    }
    return c;
}

// Length of the run of digits from `i` up to the next point or the end; -1 when anything else stands in it.
int rakam_dizisi(const QString& s, qsizetype& i) {
    int n = 0;
    for (; i < s.size() && s[i] != u'.'; ++i, ++n) {
        if (rakam(kod_noktasi(s, i)) < 0) return -1;
    }
    return n;
}

// "^[+-]?\d{1,3}(\.\d{3})+$": thousands grouped by points and nothing else.
bool binlik_mi(const QString& s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    const int ilk = rakam_dizisi(s, i);
    if (ilk < 1 || ilk > 3 || i == s.size()) return false;
    while (i < s.size()) {
        ++i;  // the point
        if (rakam_dizisi(s, i) != 3) return false;
    }
    return true;
}

[[noreturn]] void okunamadi(const QString& girdi) { throw SayiHatasi(u"sayı okunamadı: \""_s + girdi + u'"'); }

// The Turkish layout of a plain positional text: "-1234.5" → "-1.234,5".
QString turkce(const std::string& duz) {
    std::string_view s = duz;
    QString sonuc;
    sonuc.reserve(static_cast<qsizetype>(s.size() + s.size() / 3 + 1));
    if (!s.empty() && s.front() == '-') {
        sonuc += u'-';
        s.remove_prefix(1);
    }
    const std::size_t nokta = std::min(s.find('.'), s.size());
    for (std::size_t i = 0; i < nokta; ++i) {
        if (i > 0 && (nokta - i) % 3 == 0) sonuc += u'.';
        sonuc += QLatin1Char(s[i]);
    }
    if (nokta < s.size()) {
        sonuc += u',';
        sonuc += QLatin1StringView(s.substr(nokta + 1));
    }
    return sonuc;
}

// The longest number text taken from outside: every number within the exponent limit fits,
// unless it carries hundreds of digits; a longer text would only cost time to parse.
constexpr std::int64_t METIN_SINIRI = 3 * US_SINIRI;

// The length of metin(d), the file form, without writing it out; `basamak` is the coefficient's digits.
std::int64_t dosya_bicimi_uzunlugu(const Ondalik& d, std::int64_t basamak) {
    const std::int64_t us = d.us();
    const std::int64_t uzunluk = us >= 0 ? (d.sifir_mi() ? 1 : basamak + us) : basamak > -us ? basamak + 1 : 2 - us;
    return uzunluk + (d.negatif() ? 1 : 0);
}

// The free form: the value's own decimals without trailing zeros, Turkish layout.
QString yaz_serbest(const Ondalik& d) {
    // On the text: a huge positive exponent is never multiplied out into a big integer.
    std::string s = d.duz_metin();
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return turkce(s);
}

}  // namespace

std::optional<Ondalik> disaridan_oku(std::string_view metin) {
    if (static_cast<std::int64_t>(metin.size()) > METIN_SINIRI) return std::nullopt;
    auto d = Ondalik::oku(metin);
    if (!d) return d;
    const std::int64_t basamak = d->basamak_sayisi();
    const std::int64_t ayarli = d->us() + (d->sifir_mi() ? 0 : basamak - 1);
    if (ayarli > US_SINIRI || ayarli < -US_SINIRI) return std::nullopt;
    // Our files write what was read in its file form, never in exponent notation: a short text
    // such as "1.<199 digits>E-100" would come back longer than the limit, and the saved file
    // would no longer open.
    if (dosya_bicimi_uzunlugu(*d, basamak) > METIN_SINIRI) return std::nullopt;
    return d;
}

std::optional<Ondalik> disaridan_oku(const QString& metin) {
    if (metin.size() > METIN_SINIRI) return std::nullopt;
    return disaridan_oku(metin.toStdString());
}

bool asiri_buyuk(const Ondalik& d) {
    static const Ondalik SINIR(false, 1, 15);
    return d.mutlak() >= SINIR;
}

namespace detay {

std::optional<Ondalik> coz_dogruluk(bool deger) { throw SayiHatasi(u"sayı değil: "_s + pymetin::dogruluk(deger)); }

std::optional<Ondalik> coz_tam(long long deger) { return Ondalik(deger); }

std::optional<Ondalik> coz_tam_isaretsiz(unsigned long long deger) { return Ondalik(false, deger, 0); }

std::optional<Ondalik> coz_kesirli(double deger) {
    // Through the shortest text that gives the same float back: 0.1 is exactly 0.1.
    const QString metin = pymetin::kesirli(deger);
    auto d = disaridan_oku(metin);
    if (!d) okunamadi(metin);
    return d;
}

}  // namespace detay

namespace ic {

QString temiz(const QString& metin) {
    qsizetype bas = 0, son = metin.size();
    while (bas < son && pymetin::bosluk_mu(metin[bas].unicode())) ++bas;
    while (son > bas && pymetin::bosluk_mu(metin[son - 1].unicode())) --son;
    QString s;
    s.reserve(son - bas);
    for (qsizetype i = bas; i < son; ++i) {
        if (!silinir(metin[i].unicode())) s += metin[i];
    }
    if (s.contains(u"TL")) s.replace(u"TL"_s, QString());
    s.remove(u'%');
    return s;
}

}  // namespace ic

std::optional<Ondalik> coz(const QString& metin, Kip kip) {
    // A plain whole number, as most quantity cells are, is read at once: the same value as below.
    if (!metin.isEmpty() && metin.size() <= 18 &&
        std::all_of(metin.cbegin(), metin.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        long long deger = 0;
        for (const QChar c : metin) deger = deger * 10 + (c.unicode() - u'0');
        return Ondalik(deger);
    }
    QString s = ic::temiz(metin);
    if (s.isEmpty()) return std::nullopt;

    const qsizetype virgul = s.lastIndexOf(u','), nokta = s.lastIndexOf(u'.');
    if (virgul >= 0 && nokta >= 0) {
        s.remove(virgul > nokta ? u'.' : u',');
    } else if (nokta >= 0 && binlik_mi(s)) {
        if (kip == Kip::dosya) {
            QString virgullu = s;
            virgullu[s.indexOf(u'.')] = u',';
            throw SayiHatasi(u"belirsiz sayı \""_s + metin + u"\": binlik mi ondalık mı belli değil ("_s +
                             QString(s).remove(u'.') + u" ya da "_s + virgullu + u"); virgüllü yazın"_s);
        }
        s.remove(u'.');
    }

    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char32_t c = kod_noktasi(s, i);
        if (c == U',') {
            ascii += '.';
        } else if (c < 0x80) {
            ascii += static_cast<char>(c);
        } else if (const int r = rakam(c); r >= 0) {
            ascii += static_cast<char>('0' + r);
        } else {
            okunamadi(metin);
        }
    }
    auto d = disaridan_oku(ascii);
    if (!d) okunamadi(metin);
    return d;
}

std::optional<Ondalik> coz(const std::optional<QString>& metin, Kip kip) {
    if (!metin) return std::nullopt;
    return coz(*metin, kip);
}

std::optional<Ondalik> coz(const Ondalik& deger, Kip) { return deger; }

Ondalik kurus(const Ondalik& d) {
    // Not KURUS itself: another file's static initialiser may round before KURUS is set up.
    return d.niceleme(Ondalik(false, 1, -2), Yuvarlama::yarim_yukari);
}

QString yaz(const std::optional<Ondalik>& d, std::optional<int> basamak, const QString& bos) {
    if (!d) return bos;
    if (!basamak) return yaz_serbest(*d);
    return turkce(d->niceleme(Ondalik(false, 1, -*basamak), Yuvarlama::yarim_yukari).duz_metin());
}

QString fiyat_yaz(const std::optional<Ondalik>& d) {
    if (!d) return {};
    const int basamak = d->us() >= 0 ? 0 : d->ondaliklari_sadelestir().ondalik_basamak();
    return yaz(d, std::clamp(basamak, 2, 4));
}

QString miktar_yaz(const std::optional<Ondalik>& d) { return d ? yaz_serbest(*d) : QString(); }

QString metin(const Ondalik& d) { return QString::fromLatin1(d.duz_metin()); }

std::optional<QString> metin(const std::optional<Ondalik>& d) {
    if (!d) return std::nullopt;
    return metin(*d);
}

}  // namespace zm::sayi
