#include "platform/data/schema_objects.h"

#include "platform/data/database.h"
#include "platform/data/statement.h"

namespace plat::data {

namespace {

using detail::Ctx;
using detail::Stmt;

// A NULL column gives a null QString; taking the byte count lets text that holds NUL characters
// through whole.
QString text(sqlite3_stmt* s, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(s, column)) : QString();
}

std::vector<Column> columnsOf(sqlite3* db, const QString& table)
{
    std::vector<Column> out;
    {
        Stmt kind(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), Ctx::Read);
        kind.bindAll({table});
        if (!kind.step() || text(kind.get(), 0).startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive))
            return out;
    }
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Stmt s(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), Ctx::Read);
    while (s.step()) {
        Column c;
        c.name = text(s.get(), 1);
        c.type = text(s.get(), 2);
        c.notNull = sqlite3_column_int(s.get(), 3) != 0;
        c.defaultValue = text(s.get(), 4);
        // The column's place in the primary key counts from 1; 0 when it is not part of it.
        c.key = sqlite3_column_int(s.get(), 5);
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

std::vector<SchemaObject> schemaObjects(Database& db)
{
    std::vector<SchemaObject> out;
    // Without ORDER BY the rows come in the engine's storage order.
    Stmt s(db.handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master"), Ctx::Read);
    while (s.step())
        out.push_back({text(s.get(), 0), text(s.get(), 1), text(s.get(), 2), text(s.get(), 3)});
    return out;
}

std::vector<Column> tableColumns(Database& db, const QString& table)
{
    return columnsOf(db.handle(), table);
}

bool indexRunsCode(Database& db, const SchemaObject& index)
{
    auto quoted = [](QString name) { return u'"' + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + u'"'; };
    {
        Stmt list(db.handle(), QStringLiteral("PRAGMA index_list(%1)").arg(quoted(index.table)), Ctx::Read);
        while (list.step())
            if (text(list.get(), 1) == index.name && sqlite3_column_count(list.get()) > 4
                && sqlite3_column_int(list.get(), 4) != 0)
                return true;
    }
    Stmt info(db.handle(), QStringLiteral("PRAGMA index_info(%1)").arg(quoted(index.name)), Ctx::Read);
    while (info.step())
        if (sqlite3_column_int(info.get(), 1) == -2)
            return true;
    return false;
}

std::map<QString, std::vector<Column>> tablesOfScript(const QString& script)
{
    sqlite3* db = nullptr;
    struct Close {
        sqlite3*& db;
        // Runs on every exit, throws included; closing a null handle does nothing.
        ~Close() { sqlite3_close_v2(db); }
    } close{db};
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        detail::throwEngine(db, sqlite3_errcode(db), Ctx::Open, QStringLiteral("reading a schema"));
    char* err = nullptr;
    const int rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &err);
    // The message buffer is freed before any throw, so it is released on both paths.
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, Ctx::Read, QStringLiteral("reading a schema"));
    QStringList tables;
    {
        // The escaped underscore stops LIKE from treating it as a wildcard, so only names that
        // begin with sqlite_ are left out.
        Stmt s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"),
               Ctx::Read);
        while (s.step())
            tables << text(s.get(), 0);
    }
    std::map<QString, std::vector<Column>> out;
    for (const QString& t : tables)
        out[t] = columnsOf(db, t);
    return out;
}

} // namespace plat::data
