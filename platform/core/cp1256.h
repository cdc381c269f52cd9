#pragma once
// Windows-1256, the single-byte Arabic code page: our own table of all 256
// codes. Stored password values of the scrambled form and the contact export use it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace plat {

// The code (0..255) of one Unicode character, or -1 when the page has none.
int cp1256Code(char32_t u);
// One byte per character; a character outside the page becomes '?'.
QByteArray toCp1256(QStringView text);
// Every byte has a character.
QString fromCp1256(QByteArrayView bytes);

} // namespace plat
