#pragma once
// The text forms that Python gives values, for messages and files shared with the sibling programs,
// which print them that way: floats ("12.0", "1e+16"), True/False/None and quoted texts.

#include <QString>

namespace zm::pymetin {

// str.isspace for one character (includes U+001C–U+001F and U+0085, unlike QChar::isSpace).
bool bosluk_mu(char32_t c) noexcept;

// repr of a float: the shortest text that reads back to the same value ("12.0", "0.1", "1e+16",
// "1e-05", "inf", "-inf", "nan").
QString kesirli(double x);

QString dogruluk(bool deger);  // "True" / "False"
QString yok();                 // "None"

// repr of a str: 'abc', or "it's" when the text holds ' but no ", with Python's escapes.
QString tirnakli(const QString& metin);

}  // namespace zm::pymetin
