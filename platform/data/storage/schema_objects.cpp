#include "platform/data/storage/schema_objects.h"

#include "platform/data/storage/authorizer.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/sql_text.h"
#include "platform/data/storage/statement.h"

#include <algorithm>

namespace plat::data {

namespace {

using detail::Ctx;
using detail::Stmt;

QString text(sqlite3_stmt* s, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(s, column)) : QString();
}

// While it lives, the file's schema table is read and written as it is
// stored (PRAGMA writable_schema), the engine's defensive mode lifted: for the
// program's own statements that judge the schema and remove what is foreign.
class SchemaAsStored {
public:
    explicit SchemaAsStored(Database& db) : db_(db), lifted_(db.handle())
    {
        db_.executeScript(QStringLiteral("PRAGMA writable_schema = 1"));
    }
    ~SchemaAsStored()
    {
        try {
            db_.executeScript(QStringLiteral("PRAGMA writable_schema = 0"));
        } catch (const DbError&) {
        }
    }

private:
    Database& db_;
    detail::DefensiveLifted lifted_;
};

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
        c.key = sqlite3_column_int(s.get(), 5);
        out.push_back(std::move(c));
    }
    return out;
}

// The words of an SQL text: keywords and names (quoted ones without their
// quotes) and single marks, comments and spaces left out.
struct Token {
    QString text;
    bool quoted = false;
};

std::vector<Token> tokens(const QString& sql)
{
    std::vector<Token> out;
    const qsizetype n = sql.size();
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'"' || c == u'`' || c == u'\'' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString text;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql.at(j) == close) {
                    if (close != u']' && j + 1 < n && sql.at(j + 1) == close) {
                        text += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql.at(j);
            }
            out.push_back({text, true});
            i = j + 1;
        } else if (isWord(c)) {
            qsizetype j = i;
            while (j < n && isWord(sql.at(j)))
                ++j;
            out.push_back({sql.mid(i, j - i), false});
            i = j;
        } else {
            out.push_back({QString(c), false});
            ++i;
        }
    }
    return out;
}

// The blanks of the engine's reading: a comment counts as one.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// Marks that stand alone in the engine's reading, whatever stands beside them.
bool standsAlone(QChar c)
{
    return c == u'(' || c == u')' || c == u',' || c == u';';
}

} // namespace

QString sqlAsRead(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    bool blank = false; // a blank (or comment) read since the last text kept
    auto keep = [&](QStringView text) {
        if (blank && !out.isEmpty() && !standsAlone(out.back()) && !standsAlone(text.front()))
            out += u' ';
        blank = false;
        out += text;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (isBlank(c)) {
            blank = true;
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
            blank = true;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            blank = true;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // Kept as written, its doubled quotes too.
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (sql.at(j) != close)
                    continue;
                if (close != u']' && j + 1 < n && sql.at(j + 1) == close) {
                    ++j;
                    continue;
                }
                break;
            }
            j = qMin(j + 1, n);
            keep(QStringView(sql).mid(i, j - i));
            i = j;
        } else {
            keep(QStringView(sql).mid(i, 1));
            ++i;
        }
    }
    return out;
}

bool sameObject(const SchemaObject& a, const SchemaObject& b)
{
    return a.type == b.type && a.name == b.name && a.table == b.table
           && (a.sql == b.sql || sqlAsRead(a.sql) == sqlAsRead(b.sql));
}

