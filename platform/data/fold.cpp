/*
 * Applies the search folding to UTF-16 text: Arabic yeh and kaf become Persian yeh and keheh, both
 * digit sets become ASCII, and ZWNJ is dropped, as database.cpp's fold() does.
 */
#include "platform/data/fold.h"

namespace plat::data {

QString fold(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x064A)
            out += QChar(0x06CC);
        else if (u == 0x0643)
            out += QChar(0x06A9);
        else if (u >= 0x06F0 && u <= 0x06F9)
            out += QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            out += QChar(u'0' + (u - 0x0660));
        else if (u == 0x200C)
            continue;
        else
            out += c;
    }
    return out;
}

} // namespace plat::data
