#include "platform/data/search/fold.h"

namespace plat::data {

namespace {

// Blank, dash, dot, slash and the parentheses: what people type between the
// digits of a phone number.
constexpr char16_t kPhoneSeparators[] = u" -./()";

// What fold() changes: each run of `count` characters from `from` becomes the
// run from `to`, or, where `to` is 0, is dropped.
struct FoldRun {
    char16_t from, to, count;
};
constexpr FoldRun kFoldRuns[] = {
    {0x064A, 0x06CC, 1}, // Arabic yeh -> Persian yeh
    {0x0643, 0x06A9, 1}, // Arabic kaf -> keheh
    {0x06F0, u'0', 10},  // Persian digits
    {0x0660, u'0', 10},  // Arabic-Indic digits
    {0x200C, 0, 1},      // zero-width non-joiner
};

bool within(char16_t u, char16_t from, char16_t count)
{
    return unsigned(u - from) < count;
}

} // namespace

QString fold(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        bool folded = false;
        for (const FoldRun& r : kFoldRuns) {
            if (within(u, r.from, r.count)) {
                if (r.to)
                    out += QChar(char16_t(r.to + (u - r.from)));
                folded = true;
                break;
            }
        }
        if (!folded)
            out += c;
    }
    return out;
}

QString unfoldings(QChar c)
{
    QString out(c);
    const char16_t u = c.unicode();
    for (const FoldRun& r : kFoldRuns) {
        if (within(u, r.from, r.count))
            return {}; // fold() makes nothing of it: no folding holds it
        if (r.to && within(u, r.to, r.count))
            out += QChar(char16_t(r.from + (u - r.to)));
    }
    return out;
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
