#include "platform/data/storage/authorizer.h"

#include <sqlite3.h>

#include <QHash>


namespace plat::data {

namespace {

// Each with the statements that use it. Nothing else runs: a name not here is
// refused, whatever the engine offers under it.
const QStringList kAllowed = {
    // Left(x, n) and fold(x), this layer's own (database.cpp): the program's
    // statements and the searches.
    QStringLiteral("left"),
    QStringLiteral("fold"),
    // holds(x, letters), this layer's too: a search passes over the index's
    // waiting rows that lack a letter of the text before it folds and
    // compares them.
    QStringLiteral("holds"),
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
    // file's added columns) writes the table's new SQL with substr, printf
    // and length.
    QStringLiteral("substr"),
    QStringLiteral("printf"),
    QStringLiteral("length"),
};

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
// `trusted`: the connection's detail::TrustedTriggers, or null.
int authorize(void* trusted, int action, const char* a1, const char* a2, const char*, const char* inside)
{
    if (inside) {
        // Code of the file: only the program's own triggers, and only what they do.
        if (!trusted)
            return SQLITE_DENY;
        const auto& own = *static_cast<const detail::TrustedTriggers*>(trusted);
        const auto it = own.constFind(QString::fromUtf8(inside).toLower());
        if (it == own.constEnd())
            return SQLITE_DENY;
        // A SELECT of its own (INSERT ... SELECT) reads only through the reads checked here.
        if (action == SQLITE_SELECT)
            return SQLITE_OK;
        if (!a1)
            return SQLITE_DENY;
        const QString table = QString::fromUtf8(a1);
        if (action == SQLITE_READ)
            return it->reads.contains(table, Qt::CaseInsensitive) ? SQLITE_OK : SQLITE_DENY;
        if (action == SQLITE_INSERT)
            return it->writes.contains(table, Qt::CaseInsensitive) ? SQLITE_OK : SQLITE_DENY;
        if (action == SQLITE_UPDATE)
            return it->changes.contains(table, Qt::CaseInsensitive) ? SQLITE_OK : SQLITE_DENY;
        return SQLITE_DENY;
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

namespace detail {

void guardConnection(sqlite3* db)
{
    // The engine's own defences: no writing its schema or the full-text
    // tables' own tables by hand, no function in a file's code (trigger, view,
    // CHECK, DEFAULT, index) that is not marked harmless, no tokenizer handed
    // over by its address, no code loaded from a file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    trustTriggers(db, nullptr);
}

TrustedTriggers trustedTriggers(const std::vector<OwnTrigger>& triggers)
{
    TrustedTriggers out;
    for (const OwnTrigger& t : triggers)
        out.insert(t.name.toLower(), t);
    return out;
}

void trustTriggers(sqlite3* db, const TrustedTriggers* triggers)
{
    sqlite3_set_authorizer(db, &authorize, const_cast<TrustedTriggers*>(triggers));
}

DefensiveLifted::DefensiveLifted(sqlite3* db) : db_(db)
{
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, -1, &before_);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
}

DefensiveLifted::~DefensiveLifted()
{
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, before_, nullptr);
}

} // namespace detail

} // namespace plat::data
