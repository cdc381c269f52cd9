#include "platform/data/storage/connection_text.h"

#include "platform/data/storage/db_error.h"

#include <QSet>

namespace plat::data {

namespace {

const QString kProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");

[[noreturn]] void bad(const QString& why)
{
    throw DbError(ErrorKind::BadConnectionText, why);
}

// One rule for blanks, shared by the quoting and the parser: every Unicode
// blank (the ones QString::trimmed() removes), so that no value loses a blank
// at its ends on the way through a text.
bool isBlank(QChar c) { return c.isSpace(); }

} // namespace

QString quoteConnectionValue(const QString& value)
{
    // A plain value is read up to the next ";" with the blanks at its ends
    // dropped, and a leading "=" would be read as part of "==": quote those.
    const bool needs = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
                       || (!value.isEmpty()
                           && (isBlank(value.front()) || isBlank(value.back()) || value.front() == u'='));
    if (!needs)
        return value;
    QString out = QStringLiteral("\"");
    for (QChar c : value) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

QString connectionText(const QString& file, const QString& password)
{
    return QStringLiteral("Provider=") + kProvider + QStringLiteral(";Data Source=") + quoteConnectionValue(file)
           + QStringLiteral(";Jet OLEDB:Database Password=") + quoteConnectionValue(password) + u';';
}

ConnectionInfo parseConnectionText(const QString& text)
{
    ConnectionInfo info;
    QSet<QString> seen;
    bool haveSource = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (isBlank(text[i]) || text[i] == u';'))
            ++i;
        if (i >= n)
            break;
        // Keyword: up to the first single "="; "==" stands for a literal "=".
        QString key;
        bool gotEquals = false;
        while (i < n) {
            if (text[i] == u'=') {
                if (i + 1 < n && text[i + 1] == u'=') {
                    key += u'=';
                    i += 2;
                    continue;
                }
                ++i;
                gotEquals = true;
                break;
            }
            if (text[i] == u';')
                break;
            key += text[i++];
        }
        if (!gotEquals)
            bad(QStringLiteral("an attribute without a value"));
        key = key.trimmed().toLower();
        // Value: quoted with " or ', or plain up to the next ";".
        while (i < n && isBlank(text[i]))
            ++i;
        QString value;
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar q = text[i++];
            bool closed = false;
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                bad(QStringLiteral("a quoted value is not closed"));
            while (i < n && isBlank(text[i]))
                ++i;
            if (i < n && text[i] != u';')
                bad(QStringLiteral("text after a quoted value"));
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u';')
                ++i;
            qsizetype end = i;
            while (end > start && isBlank(text[end - 1]))
                --end;
            value = text.mid(start, end - start);
        }
        // Texts and passwords never go into a message: a broken text may hold a secret.
        const QString norm = key.simplified();
        if (seen.contains(norm))
            bad(QStringLiteral("an attribute is given twice"));
        seen.insert(norm);
        if (norm == u"provider") {
            if (value.compare(kProvider, Qt::CaseInsensitive) != 0)
                bad(QStringLiteral("unknown provider"));
        } else if (norm == u"data source") {
            info.file = value;
            haveSource = true;
        } else if (norm == u"jet oledb:database password") {
            info.password = value;
        } else {
            bad(QStringLiteral("an unknown attribute"));
        }
    }
    if (!haveSource || info.file.isEmpty())
        bad(QStringLiteral("no Data Source"));
    return info;
}

} // namespace plat::data
