#include "zm/metin.h"

#include <QHash>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <array>
#include <list>
#include <mutex>
#include <unordered_map>

namespace zm::metin {

namespace {

constexpr char16_t BUYUK_I = u'I';
constexpr char16_t NOKTALI_BUYUK_I = u'\u0130';
constexpr char16_t NOKTASIZ_I = u'\u0131';

// Python's str.isspace: category Zs or bidirectional class WS, B or S (U+001C…U+001F and U+0085
// included, unlike the Unicode White_Space property alone).
bool bosluk_mu(char32_t c) {
    // The category test is needed beside the direction test: the no-break space U+00A0 is Zs, but
    // its direction is that of a number separator. Tab and line feed are the reverse case.
    if (u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR) return true;
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_WHITE_SPACE_NEUTRAL:
    case U_BLOCK_SEPARATOR:
    case U_SEGMENT_SEPARATOR:
        return true;
    default:
        return false;
    }
}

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
        // Reset on each pass, because an ICU call that is handed a failure code returns without
        // doing anything.
        UErrorCode hata = U_ZERO_ERROR;
        const int32_t uzunluk =
            u_strToLower(reinterpret_cast<UChar*>(sonuc.data()), static_cast<int32_t>(sonuc.size()),
                         reinterpret_cast<const UChar*>(metin.utf16()), static_cast<int32_t>(metin.size()),
                         "", &hata);
        // ICU still returns the full length needed, so the next pass has room.
        if (hata == U_BUFFER_OVERFLOW_ERROR) {
            sonuc.resize(uzunluk);
            continue;
        }
        // An exact fit only raises a "not terminated" warning, which U_FAILURE does not count;
        // QString keeps its own terminator.
        if (U_FAILURE(hata)) return metin.toLower();
        sonuc.resize(uzunluk);
        return sonuc;
    }
}

QString nfc(const QString& metin) { return metin.normalized(QString::NormalizationForm_C); }

// The order of this text is the sort order: ç follows c, and ı comes before i.
constexpr char16_t ALFABE[] = u"0123456789abc\u00e7defg\u011fh\u0131ijklmno\u00f6prs\u015ftu\u00fcvwxyz";

// Position of a character in ALFABE, or -1.
int sira(char32_t c) {
    static constexpr char32_t SINIR = 0x180;  // every character of ALFABE lies below it
    // Built once, on the first call, even when threads race for it. The fill matters: a table left
    // at zero would give unlisted characters the position of '0'.
    static const std::array<signed char, SINIR> tablo = [] {
        std::array<signed char, SINIR> t{};
        t.fill(-1);
        for (int i = 0; ALFABE[i] != u'\0'; ++i) t[ALFABE[i]] = static_cast<signed char>(i);
        return t;
    }();
    return c < SINIR ? tablo[c] : -1;
}

// "M8" and "M08" both become the letter m and the number 8, so their keys are equal, and both sort
// before "M10".
SiraAnahtari anahtar_hesapla(const QString& metin) {
    const QString k = kucuk(metin);
    SiraAnahtari anahtar;
    anahtar.reserve(static_cast<std::size_t>(k.size()));
    const auto* p = reinterpret_cast<const UChar*>(k.utf16());
    const int32_t n = static_cast<int32_t>(k.size());
    int32_t i = 0;
    while (i < n) {
        UChar32 c;
        // Reads a whole code point and moves i by one or two units, so a surrogate pair becomes
        // one token.
        U16_NEXT(p, i, n, c);
        if (u_charType(c) == U_DECIMAL_DIGIT_NUMBER) {
            Obek obek;
            obek.tur = 1;
            for (;;) {
                const int rakam = u_charDigitValue(c);
                // Skips leading zeros: "007" is kept as "7", and "000" as an empty text, which
                // stands for zero and sorts below other numbers.
                if (rakam != 0 || !obek.rakamlar.empty()) obek.rakamlar.push_back(static_cast<char>('0' + rakam));
                if (i >= n) break;
                // Looks one character ahead without moving i, so the character that ends the run
                // is left for the outer loop.
                int32_t sonraki = i;
                UChar32 d;
                U16_NEXT(p, sonraki, n, d);
                if (u_charType(d) != U_DECIMAL_DIGIT_NUMBER) break;
                c = d;
                i = sonraki;
            }
            anahtar.push_back(std::move(obek));
            continue;
        }
        const int s = sira(static_cast<char32_t>(c));
        Obek obek;
        if (s >= 0) {
            obek.tur = 2;
            obek.kod = static_cast<char32_t>(s);
        } else {
            obek.kod = static_cast<char32_t>(c);
        }
        anahtar.push_back(std::move(obek));
    }
    return anahtar;
}

