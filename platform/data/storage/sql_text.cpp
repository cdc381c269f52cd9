/*
 * Helpers for SQL text: names are quoted by doubling their double quotes, withoutLiterals() blanks
 * literals, quoted names and comments in place, and quoteLeftCalls() rewrites Left( calls while
 * copying each literal, quoted name and comment untouched. Both scanners walk the text once with
 * the same rules for where a literal or comment begins and ends.
 */
#include "platform/data/storage/sql_text.h"

#include "platform/data/storage/identifier.h"

namespace plat::data::detail {

QString quoteIdent(const QString& name)
{
    return quoteIdentifier(name);
}

QString quoteIdents(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << quoteIdentifier(name);
    return quoted.join(QStringLiteral(", "));
}

QString withoutLiterals(const QString& sql)
{
    QString out = sql;
    const qsizetype n = sql.size();
    auto blank = [&out](qsizetype from, qsizetype to) {
        // Stops at the text's end as well, since an unterminated literal or comment runs past the
        // last character.
        for (qsizetype k = from; k < to && k < out.size(); ++k)
            out[k] = u' ';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
            // The closing mark is blanked with it; a doubled quote such as 'it''s' reads as two
            // literals side by side and is blanked whole all the same.
            blank(start, i + 1);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            // The newline itself is kept, so line breaks stay where they were.
            blank(start, i);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            ++i;
            blank(start, i + 1);
        }
    }
    return out;
}

QString quoteLeftCalls(const QString& sql)
{
    // The engine reads LEFT as the join word, so a call Left(x, n) is spelled
    // "Left"(x, n); literals, quoted names and comments are left alone.
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    // $ counts as a word character, so left$ is one word and does not match.
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype start = i++;
            while (i < n && sql[i] != close)
                ++i;
            i = qMin(i + 1, n);
            out += QStringView(sql).mid(start, i - start);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype start = i;
            while (i < n && sql[i] != u'\n')
                ++i;
            out += QStringView(sql).mid(start, i - start);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype start = i;
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            i = qMin(i + 2, n);
            out += QStringView(sql).mid(start, i - start);
        } else if (isWord(c)) {
            const qsizetype start = i;
            while (i < n && isWord(sql[i]))
                ++i;
            // Only a whole word is matched: leftover( or x_left( is another word.
            const QStringView word = QStringView(sql).mid(start, i - start);
            qsizetype j = i;
            while (j < n && sql[j].isSpace())
                ++j;
            // Blanks may stand between the name and its bracket, so LEFT ( x, 2) matches too; a
            // name right after a dot is not changed.
            const bool call = word.compare(u"left", Qt::CaseInsensitive) == 0 && j < n && sql[j] == u'('
                              && (start == 0 || sql[start - 1] != u'.');
            if (call)
                out += u'"' + word.toString() + u'"';
            else
                out += word;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace plat::data::detail

namespace plat::data {

QString quoteIdentifier(const QString& name)
{
    QString out = QStringLiteral("\"");
    for (QChar c : name) {
        // A double quote inside the name is doubled: a"b becomes "a""b".
        if (c == u'"')
            out += u'"';
        out += c;
    }
    return out + u'"';
}

} // namespace plat::data
