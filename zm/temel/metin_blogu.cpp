/*
 * Packs texts into shared blocks and decodes UTF-8 into UTF-16. A writer asks yer for room, fills
 * it, then passes the end of what it wrote to bitir, which returns a QString pointing into the
 * block and moves the free place past it. kopya does these steps for a ready text, and utf16_yaz
 * can fill such a room.
 */
#include "zm/temel/metin_blogu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zm::metin {

char16_t* MetinBloklari::yer(qsizetype en_cok) {
    // One unit more ends the text with a NUL, as every QString is ended.
    const qsizetype gereken = en_cok + 1;
    // The units left in a block that is too short stay unused; the texts already made keep that
    // block alive through their own references.
    if (gereken > kalan_) {
        blok_ = gereken <= BLOK && blok_ver_ ? blok_ver_() : QString(std::max(BLOK, gereken), Qt::Uninitialized);
        // Taken once per block: after the first text the block is shared, and calling data() again
        // would detach blok_ into a copy.
        bos_ = reinterpret_cast<char16_t*>(blok_.data());
        kalan_ = blok_.size();
    }
    bas_ = bos_;
    return bas_;
}

QString MetinBloklari::bitir(char16_t* son) {
    *son = u'\0';
    bos_ = son + 1;
    // The NUL counts as used, so a 3-unit text takes 4 units; room asked for but not written stays
    // free for the next text.
    kalan_ -= bos_ - bas_;
    auto* const blok = blok_.data_ptr().d_ptr();
    // The DataPointer below takes over a reference without adding one, so the count is raised here
    // for the new text while blok_ keeps its own.
    blok->ref();
    return QString(QString::DataPointer(blok, bas_, son - bas_));
}

QString MetinBloklari::kopya(QStringView metin) {
    if (metin.isEmpty()) return {};
    char16_t* const bas = yer(metin.size());
    std::copy(metin.utf16(), metin.utf16() + metin.size(), bas);
    return bitir(bas + metin.size());
}

namespace {

bool devam_bayti(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

bool utf16_yaz(std::string_view m, char16_t*& hedef) {
    const auto* p = reinterpret_cast<const unsigned char*>(m.data());
    const auto* const son = p + m.size();
    while (p < son) {
        if (son - p >= 8) {
            std::uint64_t sekiz;
            std::memcpy(&sekiz, p, 8);
            // A set top bit marks a non-ASCII byte; one among the eight sends them to the
            // character-by-character path.
            if ((sekiz & 0x8080808080808080u) == 0) {
                for (int k = 0; k < 8; ++k) hedef[k] = p[k];
                hedef += 8;
                p += 8;
                continue;
            }
        }
        // The lead byte decides the length: 0xC4 0x9F gives (4 << 6) | 0x1F = 0x11F, the letter ğ.
        // 0xC0 and 0xC1 are refused, since they could only spell ASCII in two bytes.
        const unsigned c = *p;
        if (c < 0x80) {
            *hedef++ = static_cast<char16_t>(c);
            ++p;
        } else if (c >= 0xC2 && c < 0xE0 && son - p >= 2 && devam_bayti(p[1])) {
            *hedef++ = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c < 0xF0 && son - p >= 3 && devam_bayti(p[1]) && devam_bayti(p[2])) {
            const unsigned u = ((c & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            // Refuses a value that fits in two bytes, and the surrogates, which UTF-8 must not
            // encode.
            if (u < 0x800 || (u >= 0xD800 && u < 0xE000)) return false;
            *hedef++ = static_cast<char16_t>(u);
            p += 3;
        } else if (c >= 0xF0 && c < 0xF5 && son - p >= 4 && devam_bayti(p[1]) && devam_bayti(p[2]) && devam_bayti(p[3])) {
            const unsigned u = ((c & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (u < 0x10000 || u > 0x10FFFF) return false;
            *hedef++ = static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            *hedef++ = static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace zm::metin