DeclaredObject declaredBy(const QString& sql)
{
    const std::vector<Token> t = tokens(sql);
    size_t i = 0;
    auto word = [&](const char* w) {
        return i < t.size() && !t[i].quoted && t[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    };
    // A name, with its schema when it has one.
    auto name = [&] {
        QString n = i < t.size() ? t[i++].text : QString();
        if (i + 1 < t.size() && !t[i].quoted && t[i].text == QLatin1String(".")) {
            n = t[i + 1].text;
            i += 2;
        }
        return n;
    };
    if (!word("CREATE"))
        return {};
    ++i;
    if (word("TEMP") || word("TEMPORARY"))
        ++i;
    if (word("UNIQUE"))
        ++i;
    DeclaredObject d;
    if (word("VIRTUAL")) {
        ++i;
        d.isVirtual = true;
        if (!word("TABLE"))
            return {};
        d.type = QStringLiteral("table");
    } else if (word("TABLE") || word("INDEX") || word("TRIGGER") || word("VIEW")) {
        d.type = t[i].text.toLower();
    } else {
        return {};
    }
    ++i;
    if (word("IF"))
        i += 3; // IF NOT EXISTS
    d.name = name();
    if (d.type == QLatin1String("table") || d.type == QLatin1String("view")) {
        d.table = d.name;
        return d;
    }
    while (i < t.size() && !word("ON"))
        ++i;
    if (i < t.size()) {
        ++i;
        d.table = name();
    }
    return d;
}

std::vector<SchemaObject> foreignObjects(Database& db, const std::vector<SchemaObject>& own)
{
    // Each text read once.
    std::vector<SchemaObject> ownRead = own;
    for (SchemaObject& o : ownRead)
        o.sql = sqlAsRead(o.sql);
    std::vector<SchemaObject> out;
    for (SchemaObject& o : schemaObjects(db)) {
        SchemaObject read = o;
        read.sql = sqlAsRead(o.sql);
        if (std::find(ownRead.begin(), ownRead.end(), read) == ownRead.end())
            out.push_back(std::move(o));
    }
    return out;
}

void removeObject(Database& db, const SchemaObject& row)
{
    const DeclaredObject d = declaredBy(row.sql);
    // Within the caller's transaction, when there is one (a judge's).
    db.executeScript(QStringLiteral("SAVEPOINT remove_object"));
    try {
        // The file's schema may not load as it is (a row that lies about its
        // object): it is read and written as stored meanwhile.
        const SchemaAsStored stored(db);
        if (!d.type.isEmpty())
            db.executeScript(QStringLiteral("DROP %1 IF EXISTS main.%2").arg(d.type.toUpper(), detail::quoteIdent(d.name)));
        // The drop deletes rows by the type and name they claim: a row that
        // lies is left, and goes here.
        const QVariantList which{row.type, row.name, row.table, row.sql.isEmpty() ? QVariant() : QVariant(row.sql)};
        const QString where = QStringLiteral("WHERE type IS ? AND name IS ? AND tbl_name IS ? AND sql IS ?");
        if (db.scalar(QStringLiteral("SELECT count(*) FROM main.sqlite_master ") + where, which).toInt() > 0) {
            db.execute(QStringLiteral("DELETE FROM main.sqlite_master ") + where, which);
            // Every connection, of this process or another, reads the schema again.
            const qint64 version = db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong();
            db.executeScript(QStringLiteral("PRAGMA main.schema_version = %1").arg(version + 1));
        }
        db.executeScript(QStringLiteral("RELEASE remove_object"));
    } catch (...) {
        try {
            db.executeScript(QStringLiteral("ROLLBACK TO remove_object; RELEASE remove_object"));
        } catch (const DbError&) {
        }
        throw;
    }
}

std::vector<SchemaObject> schemaObjects(Database& db)
{
    std::vector<SchemaObject> out;
    // Read as it is stored: the engine refuses to load a schema whose row
    // lies about its object, but reads its rows all the same while its
    // schema table is writable.
    const SchemaAsStored stored(db);
    Stmt s(db.handle(), QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master"), Ctx::Read);
    while (s.step())
        out.push_back({text(s.get(), 0), text(s.get(), 1), text(s.get(), 2), text(s.get(), 3)});
    return out;
}

std::vector<Column> tableColumns(Database& db, const QString& table)
{
    return columnsOf(db.handle(), table);
}

std::map<QString, std::vector<Column>> tablesOfScript(const QString& script)
{
    sqlite3* db = nullptr;
    struct Close {
        sqlite3*& db;
        ~Close() { sqlite3_close_v2(db); }
    } close{db};
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        detail::throwEngine(db, sqlite3_errcode(db), Ctx::Open, QStringLiteral("reading a schema"));
    detail::guardConnection(db);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, Ctx::Read, QStringLiteral("reading a schema"));
    QStringList tables;
    {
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