// Least-recently-used memo of sort keys, shared by every thread.
class AnahtarBellegi {
public:
    static constexpr std::size_t KAPASITE = 65536;

    std::optional<SiraAnahtari> bul(const QString& metin) {
        // Even a lookup needs the lock, since it reorders the list.
        std::lock_guard kilit(kilit_);
        const auto it = dizin_.find(metin);
        if (it == dizin_.end()) return std::nullopt;
        // splice relinks the node and keeps iterators valid, so the index needs no update.
        sira_.splice(sira_.begin(), sira_, it->second);
        return it->second->second;
    }

    void ekle(const QString& metin, const SiraAnahtari& anahtar) {
        std::lock_guard kilit(kilit_);
        // Two threads may miss the same text and both compute its key; the second one to arrive
        // only marks the entry as used.
        if (const auto it = dizin_.find(metin); it != dizin_.end()) {
            sira_.splice(sira_.begin(), sira_, it->second);
            return;
        }
        sira_.emplace_front(metin, anahtar);
        dizin_.emplace(metin, sira_.begin());
        if (dizin_.size() > KAPASITE) {
            // The index entry goes first, because its key is read from the list node that the next
            // line destroys.
            dizin_.erase(sira_.back().first);
            sira_.pop_back();
        }
    }

private:
    using Kayit = std::pair<QString, SiraAnahtari>;
    std::mutex kilit_;
    std::list<Kayit> sira_;  // most recently used first
    std::unordered_map<QString, std::list<Kayit>::iterator> dizin_;
};

AnahtarBellegi& bellek() {
    static AnahtarBellegi b;
    return b;
}

}  // namespace

// Kinds decide first: other characters, then numbers, then letters. Without leading zeros a longer
// number is the larger one, so 9 < 10 by length, and only equal lengths are compared digit by
// digit.
std::strong_ordering operator<=>(const Obek& a, const Obek& b) {
    if (a.tur != b.tur) return a.tur <=> b.tur;
    if (a.tur != 1) return a.kod <=> b.kod;
    if (a.rakamlar.size() != b.rakamlar.size()) return a.rakamlar.size() <=> b.rakamlar.size();
    const int f = a.rakamlar.compare(b.rakamlar);
    return f < 0 ? std::strong_ordering::less : f > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

// "ISI İŞ" gives "ısı iş". Both replacements must precede the general mapping, which would make İ
// an i with a combining dot.
QString kucuk(const QString& metin) {
    QString s = metin;
    s.replace(BUYUK_I, NOKTASIZ_I).replace(NOKTALI_BUYUK_I, u'i');
    return varsayilan_kucuk(s);
}

QString katla(const QString& metin) {
    if (metin.isEmpty()) return {};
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
        if (bosluk_mu(static_cast<char32_t>(c))) continue;
        if (c == BUYUK_I || c == NOKTALI_BUYUK_I || c == NOKTASIZ_I) {
            s.append(u'i');
        } else {
            s.append(QStringView(n).mid(bas, i - bas));
        }
    }
    return varsayilan_kucuk(s);
}

QString katla(const std::optional<QString>& metin) { return metin ? katla(*metin) : QString(); }

// Unlike `katla` it keeps the spaces: "IŞIK 3" gives "işik 3". The dotless i is replaced last
// because `kucuk` itself produces it from I.
QString arama(const QString& metin) {
    if (metin.isEmpty()) return {};
    return kucuk(nfc(metin)).replace(NOKTASIZ_I, u'i');
}

QString arama(const std::optional<QString>& metin) { return metin ? arama(*metin) : QString(); }

SiraAnahtari tr_anahtar(const QString& metin) {
    // `bul` hands out a copy, so moving from it leaves the stored key intact.
    if (auto bilinen = bellek().bul(metin)) return std::move(*bilinen);
    SiraAnahtari anahtar = anahtar_hesapla(metin);
    bellek().ekle(metin, anahtar);
    return anahtar;
}

}  // namespace zm::metin
