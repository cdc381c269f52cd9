#include "platform/data/search/fold.h"

namespace plat::data {

namespace {

// Blank, dash, dot, slash and the parentheses: what people type between the
// digits of a phone number.
constexpr char16_t kPhoneSeparators[] = u" -./()";

} // namespace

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

bool foldKeeps(QChar c)
{
    const char16_t u = c.unicode();
    // What fold() changes or drops, and what it makes of them.
    return u != 0x064A && u != 0x0643 && u != 0x06CC && u != 0x06A9 && !(u >= 0x06F0 && u <= 0x06F9)
           && !(u >= 0x0660 && u <= 0x0669) && !(u >= u'0' && u <= u'9') && u != 0x200C;
}

bool isPhoneSeparator(char32_t c)
{
    for (const char16_t s : kPhoneSeparators)
        if (s != 0 && c == s)
            return true;
    return false;
}

QString foldPhone(const QString& text)
{
    QString out = fold(text);
    out.removeIf([](QChar c) { return isPhoneSeparator(c.unicode()); });
    return out;
}

QString withoutPhoneSeparatorsSql(const QString& expression)
{
    QString sql = expression;
    for (const char16_t s : kPhoneSeparators)
        if (s != 0)
            sql = QStringLiteral("replace(%1, '%2', '')").arg(sql, QString(QChar(s)));
    return sql;
}

} // namespace plat::data
