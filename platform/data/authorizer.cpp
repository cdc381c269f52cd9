#include "platform/data/authorizer.h"

#include <sqlite3.h>

#include <QHash>

#include <atomic>

namespace plat::data {

namespace {

// Each with the statements that use it. Nothing else runs: a name not here is
// refused, whatever the engine offers under it.
const QStringList kAllowed = {
    // Left(x, n) and fold(x), this layer's own (database.cpp): the program's
    // statements and the searches.
    QStringLiteral("left"),
    QStringLiteral("fold"),
    // LIKE: the searches that scan; MATCH: the searches through the index.
    QStringLiteral("like"),
    QStringLiteral("match"),
    // replace: the phone searches that scan compare the digits apart from the
    // blanks, dashes, dots, slashes and parentheses typed among them.
    QStringLiteral("replace"),
    // trim: a group is matched by its whole name, outer blanks left out.
    QStringLiteral("trim"),
    // Aggregates: counts, the highest and lowest key, the index's version; and
    // the full-text tables' own statements, which keep their levels and
    // segments with count, max, min, total and coalesce.
    QStringLiteral("count"),
    QStringLiteral("max"),
    QStringLiteral("min"),
    QStringLiteral("total"),
    QStringLiteral("coalesce"),
    // The key of a row just written (the message store, the record sets).
    QStringLiteral("last_insert_rowid"),
    // The engine's own statement of ALTER TABLE ... ADD COLUMN (an older
    // file's added columns) writes the table's new SQL with substr.
    QStringLiteral("substr"),
    // The restore of a backup with the other page size copies it whole; the
    // engine's statements of that copy name each table with quote.
    QStringLiteral("sqlcipher_export"),
    QStringLiteral("quote"),
};

std::atomic<std::vector<OwnTrigger> (*)()> ownSource{nullptr};

const QHash<QString, QStringList>& ownTriggers()
{
    static const QHash<QString, QStringList> own = [] {
        QHash<QString, QStringList> out;
        if (auto* source = ownSource.load())
            for (const OwnTrigger& t : source())
                out.insert(t.name.toLower(), t.tables);
        return out;
    }();
    return own;
}

bool allowedFunction(const char* name)
{
    static const QHash<QByteArray, bool> allowed = [] {
        QHash<QByteArray, bool> out;
        for (const QString& f : kAllowed)
            out.insert(f.toUtf8(), true);
        return out;
    }();
    return name && allowed.contains(QByteArray(name).toLower());
}

// a1 and a2: the table and column of an access, the function's name in a2.
int authorize(void*, int action, const char* a1, const char* a2, const char*, const char* inside)
{
    if (inside) {
        // Code of the file: only the program's own triggers, and only what they do.
        const auto it = ownTriggers().constFind(QString::fromUtf8(inside).toLower());
        if (it == ownTriggers().constEnd())
            return SQLITE_DENY;
        // A SELECT of its own (INSERT ... SELECT) reads only through the reads checked here.
        if (action == SQLITE_SELECT)
            return SQLITE_OK;
        const bool access = action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_DELETE;
        return access && a1 && it->contains(QString::fromUtf8(a1), Qt::CaseInsensitive) ? SQLITE_OK : SQLITE_DENY;
    }
    if (action == SQLITE_FUNCTION)
        return allowedFunction(a2) ? SQLITE_OK : SQLITE_DENY;
    return SQLITE_OK;
}

} // namespace

const QStringList& allowedFunctions()
{
    return kAllowed;
}

void setOwnTriggers(std::vector<OwnTrigger> (*source)())
{
    ownSource.store(source);
}

namespace detail {

void allowOnlyOwnSql(sqlite3* db)
{
    sqlite3_set_authorizer(db, &authorize, nullptr);
}

} // namespace detail

} // namespace plat::data
