#include "zm/temel/metin.h"

#include "zm/temel/pymetin.h"

#include <QHash>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>
#include <boost/container/small_vector.hpp>
#include <string>
#include <list>
#include <mutex>
#include <unordered_map>

namespace zm::metin {

namespace {

constexpr char16_t BUYUK_I = u'I';
constexpr char16_t NOKTALI_BUYUK_I = u'\u0130';
constexpr char16_t NOKTASIZ_I = u'\u0131';

// Unicode default lower-case mapping, full (one character may become several) and with the
// final-sigma context, as Python's str.lower.
QString varsayilan_kucuk(const QString& metin) {
    // ASCII and the dotless i lower the same way by Qt's simple mapping.
    bool basit = true;
    for (const QChar c : metin) {
        if (c.unicode() >= 0x80 && c.unicode() != NOKTASIZ_I) {
            basit = false;
            break;
        }
    }
    if (basit) return metin.toLower();

    QString sonuc(metin.size() + 8, Qt::Uninitialized);
    for (;;) {
        UErrorCode hata = U_ZERO_ERROR;
        const int32_t uzunluk =
            u_strToLower(reinterpret_cast<UChar*>(sonuc.data()), static_cast<int32_t>(sonuc.size()),
                         reinterpret_cast<const UChar*>(metin.utf16()), static_cast<int32_t>(metin.size()), "", &hata);
        if (hata == U_BUFFER_OVERFLOW_ERROR) {
            sonuc.resize(uzunluk);
            continue;
        }
        if (U_FAILURE(hata)) return metin.toLower();
        sonuc.resize(uzunluk);
        return sonuc;
    }
}

QString nfc(const QString& metin) { return metin.normalized(QString::NormalizationForm_C); }

constexpr char16_t ALFABE[] = u"0123456789abc\u00e7defg\u011fh\u0131ijklmno\u00f6prs\u015ftu\u00fcvwxyz";

// Position of a character in ALFABE, or -1.
int sira(char32_t c) {
    static constexpr char32_t SINIR = 0x180;  // every character of ALFABE lies below it
    static const std::array<signed char, SINIR> tablo = [] {
        std::array<signed char, SINIR> t{};
        t.fill(-1);
        for (int i = 0; ALFABE[i] != u'\0'; ++i) t[ALFABE[i]] = static_cast<signed char>(i);
        return t;
    }();
    return c < SINIR ? tablo[c] : -1;
}

bool rakam_mi(UChar32 c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

}  // namespace

// Writes the elements of a key as bytes whose byte order is the element order. Each element's
// first byte tells its kind (0x01–0x03 other characters, 0x20–0x7F numbers, 0x80 and above
// letters) and its length, so no element is the beginning of another.
class AnahtarYazici {
public:
    static SiraAnahtari yaz(const QString& metin) {
        const QString k = kucuk(metin);
        Baytlar b;
        const auto* p = reinterpret_cast<const UChar*>(k.utf16());
        const int32_t n = static_cast<int32_t>(k.size());
        int32_t i = 0;
        while (i < n) {
            const int32_t bas = i;
            UChar32 c;
            U16_NEXT(p, i, n, c);
            if (rakam_mi(c)) {
                i = bas;
                sayi(b, p, i, n);
            } else if (const int s = sira(static_cast<char32_t>(c)); s >= 0) {
                b.push_back(static_cast<std::uint8_t>(0x80 + s));
            } else {
                diger(b, static_cast<std::uint32_t>(c));
            }
        }
        return SiraAnahtari(b.data(), static_cast<std::uint32_t>(b.size()));
    }

private:
    using Baytlar = boost::container::small_vector<std::uint8_t, 128>;

