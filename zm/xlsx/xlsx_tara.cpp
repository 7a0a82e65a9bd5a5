// The streaming XML scanner of sheets and shared strings, and the spreadsheet text escape.

#include "zm/temel/hata.h"
#include "zm/xlsx/xlsx_ic.h"

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace zm::xlsx::ic {
namespace {

// The read buffer starts at this size and doubles only when one unread piece fills it: eight
// doublings take 256 KiB to the 64 MiB limit, where doldur gives up.
constexpr size_t ILK_TAMPON = size_t{256} << 10;
// One tag or one text longer than this is no spreadsheet's: a cell holds at most 32,767 characters.
constexpr size_t EN_UZUN_PARCA = size_t{64} << 20;
// Counts open elements, the root included. tek_cocuk honours the same limit, so its short cut
// accepts no nesting that ilerle would refuse.
constexpr size_t EN_DERIN = 256;
// The names of all open elements together: a file with deep nesting of long names would otherwise
// make the reader hold depth × tag length.
constexpr size_t EN_UZUN_ADLAR = size_t{1} << 16;

// Bytes that end the plain run inside a start tag.
constexpr auto ETIKET_OZEL = [] {
    std::array<bool, 256> t{};
    t['"'] = t['\''] = t['>'] = t['<'] = true;
    return t;
}();

// The four white space characters of XML, and no others: a locale-aware test would also split
// names at bytes XML does not treat as space.
bool bosluk(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the bytes at `a` begin with `b`. Names are a few bytes: compared in place, as a library
// call for each of the several a cell needs would cost more than the comparing.
bool basi(const char* a, std::string_view b) {
    // Nothing here checks the length of `a`: the caller must already know that b.size() bytes can
    // be read there.
    for (const char c : b)
        if (*a++ != c) return false;
    return true;
}

// Names are a few bytes: a plain loop beats a library search.
std::string_view yerel(std::string_view ad) {
    // Cuts at the first colon, so "x:row" gives "row" and a name without a prefix comes back
    // whole.
    for (size_t i = 0; i < ad.size(); ++i)
        if (ad[i] == ':') return ad.substr(i + 1);
    return ad;
}

// Whether XML 1.0 can hold the character.
bool xml_karakteri(char32_t c) {
    // Leaves out the surrogates, U+FFFE, U+FFFF and the control characters other than tab, LF and
    // CR. A numeric reference to one of these is refused in metni_coz.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

int onaltilik(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of an escape "_xHHHH_" at the start of `m`, or -1.
int kacis(std::string_view m) {
    // The length test comes first, so the fixed positions below can be read. "_x000D_" gives 13;
    // the four digits keep the result within 0 to 0xFFFF, which leaves -1 free to mean "no
    // escape".
    if (m.size() < 7 || m[0] != '_' || m[1] != 'x' || m[6] != '_') return -1;
    int deger = 0;
    for (size_t i = 2; i < 6; ++i) {
        const int h = onaltilik(m[i]);
        if (h < 0) return -1;
        deger = deger * 16 + h;
    }
    return deger;
}

}  // namespace

Tarayici::Tarayici(Kaynak kaynak, QString uye)
    : kaynak_(std::move(kaynak)), uye_(std::move(uye)), tampon_(ILK_TAMPON) {}

// Does not return: callers carry on after it as if the condition they tested cannot hold.
void Tarayici::bozuk(const QString& neden) const { throw XlsxHatasi(u"%1 bölümü bozuk XML (%2)"_s.arg(uye_, neden)); }

// Keeps the unread bytes and adds what the source gives; false when nothing more comes.
bool Tarayici::doldur() {
    if (kaynak_bitti_) return false;
    // Moving the unread bytes to the front changes every position, and the resize below may move
    // the whole buffer. Callers therefore keep offsets relative to konum_ across this call, and
    // views into the buffer (metin_, ad_, nitelikler_) do not outlive it.
    if (konum_ > 0) {
        std::memmove(tampon_.data(), tampon_.data() + konum_, son_ - konum_);
        son_ -= konum_;
        konum_ = 0;
    }
    // Reached full only when the unread bytes alone fill the buffer, that is, inside one long tag
    // or text.
    if (son_ == tampon_.size()) {
        if (tampon_.size() >= EN_UZUN_PARCA) bozuk(u"bir öğe ya da metin çok uzun"_s);
        tampon_.resize(tampon_.size() * 2);
    }
    const qsizetype n = kaynak_(tampon_.data() + son_, static_cast<qsizetype>(tampon_.size() - son_));
    if (n <= 0) {
        kaynak_bitti_ = true;
        return false;
    }
    son_ += static_cast<size_t>(n);
    return true;
}

// The bytes from `bas` to the first `bitis` after it (read in as needed); konum_ moves past it.
std::string_view Tarayici::etiket_sonu(size_t bas, std::string_view bitis) {
    // `aranan` is where the search goes on, `bas` where the result starts. They differ once a
    // refill was needed, so bytes already searched are not searched again.
    size_t aranan = bas;
    for (;;) {
        const std::string_view x(tampon_.data() + konum_, son_ - konum_);
        const size_t i = x.find(bitis, aranan - konum_);
        if (i != std::string_view::npos) {
            const std::string_view sonuc = x.substr(bas - konum_, i - (bas - konum_));
            konum_ += i + bitis.size();
            return sonuc;
        }
        const size_t goreli_bas = bas - konum_;
        // A terminator may be split between two reads. With 10 unread bytes and "-->", the search
        // resumes at offset 8, so a "--" at the very end still joins a ">" that comes next. The
        // larger of this and `goreli_bas` is taken below, so the search never slips back into the
        // opening marker.
        const size_t goreli_aranan = x.size() >= bitis.size() ? x.size() - bitis.size() + 1 : 0;
        if (!doldur()) bozuk(u"dosya yarıda bitiyor"_s);
        bas = konum_ + goreli_bas;
        aranan = konum_ + std::max(goreli_aranan, goreli_bas);
    }
}

// Gives one event per call. The views it leaves in ad_, metin_ and nitelikler_ point into the
// buffer, so the caller must use or copy them before the next call, which may refill it.
Tarayici::Olay Tarayici::ilerle() {
    // A self-closing tag was reported as `bas` by the last call; its `son` is made here without
    // reading anything. ad_ still holds its name.
    if (kapanacak_) {
        kapanacak_ = false;
        kapat();
        return Olay::son;
    }
    for (;;) {
        if (konum_ == son_ && !doldur()) {
            if (!yigin_.empty()) bozuk(u"dosya yarıda bitiyor"_s);
            return Olay::bitti;
        }
        if (tampon_[konum_] != '<') {
            // Text runs to the next tag; it is handed over whole.
            size_t aranan = konum_;
            const char* lt = nullptr;
            for (;;) {
                lt = static_cast<const char*>(std::memchr(tampon_.data() + aranan, '<', son_ - aranan));
                if (lt) break;
                // The bytes searched so far hold no "<", so after a refill the search starts
                // behind them. A long text is thus scanned once, not once per read.
                const size_t aranmis = son_ - konum_;
                if (!doldur()) break;
                aranan = konum_ + aranmis;
            }
            const size_t metin_sonu = lt ? static_cast<size_t>(lt - tampon_.data()) : son_;
            metin_ = std::string_view(tampon_.data() + konum_, metin_sonu - konum_);
            konum_ = metin_sonu;
            if (yigin_.empty()) continue;  // white space around the root
            cdata_ = false;
            return Olay::metin;
        }
        // A tag: "<" and at least a few bytes after it are needed to tell which.
        while (son_ - konum_ < 9 && doldur()) {
        }
        // The loop above gathers nine bytes when the source has them, the length of "<![CDATA[",
        // the longest opening tested below. Near the end of the input there may be fewer, hence
        // the size check for the second byte.
        const std::string_view bas(tampon_.data() + konum_, son_ - konum_);
        const char ikinci = bas.size() > 1 ? bas[1] : 0;
        if (ikinci == '?') {
            etiket_sonu(konum_, "?>");
            continue;
        }
        if (ikinci == '!') {
            if (bas.starts_with("<!--")) {
                etiket_sonu(konum_ + 4, "-->");
                continue;
            }
            if (bas.starts_with("<![CDATA[")) {
                metin_ = etiket_sonu(konum_ + 9, "]]>");
                if (yigin_.empty()) bozuk(u"kök öğenin dışında CDATA"_s);
                cdata_ = true;
                return Olay::metin;
            }
            // No entity of an outside file is ever expanded.
            throw XlsxHatasi(u"%1 bölümünde DOCTYPE var; okunmaz"_s.arg(uye_));
        }
        if (ikinci == '/') {
            std::string_view ad = etiket_sonu(konum_ + 2, ">");
            while (!ad.empty() && bosluk(ad.back())) ad.remove_suffix(1);
            // The innermost name is the tail of adlar_ from yigin_.back() on. Full names are
            // compared, prefix included, so "x:row" is not closed by "row"; only ad_ loses the
            // prefix.
            if (yigin_.empty() || adlar_.size() - yigin_.back() != ad.size() || !basi(adlar_.data() + yigin_.back(), ad))
                bozuk(u"kapanış etiketi eşleşmiyor"_s);
            kapat();
            ad_ = yerel(ad);
            return Olay::son;
        }
        // A start tag: its end is the first ">" outside quotes.
        size_t i = konum_ + 1;
        for (;;) {
            while (i < son_ && !ETIKET_OZEL[static_cast<unsigned char>(tampon_[i])]) ++i;
            if (i == son_) {
                // The refill moves the bytes, so `i` is kept as a distance from konum_ and rebuilt
                // afterwards.
                const size_t goreli = i - konum_;
                if (!doldur()) bozuk(u"dosya yarıda bitiyor"_s);
                i = konum_ + goreli;
                continue;
            }
            // What stopped the run is a quote, ">" or "<". A ">" inside quotes does not end the
            // tag, which is why quoted values are walked separately.
            const char c = tampon_[i];
            if (c == '>') break;
            if (c == '<') bozuk(u"etiket içinde \"<\""_s);
            // A quoted value runs to the same quote, whatever it holds.
            for (++i;; ++i) {
                if (i == son_) {
                    const size_t goreli = i - konum_;
                    if (!doldur()) bozuk(u"dosya yarıda bitiyor"_s);
                    i = konum_ + goreli;
                }
                if (tampon_[i] == c) break;
            }
            ++i;
        }
        // Without its "<" and ">". For <c r="A1"/> this is `c r="A1"/`: the slash is taken off and
        // sets `tek`, the name is "c", and ` r="A1"` goes to nitelikler_ unparsed, to be searched
        // only if asked for.
        std::string_view etiket(tampon_.data() + konum_ + 1, i - konum_ - 1);
        konum_ = i + 1;
        const bool tek = !etiket.empty() && etiket.back() == '/';
        if (tek) etiket.remove_suffix(1);
        size_t ad_sonu = 0;
        while (ad_sonu < etiket.size() && !bosluk(etiket[ad_sonu])) ++ad_sonu;
        const std::string_view tam_ad = etiket.substr(0, ad_sonu);
        if (tam_ad.empty() || tam_ad.front() == '=' || tam_ad.front() == '"' || tam_ad.front() == '\'' ||
            tam_ad.front() == '&')
            bozuk(u"geçersiz öğe adı"_s);
        if (yigin_.size() >= EN_DERIN) bozuk(u"öğeler çok derin iç içe"_s);
        if (adlar_.size() + tam_ad.size() > EN_UZUN_ADLAR) bozuk(u"öğe adları çok uzun"_s);
        // Each entry is the offset at which a name starts in adlar_. With "worksheet" and then
        // "sheetData" open, the entries are 0 and 9 and adlar_ holds 18 bytes, so the inner name
        // is its last 9.
        yigin_.push_back(static_cast<std::uint32_t>(adlar_.size()));
        adlar_.append(tam_ad);
        ad_ = yerel(tam_ad);
        nitelikler_ = etiket.substr(ad_sonu);
        kapanacak_ = tek;
        return Olay::bas;
    }
}

// Fills degerler[k] with the value of adlar[k] in one pass over the tag; `degerler` must be at
// least as long as `adlar`. A missing attribute leaves a view with null data, while one present
// but empty has a non-null pointer. Values are raw: entities are not decoded.
void Tarayici::nitelikler(std::span<const std::string_view> adlar, std::span<std::string_view> degerler) const {
    for (auto& d : degerler) d = {};
    const char* p = nitelikler_.data();
    const char* const son = p + nitelikler_.size();
    while (p < son) {
        while (p < son && bosluk(*p)) ++p;
        const char* ad_basi = p;
        const char* yerel_basi = p;  // after the first colon, the prefix's
        while (p < son && *p != '=' && !bosluk(*p)) {
            if (*p == ':' && yerel_basi == ad_basi) yerel_basi = p + 1;
            ++p;
        }
        const char* ad_sonu = p;
        while (p < son && (bosluk(*p) || *p == '=')) ++p;
        // A name without a quoted value ends the scan; what was found before it stays.
        if (p >= son || (*p != '"' && *p != '\'')) return;
        const char tirnak = *p++;
        const char* deger_basi = p;
        while (p < son && *p != tirnak) ++p;
        const auto uzunluk = static_cast<size_t>(ad_sonu - yerel_basi);
        for (size_t k = 0; k < adlar.size(); ++k) {
            const std::string_view aranan = adlar[k];
            // Only the local name is compared, so "id" finds r:id. A slot already filled is
            // skipped: the first match wins.
            if (uzunluk != aranan.size() || degerler[k].data() != nullptr || !basi(yerel_basi, aranan)) continue;
            // A namespace declaration such as xmlns:r has the local name "r" and would otherwise
            // be taken for the attribute r.
            if (std::string_view(ad_basi, static_cast<size_t>(ad_sonu - ad_basi)).starts_with("xmlns:")) continue;
            degerler[k] = std::string_view(deger_basi, static_cast<size_t>(p - deger_basi));
        }
        ++p;
    }
}

// The one-name form of nitelikler: both spans cover a single local variable, and null data again
// means the attribute is absent.
std::string_view Tarayici::nitelik(std::string_view aranan) const {
    std::string_view deger;
    nitelikler({&aranan, 1}, {&deger, 1});
    return deger;
}

// Character data of a CDATA section is appended byte for byte; other text goes through metni_coz,
// which resolves entities and line ends.
void Tarayici::metni_ekle(std::string& hedef) const {
    if (cdata_)
        hedef.append(metin_);
    else
        metni_coz(metin_, hedef);
}

// Appends to `hedef` without clearing it, so the several texts of one element can be gathered.
// When it throws, what was decoded before the bad reference has already been appended.
void Tarayici::metni_coz(std::string_view m, std::string& hedef) const {
    size_t i = 0;
    while (i < m.size()) {
        size_t j = i;
        while (j < m.size() && m[j] != '&' && m[j] != '\r') ++j;
        hedef.append(m.substr(i, j - i));
        if (j == m.size()) break;
        if (m[j] == '\r') {  // CR LF and a lone CR become LF
            hedef += '\n';
            i = j + 1 < m.size() && m[j + 1] == '\n' ? j + 2 : j + 1;
            continue;
        }
        const size_t noktali = m.find(';', j);
        // The longest plain reference, "&#x10FFFF;", has its ";" 9 bytes after the "&"; the limit
        // of 12 leaves room for a few leading zeros.
        if (noktali == std::string_view::npos || noktali - j > 12) bozuk(u"\"&\" bir varlık başlatmıyor"_s);
        const std::string_view varlik = m.substr(j + 1, noktali - j - 1);
        if (varlik == "amp")
            hedef += '&';
        else if (varlik == "lt")
            hedef += '<';
        else if (varlik == "gt")
            hedef += '>';
        else if (varlik == "quot")
            hedef += '"';
        else if (varlik == "apos")
            hedef += '\'';
        else if (varlik.size() > 1 && varlik[0] == '#') {
            // Only a small "x" marks hexadecimal; "&#X41;" falls to the decimal branch, where "X"
            // is not a digit and is refused.
            const bool hex = varlik[1] == 'x';
            char32_t c = 0;
            const std::string_view rakamlar = varlik.substr(hex ? 2 : 1);
            if (rakamlar.empty()) bozuk(u"geçersiz karakter başvurusu"_s);
            for (const char r : rakamlar) {
                const int d = hex ? onaltilik(r) : (r >= '0' && r <= '9' ? r - '0' : -1);
                // `c` is tested before it is multiplied, so it is at most 0x10FFFF then and the
                // product fits 32 bits. "&#x41;" goes 4, then 4 * 16 + 1 = 65, "A".
                if (d < 0 || c > 0x10FFFF) bozuk(u"geçersiz karakter başvurusu"_s);
                c = c * (hex ? 16 : 10) + static_cast<char32_t>(d);
            }
            if (!xml_karakteri(c)) bozuk(u"geçersiz karakter başvurusu"_s);
            utf8_ekle(c, hedef);
        } else {
            bozuk(u"tanımsız varlık"_s);
        }
        i = noktali + 1;
    }
}

// A short cut past ilerle for an element whose whole content is one child `a`, or `a` holding one
// child `b`. After <c r="A1">, the bytes <v>42</v></c> give "42" and close c too. It needs an open
// element, looks only at bytes already in the buffer, and on any other shape (attributes, a
// comment, a cut-off tag) returns nullopt with the scanner unchanged, so ilerle can take over. The
// text is raw, its entities not yet decoded.
std::optional<std::string_view> Tarayici::tek_cocuk(std::string_view a, std::string_view b) {
    if (kapanacak_ || yigin_.size() + 2 > EN_DERIN) return std::nullopt;
    const std::string_view x(tampon_.data() + konum_, son_ - konum_);
    size_t i = 0;
    const auto ac = [&](std::string_view ad) {
        // The size test covers "<", the name and ">", so the reads after it stay inside the
        // buffer.
        if (x.size() - i < ad.size() + 2 || x[i] != '<' || !basi(x.data() + i + 1, ad) || x[i + 1 + ad.size()] != '>')
            return false;
        i += ad.size() + 2;
        return true;
    };
    const auto kapa = [&](std::string_view ad) {
        if (x.size() - i < ad.size() + 3 || x[i] != '<' || x[i + 1] != '/' || !basi(x.data() + i + 2, ad) ||
            x[i + 2 + ad.size()] != '>')
            return false;
        i += ad.size() + 3;
        return true;
    };
    if (!ac(a) || (!b.empty() && !ac(b))) return std::nullopt;
    const size_t metin_basi = i;
    const void* lt = std::memchr(x.data() + i, '<', x.size() - i);
    if (!lt) return std::nullopt;
    i = static_cast<size_t>(static_cast<const char*>(lt) - x.data());
    const std::string_view metin = x.substr(metin_basi, i - metin_basi);
    // After the text must come the end tags of `b` if given, of `a`, and of the open element under
    // its full name, with nothing between. Only `i` has moved until here, so giving up costs
    // nothing.
    if ((!b.empty() && !kapa(b)) || !kapa(a) || !kapa(std::string_view(adlar_).substr(yigin_.back())))
        return std::nullopt;
    konum_ += i;
    kapat();
    // No event names the element just closed, so no stale name is left behind.
    ad_ = {};
    return metin;
}

// Runs to the end of the element that is open on entry. With `hedef`, only text directly inside it
// is gathered; text of nested elements is passed over because it lies deeper.
void Tarayici::oge_sonuna(std::string* hedef) {
    const int derinlik_ = derinlik();
    for (;;) {
        const Olay olay = ilerle();
        if (olay == Olay::son && derinlik() < derinlik_) return;
        if (olay == Olay::metin && hedef && derinlik() == derinlik_) metni_ekle(*hedef);
        if (olay == Olay::bitti) bozuk(u"dosya yarıda bitiyor"_s);
    }
}

// Does not check `c`: surrogates must be kept out by the caller, as metni_coz does by refusing
// them and MetinHavuzu::metin by replacing them. U+20AC becomes E2 82 AC.
void utf8_ekle(char32_t c, std::string& hedef) {
    if (c < 0x80) {
        hedef += static_cast<char>(c);
    } else if (c < 0x800) {
        hedef += static_cast<char>(0xC0 | (c >> 6));
        hedef += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        hedef += static_cast<char>(0xE0 | (c >> 12));
        hedef += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        hedef += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        hedef += static_cast<char>(0xF0 | (c >> 18));
        hedef += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        hedef += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        hedef += static_cast<char>(0x80 | (c & 0x3F));
    }
}

QString MetinHavuzu::metin(std::string_view m) {
    // A cheap test first: text without "_x" can hold no escape and is decoded straight from `m`,
    // without the copy into kacissiz_.
    if (m.find("_x") != std::string_view::npos) {
        kacissiz_.clear();
        for (size_t i = 0; i < m.size();) {
            const int k = m[i] == '_' ? kacis(m.substr(i)) : -1;
            if (k < 0) {
                kacissiz_ += m[i++];
                continue;
            }
            // A surrogate pair comes as two escapes.
            char32_t c = static_cast<char32_t>(k);
            // Steps over the whole escape, so its result is not read again: "_x005F_x000D_" gives
            // "_" and then the plain "x000D_", that is, the literal text "_x000D_".
            i += 7;
            if (c >= 0xD800 && c < 0xDC00) {
                const int alt = kacis(m.substr(i));
                if (alt >= 0xDC00 && alt < 0xE000) {
                    // "_xD83D__xDE00_" gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Half a pair
                    // without its partner becomes U+FFFD instead.
                    c = 0x10000 + ((c - 0xD800) << 10) + static_cast<char32_t>(alt - 0xDC00);
                    i += 7;
                } else {
                    c = 0xFFFD;
                }
            } else if (c >= 0xDC00 && c < 0xE000) {
                c = 0xFFFD;
            }
            utf8_ekle(c, kacissiz_);
        }
        m = kacissiz_;
    }
    if (m.empty()) return QString::fromUtf8("", 0);
    // UTF-16 never needs more units than UTF-8 has bytes.
    char16_t* const bas = bloklar_.yer(static_cast<qsizetype>(m.size()));
    // `son` is where the written text ends, and bitir takes it to close the string. When utf16_yaz
    // fails, Qt decodes again from `bas`, over whatever was written.
    char16_t* son = bas;
    // A leading byte-order mark is dropped, as Qt does; Qt also decodes what is not well-formed,
    // with its replacement characters.
    if (m.starts_with("\xEF\xBB\xBF") || !metin::utf16_yaz(m, son))
        son = reinterpret_cast<char16_t*>(cozucu_.appendToBuffer(
            reinterpret_cast<QChar*>(bas), QByteArrayView(m.data(), static_cast<qsizetype>(m.size()))));
    return bloklar_.bitir(son);
}

namespace {

// Bytes metin_yaz looks at: markup, the escape's "_", control characters and the first byte of
// U+FFFE / U+FFFF.
constexpr auto YAZIM_OZEL = [] {
    std::array<bool, 256> t{};
    // Tab and LF pass as they are; CR and the other control characters stop the run to be escaped.
    for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = c != '\t' && c != '\n';
    t['&'] = t['<'] = t['>'] = t['_'] = t[0xEF] = true;
    return t;
}();

}  // namespace

// The inverse of MetinHavuzu::metin and metni_coz. With `varliklar` false the markup characters
// stay bare, but the "_xHHHH_" escapes are still made.
void metin_yaz(std::string_view m, std::string& xml, bool varliklar) {
    char tampon[8];
    const auto kacir = [&](unsigned c) {
        static constexpr char HEX[] = "0123456789ABCDEF";
        tampon[0] = '_';
        tampon[1] = 'x';
        // Shifts of 12, 8, 4 and 0 take the hex digits from the highest down: 0x0D gives
        // "_x000D_".
        for (int k = 0; k < 4; ++k) tampon[2 + k] = HEX[(c >> (12 - 4 * k)) & 0xF];
        tampon[6] = '_';
        xml.append(tampon, 7);
    };
    for (size_t i = 0; i < m.size(); ++i) {
        // Plain bytes go in runs.
        const size_t bas = i;
        while (i < m.size() && !YAZIM_OZEL[static_cast<unsigned char>(m[i])]) ++i;
        xml.append(m.data() + bas, i - bas);
        if (i == m.size()) break;
        const auto ch = static_cast<unsigned char>(m[i]);
        switch (ch) {
        case '&': xml += varliklar ? "&amp;" : "&"; break;
        case '<': xml += varliklar ? "&lt;" : "<"; break;
        case '>': xml += varliklar ? "&gt;" : ">"; break;
        case '\r': kacir(ch); break;  // a reader turns a bare CR into LF
        case '_':
            // Only the underscore is escaped: the literal "_x000D_" is written as "_x005F_x000D_".
            // An underscore that starts no escape stays as it is.
            if (kacis(m.substr(i)) >= 0)
                kacir('_');  // a literal "_xHHHH_" stays literal
            else
                xml += '_';
            break;
        default:
            if (ch < 0x20) {
                kacir(ch);
            } else if (ch == 0xEF && i + 2 < m.size() && static_cast<unsigned char>(m[i + 1]) == 0xBF &&
                       (static_cast<unsigned char>(m[i + 2]) == 0xBE || static_cast<unsigned char>(m[i + 2]) == 0xBF)) {
                kacir(static_cast<unsigned char>(m[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF);  // U+FFFE, U+FFFF
                // With the loop's own step this passes all three bytes of the character.
                i += 2;
            } else {
                // Reached by 0xEF leading any other character, such as U+FF01 (EF BC 81): its
                // remaining bytes are plain and follow with the next run.
                xml += static_cast<char>(ch);
            }
        }
    }
}

}  // namespace zm::xlsx::ic
