#include "platform/core/persian_text.h"

namespace plat {

QString asciiDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = asciiDigit(c);
    return out;
}

QString cp1256Spelling(const QString& text, IndicDigits indic)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == 0x06CC)
            c = QChar(0x064A);
        else if (indic == IndicDigits::ToAscii || !(u >= 0x0660 && u <= 0x0669))
            c = asciiDigit(c);
    }
    return out;
}

bool hasRightToLeftLetters(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

QString isolatedLeftToRight(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace plat
