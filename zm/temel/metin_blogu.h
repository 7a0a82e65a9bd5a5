#pragma once
// Texts laid one after another in shared blocks: a reader that makes a million small texts pays
// one allocation per block instead of one per text, and its texts lie together in memory. Each
// text holds a reference to its block (BLOK units, or one longer text), which lives while any of
// its texts does; changing a text gives it its own copy, as with any shared QString. That copy
// keeps the text's place in its block as room before it (Qt's detaching does so): a new text is
// made with a fresh text on the left ("\"" + text, a join), never by appending to one of these.

#include <QString>
#include <QStringView>
#include <functional>
#include <string_view>

namespace zm::metin {

class MetinBloklari {
public:
    static constexpr qsizetype BLOK = qsizetype{1} << 17;  // UTF-16 units

    // `blok_ver`, when given, supplies the blocks of BLOK units.
    explicit MetinBloklari(std::function<QString()> blok_ver = {}) : blok_ver_(std::move(blok_ver)) {}

    // Room for at most `en_cok` units, to be written from the returned place on and closed by
    // `bitir` before the next call.
    char16_t* yer(qsizetype en_cok);
    // The text written from the room's start to `son`.
    QString bitir(char16_t* son);
    // `metin` laid in a block; an empty text is the null text, which takes no room.
    QString kopya(QStringView metin);

private:
    std::function<QString()> blok_ver_;
    QString blok_;             // the block being filled
    char16_t* bas_ = nullptr;  // the open room's start
    char16_t* bos_ = nullptr;  // the block's first unused unit
    qsizetype kalan_ = 0;
};

// Well-formed UTF-8 written as UTF-16 from `hedef` on (never more units than bytes); false at the
// first byte that is not well-formed, `hedef` then past what was written. Qt's decoder would take
// a large share of reading: most texts are ASCII with a few Turkish letters.
bool utf16_yaz(std::string_view utf8, char16_t*& hedef);

}  // namespace zm::metin
