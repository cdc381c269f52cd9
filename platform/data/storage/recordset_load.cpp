// Reading a record set's statement: its fields, the table its rows are written
// to, and its rows (a keyset: its first keys).
#include "platform/data/storage/recordset_rows.h"

#include "platform/data/storage/database.h"

#include <QRegularExpression>

namespace plat::data {

using detail::Ctx;
using detail::quoteIdent;
using detail::RowBuilder;
using detail::Stmt;

namespace {

quint32 nextGeneration()
{
    static quint32 g = 0;
    return ++g;
}

FieldType typeFromDecl(const char* decl)
{
    if (!decl)
        return FieldType::Other;
    const QString t = QString::fromUtf8(decl).toUpper();
    if (t.contains(u"BOOL") || t == u"BIT" || t == u"YESNO")
        return FieldType::Boolean;
    if (t.contains(u"INT"))
        return FieldType::Integer;
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return FieldType::Text;
    if (t.contains(u"BLOB"))
        return FieldType::Blob;
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return FieldType::Real;
    return FieldType::Other;
}

bool simpleSelect(const QString& sql, QString* rest)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SELECT\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression banned(
        QStringLiteral("\\b(GROUP|UNION|INTERSECT|EXCEPT|DISTINCT|HAVING|JOIN|WITH|VALUES)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(sql);
    if (!m.hasMatch() || banned.match(detail::withoutLiterals(sql)).hasMatch())
        return false;
    *rest = sql.mid(m.capturedEnd() - 1);
    return true;
}

// The statement's fields, and the column of the base table behind each.
// Returns the table the rows come from when every field is a column of one
// table of this file, else nothing.
QString readFields(Snapshot& d, sqlite3_stmt* ps)
{
    const int n = sqlite3_column_count(ps);
    QString table;
    bool oneTable = true;
    for (int i = 0; i < n; ++i) {
        Field f;
        f.name = QString::fromUtf8(sqlite3_column_name(ps, i));
        f.type = typeFromDecl(sqlite3_column_decltype(ps, i));
        const char* t = sqlite3_column_table_name(ps, i);
        const char* s = sqlite3_column_database_name(ps, i);
        const char* o = sqlite3_column_origin_name(ps, i);
        if (!t || !o || !s || qstrcmp(s, "main") != 0) {
            oneTable = false;
            d.origin.emplace_back();
        } else {
            const QString tn = QString::fromUtf8(t);
            if (table.isEmpty())
                table = tn;
            else if (table != tn)
                oneTable = false;
            d.origin.push_back(QString::fromUtf8(o));
        }
        d.byName.insert(f.name.toLower(), d.byName.value(f.name.toLower(), i));
        d.fields.push_back(std::move(f));
    }
    return oneTable ? table : QString();
}

// What a write of the rows goes to: the table, when a plain SELECT of it
// names its rows by its INTEGER PRIMARY KEY (`keyField`, the field of the
// key) or by the hidden rowid, which the statement returned then reads as a
// first column the fields never show. Sets d.table, d.keyed and d.keyColumn;
// a record set of no such table stays read-only.
std::unique_ptr<Stmt> findWriteTarget(Snapshot& d, const QString& table, int* keyField)
{
    sqlite3* h = d.db->handle();
    const int n = int(d.fields.size());
    QString rest;
    std::unique_ptr<Stmt> stmt;
    if (table.isEmpty() || !simpleSelect(d.sql, &rest))
        return stmt;
    Stmt info(h, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(table)), Ctx::Read);
    int pkCount = 0;
    QString pkName, pkType;
    while (info.step()) {
        if (sqlite3_column_int(info.get(), 5) > 0) {
            ++pkCount;
            pkName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1)));
            pkType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2)));
        }
    }
    d.keyed = pkCount == 1 && pkType.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
    if (d.keyed) {
        d.keyColumn = pkName;
        for (int i = 0; i < n; ++i)
            if (d.origin[size_t(i)].compare(pkName, Qt::CaseInsensitive) == 0 && *keyField < 0)
                *keyField = i;
    }
    if (*keyField < 0) {
        // The hidden rowid rides along as a first column the fields never show.
        try {
            stmt = std::make_unique<Stmt>(h, QStringLiteral("SELECT %1._rowid_,").arg(quoteIdent(table)) + rest,
                                          Ctx::Read);
            if (sqlite3_column_count(stmt->get()) != n + 1)
                stmt.reset();
        } catch (const DbError&) {
            stmt.reset();
        }
    }
    if (*keyField >= 0 || stmt) {
        d.table = table;
        for (int i = 0; i < n; ++i)
            d.fields[size_t(i)].updatable = !d.origin[size_t(i)].isEmpty();
    }
    return stmt;
}