    static void diger(Baytlar& b, std::uint32_t c) {
        if (c < 0x80) {
            b.insert(b.end(), {0x01, static_cast<std::uint8_t>(c)});
        } else if (c < 0x10000) {
            b.insert(b.end(), {0x02, static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
        } else {
            b.insert(b.end(), {0x03, static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
        }
    }

    // A run of digits from `i`: its digit count without leading zeros (one byte up to 94 digits,
    // else 0x7F and four bytes), then the digits two to a byte.
    static void sayi(Baytlar& b, const UChar* p, int32_t& i, int32_t n) {
        std::string rakamlar;
        while (i < n) {
            int32_t sonraki = i;
            UChar32 c;
            U16_NEXT(p, sonraki, n, c);
            if (!rakam_mi(c)) break;
            const int rakam = c < 0x80 ? c - '0' : u_charDigitValue(c);
            if (rakam != 0 || !rakamlar.empty()) rakamlar.push_back(static_cast<char>(rakam));
            i = sonraki;
        }
        const std::size_t adet = rakamlar.size();
        if (adet <= 94) {
            b.push_back(static_cast<std::uint8_t>(0x20 + adet));
        } else {
            const auto a = static_cast<std::uint32_t>(adet);
            b.insert(b.end(), {0x7F, static_cast<std::uint8_t>(a >> 24), static_cast<std::uint8_t>(a >> 16),
                               static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)});
        }
        for (std::size_t j = 0; j < adet; j += 2) {
            const int cift = j + 1 < adet ? rakamlar[j] * 10 + rakamlar[j + 1] : rakamlar[j];
            b.push_back(static_cast<std::uint8_t>(cift));
        }
    }
};

namespace {

// Least-recently-used memo of sort keys, shared by every thread.
class AnahtarBellegi {
public:
    static constexpr std::size_t KAPASITE = 65536;

    AnahtarBellegi() { dizin_.reserve(KAPASITE + 1); }

    // Computed under the lock: one lookup per text, and a key is computed once.
    SiraAnahtari anahtar(const QString& metin) {
        std::lock_guard kilit(kilit_);
        const auto [it, yeni] = dizin_.try_emplace(metin);
        if (!yeni) {
            sira_.splice(sira_.begin(), sira_, it->second);
            return it->second->anahtar;
        }
        try {
            sira_.push_front({metin, AnahtarYazici::yaz(metin)});
        } catch (...) {
            dizin_.erase(it);
            throw;
        }
        it->second = sira_.begin();
        if (dizin_.size() > KAPASITE) {
            dizin_.erase(sira_.back().metin);
            sira_.pop_back();
        }
        return sira_.front().anahtar;
    }

private:
    struct Kayit {
        QString metin;
        SiraAnahtari anahtar;
    };
    // Not noexcept, so that the table keeps each text's hash beside it.
    struct Ozet {
        std::size_t operator()(const QString& s) const { return qHash(s); }
    };

    std::mutex kilit_;
    std::list<Kayit> sira_;  // most recently used first
    std::unordered_map<QString, std::list<Kayit>::iterator, Ozet> dizin_;
};

AnahtarBellegi& bellek() {
    static AnahtarBellegi b;
    return b;
}

}  // namespace

QString kucuk(const QString& metin) {
    QString s = metin;
    s.replace(BUYUK_I, NOKTASIZ_I).replace(NOKTALI_BUYUK_I, u'i');
    return varsayilan_kucuk(s);
}

QString katla(const QString& metin) {
    if (metin.isEmpty()) return {};
    // ASCII, the common case, is already in NFC and lowers letter by letter: written directly.
    {
        QString s(metin.size(), Qt::Uninitialized);
        qsizetype n = 0;
        bool ascii = true;
        for (const QChar c : metin) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                ascii = false;
                break;
            }
            if (pymetin::bosluk_mu(u)) continue;
            s[n++] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
        }
        if (ascii) {
            s.truncate(n);
            return s;
        }
    }
    const QString n = nfc(metin);
    QString s;
    s.reserve(n.size());
    const auto* p = reinterpret_cast<const UChar*>(n.utf16());
    const int32_t uzunluk = static_cast<int32_t>(n.size());
    int32_t i = 0;
    while (i < uzunluk) {
        const int32_t bas = i;
        UChar32 c;
        U16_NEXT(p, i, uzunluk, c);
        if (pymetin::bosluk_mu(static_cast<char32_t>(c))) continue;
        if (c == BUYUK_I || c == NOKTALI_BUYUK_I || c == NOKTASIZ_I) {
            s.append(u'i');
        } else {
            s.append(QStringView(n).mid(bas, i - bas));
        }
    }
    return varsayilan_kucuk(s);
}

QString katla(const std::optional<QString>& metin) { return metin ? katla(*metin) : QString(); }

QString arama(const QString& metin) {
    if (metin.isEmpty()) return {};
    return kucuk(nfc(metin)).replace(NOKTASIZ_I, u'i');
}

QString arama(const std::optional<QString>& metin) { return metin ? arama(*metin) : QString(); }

SiraAnahtari tr_anahtar(const QString& metin) { return bellek().anahtar(metin); }

}  // namespace zm::metin