// Every row of the statement, held as encoded cells; `off` columns before the
// fields (the hidden rowid), `keyField` the field of the key (-1: none).
void readEveryRow(Snapshot& d, Stmt& stmt, int off, int keyField)
{
    const int n = int(d.fields.size());
    stmt.bindAll(d.params);

    RowBuilder b;
    sqlite3_stmt* s = stmt.get();
    while (stmt.step()) {
        b.clear();
        for (int i = 0; i < n; ++i)
            b.column(s, i + off);
        RowRec r;
        r.data = d.arena.store(b.bytes());
        r.rowid = off ? sqlite3_column_int64(s, 0) : keyField >= 0 ? sqlite3_column_int64(s, keyField) : 0;
        d.rows.push_back(r);
    }
    d.rows.shrink_to_fit();
    d.order.resize(d.rows.size());
    for (quint32 i = 0; i < d.order.size(); ++i)
        d.order[i] = i;
}

// Reads the statement into d: its fields, where its rows are written, and its
// rows (a keyset of `type` Keyset: its first keys).
void readStatement(Snapshot& d, CursorType type)
{
    sqlite3* h = d.db->handle();
    auto probe = std::make_unique<Stmt>(h, d.sql, Ctx::Read);
    sqlite3_stmt* ps = probe->get();
    if (!sqlite3_stmt_readonly(ps))
        throw DbError(ErrorKind::Usage, QStringLiteral("a record set reads a SELECT statement"));
    if (sqlite3_column_count(ps) == 0)
        throw DbError(ErrorKind::Usage, QStringLiteral("the statement returns no fields"));

    // Which table the rows come from: every field a column of one table of this file.
    const QString table = readFields(d, ps);
    int keyField = -1;
    std::unique_ptr<Stmt> stmt = findWriteTarget(d, table, &keyField);
    if (type == CursorType::Keyset && !d.table.isEmpty()
        && std::none_of(d.origin.begin(), d.origin.end(), [](const QString& o) { return o.isEmpty(); })) {
        d.keyset = openKeyset(*d.db, d.sql, d.params, d.keySource, d.table, d.origin);
        if (d.keyset) {
            stmt.reset();
            probe.reset();
            d.appendKeys(kFirstKeys, kFirstKeysMs, kSoonKeys, kSoonKeysUs);
            if (!d.order.empty())
                d.readAround(0);
        }
    }
    if (!d.keyset) {
        const int off = stmt ? 1 : 0;
        if (!stmt)
            stmt = std::move(probe);
        else
            probe.reset();
        readEveryRow(d, *stmt, off, keyField);
    }
    d.cur = d.order.empty() ? -1 : 0;
    d.open = true;
}

} // namespace

void Recordset::load(std::shared_ptr<Database> db, const QString& conn, const QString& sql, const QVariantList& params,
                     const KeySource& keys, CursorType type)
{
    auto d = std::make_shared<Snapshot>();
    d->owner = this;
    d->db = db;
    d->conn = conn;
    d->sql = sql;
    d->params = params;
    d->keySource = keys;
    d->cursorType = type;
    d->generation = nextGeneration();
    try {
        readStatement(*d, type);
    } catch (...) {
        d_ = std::make_shared<Snapshot>();
        d_->owner = this;
        emit rowsReset();
        emit currentChanged();
        throw;
    }
    d_ = std::move(d);
    if (d_->fetching())
        readKeysWhileIdle(d_);
    emit rowsReset();
    emit currentChanged();
}

} // namespace plat::data
