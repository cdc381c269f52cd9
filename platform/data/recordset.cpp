#include "platform/data/recordset.h"

#include "platform/data/connection_text.h"
#include "platform/data/database.h"
#include "platform/data/keyset.h"
#include "platform/data/row_storage.h"
#include "platform/data/sort_order.h"
#include "platform/data/sort_ranks.h"
#include "platform/data/sql_text.h"
#include "platform/data/statement.h"
#include "platform/data/transaction.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace plat::data {

using detail::Cell;
using detail::Ctx;
using detail::quoteIdent;
using detail::RowBuilder;
using detail::Stmt;

namespace {

enum RowFlag : quint32 { RowNew = 1, RowDeleted = 2, RowDiscarded = 4 };

// A keyset reads this many keys at open, so the first screen of a grid is there at once,
constexpr size_t kFirstKeys = 200;
constexpr int kFirstKeysMs = 30;
// the rest in slices of this many milliseconds while the program is idle,
constexpr int kKeySliceMs = 10;
// and the fields of rows in blocks of this many, keeping at most so many rows' fields.
constexpr int kRowBlock = 64;
constexpr size_t kMaxHeldRows = 50000;
constexpr size_t kSortReadBlock = 4096; // rows a sort reads at once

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

QVariant toVariant(const Cell& c, FieldType type)
{
    switch (c.tag) {
    case detail::TNull: return QVariant();
    case detail::TInt: return type == FieldType::Boolean ? QVariant(c.i != 0) : QVariant(qlonglong(c.i));
    case detail::TReal: return type == FieldType::Boolean ? QVariant(c.d != 0) : QVariant(c.d);
    case detail::TText: return QVariant(QString::fromUtf8(c.p, qsizetype(c.n)));
    case detail::TBlob: return QVariant(QByteArray(c.p, qsizetype(c.n)));
    }
    return QVariant();
}

// Equality for find(): numbers by value, text as text, null only with null.
bool findMatch(const QVariant& cell, const QVariant& wanted)
{
    const bool cnull = !cell.isValid();
    const bool wnull = !wanted.isValid() || wanted.isNull();
    if (cnull || wnull)
        return cnull && wnull;
    if (isNumber(cell)) {
        bool ok = isNumber(wanted);
        const double w = ok ? wanted.toDouble() : wanted.toString().trimmed().toDouble(&ok);
        return ok && cell.toDouble() == w;
    }
    return cell.toString() == wanted.toString();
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

} // namespace

struct RowRec {
    const char* data = nullptr; // encoded cells of every field; null for a new row not yet written
                                // and, in a keyset, for a row whose fields are not held
    qint64 rowid = 0;
    quint32 flags = 0;
};

// What a keyset adds to the rows: the reading of further keys and of rows' fields.
struct KeysetPart {
    std::shared_ptr<Database> apart;           // the connection the keys are read on, when not the shared one
    std::unique_ptr<detail::KeyReader> reader; // null once every key is read
    std::unique_ptr<detail::Stmt> row;         // the fields of one row by its rowid
    QTimer idle;                               // reads more keys while the program is idle
    size_t held = 0;                           // rows whose fields are held
    bool wholeTable = false;                   // the keys are those of every row of the table
};

struct Snapshot {
    Recordset* owner = nullptr;
    bool open = false;
    quint32 generation = 0;
    std::shared_ptr<Database> db;
    QString conn, sql, sort;
    QVariantList params;
    KeySource keySource;
    CursorType cursorType = CursorType::Static;
    std::unique_ptr<KeysetPart> keyset; // null for a snapshot

    std::vector<Field> fields;
    QHash<QString, int> byName; // lower-case name -> first field of that name
    std::vector<QString> origin; // column of the base table behind each field, "" for none

    QString table;      // the table written to; empty: read-only
    QString keyColumn;  // its INTEGER PRIMARY KEY, or empty: hidden rowid
    bool keyed = false;

    detail::Arena arena;
    std::vector<RowRec> rows;     // in the order read; never shrinks until the next reading
    std::vector<quint32> order;   // the visible rows, in the present order
    std::unordered_map<quint32, std::map<int, QVariant>> pending;

    int cur = -1;             // position in order; -1 BOF, order.size() EOF
    bool curDeleted = false;  // the current row was deleted: no current row until a move
    std::optional<quint32> beforeAdd;

    QString target(const QString& schema) const { return quoteIdent(schema) + u'.' + quoteIdent(table); }
    QString keyWhere() const { return keyed ? quoteIdent(keyColumn) + QStringLiteral(" = ?") : QStringLiteral("_rowid_ = ?"); }

    int positionOf(quint32 idx) const
    {
        auto it = std::find(order.begin(), order.end(), idx);
        return it == order.end() ? -1 : int(it - order.begin());
    }

    QVariant cellValue(quint32 idx, int f)
    {
        auto p = pending.find(idx);
        if (p != pending.end()) {
            auto v = p->second.find(f);
            if (v != p->second.end()) {
                if (fields[size_t(f)].type == FieldType::Boolean && isNumber(v->second))
                    return QVariant(v->second.toBool());
                return v->second;
            }
        }
        const char* data = rowData(idx);
        if (!data)
            return QVariant();
        return toVariant(detail::cellAt(data, f), fields[size_t(f)].type);
    }

    // --- keysets ---

    bool unread(quint32 idx) const { return keyset && !rows[idx].data && !(rows[idx].flags & RowNew); }

    // The fields of a row, read first when a keyset does not hold them.
    const char* rowData(quint32 idx)
    {
        if (unread(idx))
            readRows({idx});
        return rows[idx].data;
    }

    // Reads the fields of rows of a keyset; a row gone meanwhile reads as nulls.
    void readRows(const std::vector<quint32>& idxs)
    {
        if (keyset->held + idxs.size() > kMaxHeldRows)
            dropHeldRows();
        // One read of the file for them all: while a statement over the file is
        // stepping, the row statement takes no lock of its own each time (a lock
        // taken and released costs more than reading the row).
        std::optional<Stmt> hold;
        if (idxs.size() > 1) {
            hold.emplace(db->handle(), QStringLiteral("SELECT 1 FROM main.sqlite_master"), Ctx::Read);
            hold->step();
        }
        detail::Stmt& s = *keyset->row;
        RowBuilder b;
        for (quint32 idx : idxs) {
            RowRec& r = rows[idx];
            if (r.data)
                continue;
            s.reset();
            s.bind(1, r.rowid);
            b.clear();
            if (s.step()) {
                for (int i = 0; i < int(fields.size()); ++i)
                    b.column(s.get(), i);
            } else {
                for (size_t i = 0; i < fields.size(); ++i)
                    b.null();
            }
            r.data = arena.store(b.bytes());
            ++keyset->held;
        }
        s.reset();
    }

    // Reads the block of rows around a position, as a grid shows them.
    void readAround(int position)
    {
        const int first = position / kRowBlock * kRowBlock;
        const int last = qMin(first + kRowBlock, int(order.size()));
        std::vector<quint32> idxs;
        for (int p = first; p < last; ++p)
            if (unread(order[size_t(p)]))
                idxs.push_back(order[size_t(p)]);
        if (!idxs.empty())
            readRows(idxs);
    }

    // Lets go of the fields held, but for rows with changes not yet written
    // (their values as read are what a write compares with). Not while a
    // transaction could still need the old values to undo a write.
    void dropHeldRows()
    {
        if (db->transaction())
            return;
        detail::Arena kept;
        size_t held = 0;
        for (quint32 idx = 0; idx < rows.size(); ++idx) {
            RowRec& r = rows[idx];
            if (!r.data)
                continue;
            if (pending.count(idx) || (r.flags & RowNew)) {
                Cell c;
                const char* p = r.data;
                RowBuilder b;
                for (size_t i = 0; i < fields.size(); ++i) {
                    p = detail::decodeCell(p, c);
                    b.cell(c);
                }
                r.data = kept.store(b.bytes());
                ++held;
            } else {
                r.data = nullptr;
            }
        }
        arena = std::move(kept);
        keyset->held = held;
    }

    // Appends keys read as rows at the end. Returns the number appended.
    size_t appendKeys(size_t count, int budgetMs)
    {
        if (!keyset || !keyset->reader)
            return 0;
        const size_t before = rows.size();
        bool done = false;
        try {
            done = keyset->reader->read(
                [this](qint64 key) {
                    RowRec r;
                    r.rowid = key;
                    rows.push_back(r);
                    order.push_back(quint32(rows.size() - 1));
                },
                count, budgetMs);
        } catch (const DbError& e) {
            const bool contents = e.kind() == ErrorKind::NotADatabase || e.kind() == ErrorKind::Sql;
            if (!contents || !keySource.failed)
                throw;
            // Told after this reading: the reader may read the list anew.
            QTimer::singleShot(0, owner, [failed = keySource.failed, error = e] { failed(error); });
            keySource.failed = nullptr;
            done = true;
        }
        if (done) {
            keyset->reader.reset();
            keyset->idle.stop();
        }
        return rows.size() - before;
    }

    // Reads more keys and tells the owner.
    void fetchKeys(size_t count, int budgetMs)
    {
        const int first = int(order.size());
        const bool wasReading = keyset && keyset->reader;
        const size_t got = appendKeys(count, budgetMs);
        if (got > 0)
            emit owner->rowsFetched(first, int(order.size()) - 1);
        if (wasReading && !keyset->reader)
            emit owner->fetchFinished();
    }

    bool fetching() const { return keyset && keyset->reader; }

    // Until at least n rows are in order, or every key is read.
    void fetchUntil(size_t n)
    {
        while (fetching() && order.size() < n)
            fetchKeys(n - order.size(), -1);
    }

    void fetchAll()
    {
        if (fetching() && keyset->reader->inKeyOrder() && !rows.empty()) {
            // The keys still to come lie between the last one read and the table's
            // highest: room for them at once, instead of growing a step at a time.
            const qint64 top =
                db->scalar(QStringLiteral("SELECT max(_rowid_) FROM main.%1").arg(quoteIdent(table))).toLongLong();
            const qint64 more = top - rows.back().rowid;
            if (more > 0 && more < qint64(std::numeric_limits<quint32>::max()) - qint64(rows.size())) {
                rows.reserve(rows.size() + size_t(more));
                order.reserve(order.size() + size_t(more));
            }
        }
        while (fetching())
            fetchKeys(std::numeric_limits<size_t>::max(), -1);
    }
};

namespace {

// Pages of the cache of a connection that reads keys apart (2 MiB).
constexpr int kApartCacheKiB = 2048;

// The keyset of a statement, or nothing when the statement cannot give one.
std::unique_ptr<KeysetPart> openKeyset(Database& db, const QString& sql, const QVariantList& params,
                                       const KeySource& keys, const QString& table, const std::vector<QString>& columns)
{
    sqlite3* h = db.handle();
    auto statements = detail::keysetStatements(sql, table, columns);
    if (!statements)
        return nullptr;
    QVariantList keyParams = params;
    if (!keys.sql.isEmpty()) {
        statements->keys = keys.sql;
        statements->keyOrder = true;
        statements->pending = keys.pending;
        keyParams = keys.params;
    }
    auto part = std::make_unique<KeysetPart>();
    try {
        part->row = std::make_unique<detail::Stmt>(h, statements->row, Ctx::Read);
        // Proves the key statement now (a table without rowids has none).
        detail::Stmt(h, statements->keys, Ctx::Read);
    } catch (const DbError&) {
        if (!keys.sql.isEmpty())
            throw;
        return nullptr;
    }
    sqlite3* readOn = h;
    if (keys.apart) {
        part->apart = Database::openSeparate(connectionText(db.filePath(), db.password()));
        part->apart->executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kApartCacheKiB));
        readOn = part->apart->handle();
    }
    // A write of the shared connection closes the key statement, wherever it runs.
    part->reader = std::make_unique<detail::KeyReader>(readOn, *statements, keyParams, h, keys.pendingParams);
    part->wholeTable = statements->wholeTable && keys.sql.isEmpty();
    return part;
}

} // namespace

Recordset::Recordset(QObject* parent) : QObject(parent), d_(std::make_shared<Snapshot>())
{
    d_->owner = this;
}

Recordset::~Recordset() = default;

Snapshot& Recordset::live() const
{
    if (!d_->open)
        throw DbError(ErrorKind::Usage, QStringLiteral("the record set is not open"));
    return *d_;
}

void Recordset::open(const QString& connectionText, const QString& sql, const QVariantList& params,
                     const KeySource& keys)
{
    std::shared_ptr<Database> db;
    try {
        db = Database::open(connectionText);
    } catch (...) {
        close();
        throw;
    }
    load(std::move(db), connectionText, sql, params, keys, cursorType_);
}

void Recordset::open(std::shared_ptr<Database> db, const QString& sql, const QVariantList& params,
                     const KeySource& keys)
{
    if (!db)
        throw DbError(ErrorKind::Usage, QStringLiteral("no database"));
    load(std::move(db), QString(), sql, params, keys, cursorType_);
}

void Recordset::requery()
{
    Snapshot& d = live();
    load(d.db, d.conn, d.sql, d.params, d.keySource, d.cursorType);
}

void Recordset::close()
{
    d_ = std::make_shared<Snapshot>();
    d_->owner = this;
    emit rowsReset();
    emit currentChanged();
}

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
    sqlite3* h = db->handle();
    try {
        auto probe = std::make_unique<Stmt>(h, sql, Ctx::Read);
        sqlite3_stmt* ps = probe->get();
        if (!sqlite3_stmt_readonly(ps))
            throw DbError(ErrorKind::Usage, QStringLiteral("a record set reads a SELECT statement"));
        const int n = sqlite3_column_count(ps);
        if (n == 0)
            throw DbError(ErrorKind::Usage, QStringLiteral("the statement returns no fields"));

        // Which table the rows come from: every field a column of one table of this file.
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
                d->origin.emplace_back();
            } else {
                const QString tn = QString::fromUtf8(t);
                if (table.isEmpty())
                    table = tn;
                else if (table != tn)
                    oneTable = false;
                d->origin.push_back(QString::fromUtf8(o));
            }
            d->byName.insert(f.name.toLower(), d->byName.value(f.name.toLower(), i));
            d->fields.push_back(std::move(f));
        }

        QString rest;
        int keyField = -1;
        std::unique_ptr<Stmt> stmt;
        if (oneTable && !table.isEmpty() && simpleSelect(sql, &rest)) {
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
            d->keyed = pkCount == 1 && pkType.trimmed().compare(u"INTEGER", Qt::CaseInsensitive) == 0;
            if (d->keyed) {
                d->keyColumn = pkName;
                for (int i = 0; i < n; ++i)
                    if (d->origin[size_t(i)].compare(pkName, Qt::CaseInsensitive) == 0 && keyField < 0)
                        keyField = i;
            }
            if (keyField < 0) {
                // The hidden rowid rides along as a first column the fields never show.
                try {
                    stmt = std::make_unique<Stmt>(
                        h, QStringLiteral("SELECT %1._rowid_,").arg(quoteIdent(table)) + rest, Ctx::Read);
                    if (sqlite3_column_count(stmt->get()) != n + 1)
                        stmt.reset();
                } catch (const DbError&) {
                    stmt.reset();
                }
            }
            if (keyField >= 0 || stmt) {
                d->table = table;
                for (int i = 0; i < n; ++i)
                    d->fields[size_t(i)].updatable = !d->origin[size_t(i)].isEmpty();
            }
        }
        if (type == CursorType::Keyset && !d->table.isEmpty()
            && std::none_of(d->origin.begin(), d->origin.end(), [](const QString& o) { return o.isEmpty(); })) {
            d->keyset = openKeyset(*db, sql, params, keys, d->table, d->origin);
            if (d->keyset) {
                stmt.reset();
                probe.reset();
                d->appendKeys(kFirstKeys, kFirstKeysMs);
                if (!d->order.empty())
                    d->readAround(0);
            }
        }
        if (!d->keyset) {
            const int off = stmt ? 1 : 0;
            if (!stmt)
                stmt = std::move(probe);
            else
                probe.reset();
            stmt->bindAll(params);

            RowBuilder b;
            sqlite3_stmt* s = stmt->get();
            while (stmt->step()) {
                b.clear();
                for (int i = 0; i < n; ++i)
                    b.column(s, i + off);
                RowRec r;
                r.data = d->arena.store(b.bytes());
                r.rowid = off ? sqlite3_column_int64(s, 0) : keyField >= 0 ? sqlite3_column_int64(s, keyField) : 0;
                d->rows.push_back(r);
            }
            d->rows.shrink_to_fit();
            d->order.resize(d->rows.size());
            for (quint32 i = 0; i < d->order.size(); ++i)
                d->order[i] = i;
        }
        d->cur = d->order.empty() ? -1 : 0;
        d->open = true;
    } catch (...) {
        d_ = std::make_shared<Snapshot>();
        d_->owner = this;
        emit rowsReset();
        emit currentChanged();
        throw;
    }
    d_ = std::move(d);
    if (d_->fetching()) {
        std::weak_ptr<Snapshot> weak = d_;
        connect(&d_->keyset->idle, &QTimer::timeout, this, [weak] {
            auto snap = weak.lock();
            if (!snap || !snap->fetching())
                return;
            try {
                snap->fetchKeys(std::numeric_limits<size_t>::max(), kKeySliceMs);
            } catch (const DbError& e) {
                // Tried again when the keys are next needed, where the error reaches the caller.
                qWarning("reading the keys of a record set failed: %s", e.what());
                snap->keyset->reader->pause();
                snap->keyset->idle.stop();
            }
        });
        d_->keyset->idle.start(0);
    }
    emit rowsReset();
    emit currentChanged();
}

bool Recordset::isOpen() const { return d_->open; }
bool Recordset::isKeyset() const { return d_->open && d_->keyset != nullptr; }
bool Recordset::isFetching() const { return d_->open && d_->fetching(); }
int Recordset::fetchedCount() const { return int(d_->order.size()); }
QString Recordset::connectionText() const { return d_->conn; }
QString Recordset::source() const { return d_->sql; }
QVariantList Recordset::parameters() const { return d_->params; }
std::shared_ptr<Database> Recordset::database() const { return d_->db; }
bool Recordset::isUpdatable() const { return d_->open && !d_->table.isEmpty(); }
int Recordset::fieldCount() const { return int(d_->fields.size()); }

const Field& Recordset::field(int index) const
{
    if (index < 0 || index >= int(d_->fields.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no field %1").arg(index));
    return d_->fields[size_t(index)];
}

int Recordset::fieldIndex(const QString& name) const
{
    return d_->byName.value(name.toLower(), -1);
}

namespace {
int requireField(const Recordset& rs, const QString& name)
{
    const int f = rs.fieldIndex(name);
    if (f < 0)
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no field %1").arg(name));
    return f;
}
} // namespace

bool Recordset::bof() const
{
    d_->fetchUntil(1);
    return d_->order.empty() || (!d_->curDeleted && d_->cur < 0);
}

bool Recordset::eof() const
{
    d_->fetchUntil(size_t(qMax(d_->cur, 0)) + 1);
    return d_->order.empty() || (!d_->curDeleted && d_->cur >= int(d_->order.size()));
}

bool Recordset::hasCurrentRow() const
{
    return d_->open && !d_->curDeleted && d_->cur >= 0 && d_->cur < int(d_->order.size());
}

int Recordset::currentPosition() const { return hasCurrentRow() ? d_->cur : -1; }

QVariant Recordset::value(const QString& field) const
{
    live();
    return value(requireField(*this, field));
}

QVariant Recordset::value(int field) const
{
    Snapshot& d = live();
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    return valueAt(d.cur, field);
}

QVariant Recordset::valueAt(int position, int field) const
{
    Snapshot& d = live();
    if (position >= 0)
        d.fetchUntil(size_t(position) + 1);
    if (position < 0 || position >= int(d.order.size()) || field < 0 || field >= int(d.fields.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("no such row or field"));
    if (d.unread(d.order[size_t(position)]))
        d.readAround(position);
    return d.cellValue(d.order[size_t(position)], field);
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    live();
    setValue(requireField(*this, field), value);
}

void Recordset::setValue(int field, const QVariant& value)
{
    Snapshot& d = live();
    if (field < 0 || field >= int(d.fields.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no field %1").arg(field));
    if (!d.fields[size_t(field)].updatable)
        throw DbError(ErrorKind::Usage, QStringLiteral("the field %1 cannot be changed here").arg(d.fields[size_t(field)].name));
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    // A value set is written, even when it equals the one read: the caller means it,
    // and the write checks that nobody changed the field meanwhile.
    d.rowData(d.order[size_t(d.cur)]);
    d.pending[d.order[size_t(d.cur)]][field] = value;
    emit rowChanged(d.cur);
}

void Recordset::revertValue(const QString& field)
{
    Snapshot& d = live();
    const int f = requireField(*this, field);
    if (!hasCurrentRow())
        return;
    const quint32 idx = d.order[size_t(d.cur)];
    auto p = d.pending.find(idx);
    if (p == d.pending.end() || !p->second.erase(f))
        return;
    if (p->second.empty())
        d.pending.erase(p);
    emit rowChanged(d.cur);
}

Bookmark Recordset::bookmarkAt(int position) const
{
    const Snapshot& d = live();
    if (position >= 0)
        d_->fetchUntil(size_t(position) + 1);
    if (position < 0 || position >= int(d.order.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("no row at position %1").arg(position));
    return Bookmark((quint64(d.generation) << 32) | d.order[size_t(position)]);
}

int Recordset::positionOf(Bookmark bookmark) const
{
    const Snapshot& d = *d_;
    const auto b = quint64(bookmark);
    if (!d.open || quint32(b >> 32) != d.generation)
        return -1;
    const quint32 idx = quint32(b & 0xffffffffu);
    if (idx >= d.rows.size())
        return -1;
    return d.positionOf(idx);
}

void Recordset::setCurrent(int position)
{
    d_->curDeleted = false;
    d_->cur = position;
    // A keyset reads the rows it moves to (and their neighbours) now: their
    // values as of now are those a later write compares with.
    if (d_->keyset && position >= 0 && position < int(d_->order.size()))
        d_->readAround(position);
    emit currentChanged();
}

void Recordset::moveFirst()
{
    live().fetchUntil(1);
    setCurrent(d_->order.empty() ? -1 : 0);
}

void Recordset::moveLast()
{
    live().fetchAll();
    setCurrent(int(d_->order.size()) - 1);
}

void Recordset::moveNext()
{
    Snapshot& d = live();
    if (d.curDeleted) {
        d.fetchUntil(size_t(d.cur) + 1);
        setCurrent(d.cur);
        return;
    }
    if (eof())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("moving past the last row"));
    // The row after is read first, so that the end is known to be the end.
    d.fetchUntil(size_t(d.cur) + 2);
    setCurrent(d.cur + 1);
}

void Recordset::movePrevious()
{
    Snapshot& d = live();
    if (d.curDeleted) {
        setCurrent(d.cur - 1);
        return;
    }
    if (bof())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("moving before the first row"));
    setCurrent(d.cur - 1);
}

int Recordset::recordCount() const
{
    d_->fetchAll();
    return int(d_->order.size());
}

int Recordset::absolutePosition() const
{
    if (d_->curDeleted)
        return PosUnknown;
    if (bof())
        return PosBOF;
    if (eof())
        return PosEOF;
    return d_->cur + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    Snapshot& d = live();
    if (position > 0)
        d.fetchUntil(size_t(position));
    if (position < 1 || position > int(d.order.size()))
        throw DbError(ErrorKind::Usage, QStringLiteral("there is no row %1").arg(position));
    setCurrent(position - 1);
}

Bookmark Recordset::bookmark() const
{
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    return bookmarkAt(d_->cur);
}

void Recordset::setBookmark(Bookmark bookmark)
{
    live();
    const int pos = positionOf(bookmark);
    if (pos < 0)
        throw DbError(ErrorKind::Usage, QStringLiteral("the bookmark names no row of this record set"));
    setCurrent(pos);
}

bool Recordset::find(const QString& field, const QVariant& value, int skipRows)
{
    Snapshot& d = live();
    const int f = requireField(*this, field);
    int start = d.curDeleted ? d.cur : qMax(d.cur, 0);
    start += qMax(skipRows, 0);
    // In a keyset the rowid of a row is known without reading its fields.
    const bool byKey = d.keyset && d.keyed && d.origin[size_t(f)].compare(d.keyColumn, Qt::CaseInsensitive) == 0;
    for (int pos = start;; ++pos) {
        d.fetchUntil(size_t(pos) + 1);
        if (pos >= int(d.order.size()))
            break;
        const quint32 idx = d.order[size_t(pos)];
        bool match;
        if (byKey && !d.pending.count(idx) && !(d.rows[idx].flags & RowNew)) {
            match = findMatch(QVariant(qlonglong(d.rows[idx].rowid)), value);
        } else {
            if (d.unread(idx))
                d.readAround(pos);
            match = findMatch(d.cellValue(idx, f), value);
        }
        if (match) {
            setCurrent(pos);
            return true;
        }
    }
    setCurrent(int(d.order.size()));
    return false;
}

namespace {

// A field of every row of the table, read in one pass (in the order of an index
// on the field when there is one): the id of each rowid's value, for rowids from
// lo to hi.
struct FieldScan {
    qint64 lo = 0;
    bool dense = true;
    std::vector<qint32> byRowid; // dense: the id of rowid lo + k, -1 for none
    std::unordered_map<qint64, qint32> sparse;

    qint32 idOf(qint64 rowid) const
    {
        if (dense)
            return rowid >= lo && rowid - lo < qint64(byRowid.size()) ? byRowid[size_t(rowid - lo)] : -1;
        const auto it = sparse.find(rowid);
        return it == sparse.end() ? -1 : it->second;
    }
};

void scanField(Snapshot& d, int field, qint64 lo, qint64 hi, bool dense, detail::SortColumn& column, FieldScan& out)
{
    out.lo = lo;
    out.dense = dense;
    if (dense)
        out.byRowid.assign(size_t(hi - lo + 1), -1);
    Stmt s(d.db->handle(),
           QStringLiteral("SELECT _rowid_, %1 FROM main.%2").arg(quoteIdent(d.origin[size_t(field)]), quoteIdent(d.table)),
           Ctx::Read);
    const bool asBool = d.fields[size_t(field)].type == FieldType::Boolean;
    while (s.step()) {
        const qint64 rowid = sqlite3_column_int64(s.get(), 0);
        if (rowid < lo || rowid > hi)
            continue;
        const int id = column.idOfColumn(s.get(), 1, asBool);
        if (dense)
            out.byRowid[size_t(rowid - lo)] = id;
        else
            out.sparse[rowid] = id;
    }
}

qint64 tableRowid(Snapshot& d, const char* which)
{
    return d.db->scalar(QStringLiteral("SELECT %1(_rowid_) FROM main.%2").arg(QString::fromLatin1(which), quoteIdent(d.table)))
        .toLongLong();
}

// A keyset of every row of its table that is still reading its keys: the sort's
// pass over the field gives every key, so the rest of the keys come from it
// instead of a reading of their own. False when that does not apply.
bool completeBySortPass(Snapshot& d, int field, detail::SortColumn& column, FieldScan& scan)
{
    if (!d.fetching() || !d.keyset->wholeTable || !d.keyset->reader->inKeyOrder())
        return false;
    const qint64 top = tableRowid(d, "max");
    qint64 lo = tableRowid(d, "min");
    for (quint32 idx : d.order)
        lo = qMin(lo, d.rows[idx].rowid);
    if (top < lo || top - lo > (qint64(1) << 24))
        return false;
    scanField(d, field, lo, top, true, column, scan);
    // The keys after the last one read, in their order, as a reading would have given them.
    d.keyset->reader.reset();
    d.keyset->idle.stop();
    const qint64 last = d.rows.empty() ? lo - 1 : d.rows.back().rowid;
    const int first = int(d.order.size());
    size_t more = 0;
    for (qint64 rowid = last + 1; rowid <= top; ++rowid)
        more += scan.byRowid[size_t(rowid - lo)] >= 0;
    d.rows.reserve(d.rows.size() + more);
    d.order.reserve(d.order.size() + more);
    for (qint64 rowid = last + 1; rowid <= top; ++rowid) {
        if (scan.byRowid[size_t(rowid - lo)] < 0)
            continue;
        RowRec r;
        r.rowid = rowid;
        d.rows.push_back(r);
        d.order.push_back(quint32(d.rows.size() - 1));
    }
    if (int(d.order.size()) > first)
        emit d.owner->rowsFetched(first, int(d.order.size()) - 1);
    emit d.owner->fetchFinished();
    return true;
}

// The sort ranks of one field for the rows given. A keyset with many rows takes
// the field of the whole table in one pass (`scanned`, or a pass of its own)
// instead of reading the rows one by one.
std::vector<int> sortRanks(Snapshot& d, const std::vector<quint32>& rows, int field, detail::SortColumn& column,
                           const FieldScan* scanned)
{
    const size_t n = rows.size();
    column.resize(n);
    std::vector<char> done(n, 0);
    FieldScan own;
    // Reading a row by its key costs about as much as passing over thirty rows of
    // the table: the pass serves once the rows are more than a thirtieth of it. It
    // keeps the values by rowid in a plain array unless the rowids lie very far apart.
    if (!scanned && d.keyset && n >= 256 && qint64(n) * 32 > tableRowid(d, "max")) {
        qint64 lo = std::numeric_limits<qint64>::max(), hi = std::numeric_limits<qint64>::min();
        for (quint32 idx : rows) {
            lo = qMin(lo, d.rows[idx].rowid);
            hi = qMax(hi, d.rows[idx].rowid);
        }
        scanField(d, field, lo, hi, hi - lo <= qint64(16 * n) + (qint64(1) << 20), column, own);
        scanned = &own;
    }
    if (scanned) {
        for (size_t i = 0; i < n; ++i) {
            const RowRec& r = d.rows[rows[i]];
            if ((r.flags & RowNew) || d.pending.count(rows[i]))
                continue;
            const qint32 id = scanned->idOf(r.rowid);
            if (id >= 0) {
                column.setId(i, id);
                done[i] = 1;
            }
        }
    }
    // The rest from their rows, read a block at a time.
    std::vector<size_t> todo;
    for (size_t i = 0; i < n; ++i)
        if (!done[i])
            todo.push_back(i);
    for (size_t from = 0; from < todo.size(); from += kSortReadBlock) {
        const size_t to = qMin(todo.size(), from + kSortReadBlock);
        std::vector<quint32> unread;
        for (size_t j = from; j < to; ++j)
            if (d.unread(rows[todo[j]]))
                unread.push_back(rows[todo[j]]);
        if (!unread.empty())
            d.readRows(unread);
        for (size_t j = from; j < to; ++j) {
            const size_t i = todo[j];
            const quint32 idx = rows[i];
            if (d.pending.count(idx) && d.pending[idx].count(field)) {
                column.setVariant(i, d.cellValue(idx, field));
            } else if (const char* data = d.rows[idx].data) {
                const Cell c = detail::cellAt(data, field);
                if (d.fields[size_t(field)].type == FieldType::Boolean && c.tag == detail::TReal)
                    column.setInteger(i, c.d != 0);
                else
                    column.setCell(i, c);
            }
        }
    }
    return column.ranks();
}

} // namespace

void Recordset::setSort(const QString& sort)
{
    Snapshot& d = live();
    std::vector<SortKey> keys;
    for (const QString& part : sort.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.simplified().split(u' ');
        if (words.isEmpty() || words.front().isEmpty())
            continue;
        bool desc = false;
        if (words.size() > 1) {
            const QString dir = words.back().toUpper();
            if (dir == u"DESC" || dir == u"ASC") {
                desc = dir == u"DESC";
                words.removeLast();
            }
        }
        QString name = words.join(u' ');
        if (name.startsWith(u'[') && name.endsWith(u']'))
            name = name.mid(1, name.size() - 2);
        keys.push_back({requireField(*this, name), desc});
    }

    std::vector<detail::SortColumn> columns(keys.size());
    FieldScan firstScan;
    const bool scannedFirst = !keys.empty() && completeBySortPass(d, keys.front().field, columns.front(), firstScan);
    d.fetchAll();
    std::vector<quint32> rows(d.order);
    if (keys.empty()) {
        // Back to the order read: the rows by their index.
        std::vector<char> present(d.rows.size(), 0);
        for (quint32 idx : rows)
            present[idx] = 1;
        size_t k = 0;
        for (quint32 idx = 0; idx < present.size(); ++idx)
            if (present[idx])
                rows[k++] = idx;
    } else {
        std::vector<std::vector<int>> ranks;
        std::vector<bool> descending;
        for (size_t k = 0; k < keys.size(); ++k) {
            ranks.push_back(sortRanks(d, rows, keys[k].field, columns[k], k == 0 && scannedFirst ? &firstScan : nullptr));
            descending.push_back(keys[k].descending);
        }
        const std::vector<quint32> pos = detail::orderByRanks(ranks, descending);
        std::vector<quint32> sorted(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            sorted[i] = rows[pos[i]];
        rows.swap(sorted);
    }
    d.order.swap(rows);
    d.sort = sort;
    d.curDeleted = false;
    d.cur = d.order.empty() ? -1 : 0;
    emit rowsReset();
    emit currentChanged();
}

QString Recordset::sort() const { return d_->sort; }

void Recordset::addNew()
{
    Snapshot& d = live();
    d.fetchAll(); // the new row comes after every row
    if (d.table.isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("this record set cannot be changed"));
    if (hasCurrentRow())
        d.beforeAdd = d.order[size_t(d.cur)];
    else
        d.beforeAdd.reset();
    RowRec r;
    r.flags = RowNew;
    d.rows.push_back(r);
    d.order.push_back(quint32(d.rows.size() - 1));
    d.curDeleted = false;
    d.cur = int(d.order.size()) - 1;
    emit rowInserted(d.cur);
    emit currentChanged();
}

void Recordset::update()
{
    Snapshot& d = live();
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    const quint32 idx = d.order[size_t(d.cur)];
    if (!(d.rows[idx].flags & RowNew) && !d.pending.count(idx))
        return;
    writeRows({idx});
}

void Recordset::updateBatch()
{
    Snapshot& d = live();
    std::vector<quint32> todo;
    for (quint32 idx : d.order)
        if ((d.rows[idx].flags & RowNew) || d.pending.count(idx))
            todo.push_back(idx);
    std::sort(todo.begin(), todo.end()); // rows added first are inserted first
    if (!todo.empty())
        writeRows(todo);
}

void Recordset::dropNewRow(quint32 idx)
{
    Snapshot& d = *d_;
    d.rows[idx].flags |= RowDiscarded;
    d.pending.erase(idx);
    const int pos = d.positionOf(idx);
    if (pos >= 0) {
        d.order.erase(d.order.begin() + pos);
        if (d.cur > pos || (d.cur == pos && d.cur >= int(d.order.size())))
            --d.cur;
        emit rowRemoved(pos);
    }
}

void Recordset::cancelUpdate()
{
    Snapshot& d = live();
    if (!hasCurrentRow())
        return;
    const quint32 idx = d.order[size_t(d.cur)];
    if (d.rows[idx].flags & RowNew) {
        dropNewRow(idx);
        int back = d.beforeAdd ? d.positionOf(*d.beforeAdd) : -1;
        if (back < 0)
            back = d.order.empty() ? -1 : qMin(qMax(d.cur, 0), int(d.order.size()) - 1);
        d.beforeAdd.reset();
        setCurrent(back);
        return;
    }
    if (d.pending.erase(idx))
        emit rowChanged(d.cur);
}

void Recordset::cancelBatch()
{
    Snapshot& d = live();
    const qint64 current = hasCurrentRow() ? qint64(d.order[size_t(d.cur)]) : -1;
    bool currentDropped = false;
    bool anyNew = false;
    for (quint32 idx : d.order) {
        if (d.rows[idx].flags & RowNew) {
            d.rows[idx].flags |= RowDiscarded;
            anyNew = true;
            currentDropped = currentDropped || qint64(idx) == current;
        }
    }
    if (anyNew)
        d.order.erase(std::remove_if(d.order.begin(), d.order.end(),
                                     [&](quint32 i) { return (d.rows[i].flags & RowDiscarded) != 0; }),
                      d.order.end());
    d.pending.clear();
    int pos;
    if (currentDropped) {
        pos = d.beforeAdd ? d.positionOf(*d.beforeAdd) : -1;
        if (pos < 0)
            pos = d.order.empty() ? -1 : 0;
    } else if (current >= 0) {
        pos = d.positionOf(quint32(current));
    } else {
        pos = qMin(d.cur, int(d.order.size()));
    }
    d.beforeAdd.reset();
    d.curDeleted = false;
    d.cur = pos;
    emit rowsReset();
    emit currentChanged();
}

EditMode Recordset::editMode() const
{
    if (!hasCurrentRow())
        return EditMode::None;
    const quint32 idx = d_->order[size_t(d_->cur)];
    if (d_->rows[idx].flags & RowNew)
        return EditMode::Add;
    return d_->pending.count(idx) ? EditMode::InProgress : EditMode::None;
}

bool Recordset::hasPendingChanges() const
{
    if (!d_->pending.empty())
        return true;
    for (quint32 idx : d_->order)
        if (d_->rows[idx].flags & RowNew)
            return true;
    return false;
}

namespace {

void execSql(sqlite3* db, const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, Ctx::Write, QString());
}

// Keeps what a write changed in memory, so a rolled-back transaction can put it back.
struct Saved {
    quint32 idx;
    RowRec row;
    std::map<int, QVariant> pending;
    bool hadPending;
    int position; // where a deleted row stood
};

void registerUndo(Transaction* tx, const std::shared_ptr<Snapshot>& snap, std::vector<Saved> saved)
{
    std::weak_ptr<Snapshot> weak = snap;
    tx->addUndo([weak, saved = std::move(saved)]() {
        auto d = weak.lock();
        if (!d || !d->open)
            return;
        for (const Saved& s : saved) {
            d->rows[s.idx] = s.row;
            if (s.hadPending)
                d->pending[s.idx] = s.pending;
            else
                d->pending.erase(s.idx);
            if (d->positionOf(s.idx) < 0) {
                const int at = qBound(0, s.position, int(d->order.size()));
                d->order.insert(d->order.begin() + at, s.idx);
                if (d->curDeleted && d->cur >= at)
                    ++d->cur;
            }
        }
        emit d->owner->rowsReset();
        emit d->owner->currentChanged();
    });
}

} // namespace

void Recordset::writeRows(const std::vector<quint32>& todo)
{
    Snapshot& d = live();
    if (d.table.isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("this record set cannot be changed"));
    const detail::Route route = d.db->writeRoute();
    const QString target = d.target(route.schema);
    const QString what = QStringLiteral("writing to %1").arg(d.table);

    struct Result {
        quint32 idx;
        const char* data;
        qint64 rowid;
    };
    std::vector<Result> results;
    RowBuilder b;

    // Reads back the written columns as stored and merges them into the row.
    auto readBack = [&](qint64 rowid, const std::vector<int>& cols, const char* old) -> const char* {
        QStringList names;
        for (int f : cols)
            names << quoteIdent(d.origin[size_t(f)]);
        Stmt s(route.db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(names.join(u','), target), Ctx::Write);
        s.bind(1, rowid);
        if (!s.step())
            throw DbError(ErrorKind::RowGone, what + QStringLiteral(": the row is gone"));
        b.clear();
        const char* p = old;
        Cell c;
        size_t j = 0;
        for (int f = 0; f < int(d.fields.size()); ++f) {
            if (p)
                p = detail::decodeCell(p, c);
            if (j < cols.size() && cols[j] == f)
                b.column(s.get(), int(j++));
            else if (old)
                b.cell(c);
            else
                b.null();
        }
        return d.arena.store(b.bytes());
    };

    detail::interruptReads(route.db);
    detail::interruptReads(d.db->handle());
    // Outside a transaction the write lock comes first, waited for as a single
    // statement waits for it: a read before it (the schema's version, judged
    // before a write) would meet another writer's lock and fail at once.
    const bool ownTransaction = sqlite3_get_autocommit(route.db);
    if (ownTransaction)
        execSql(route.db, QStringLiteral("BEGIN IMMEDIATE"));
    execSql(route.db, QStringLiteral("SAVEPOINT rs_write"));
    try {
        for (quint32 idx : todo) {
            const RowRec& r = d.rows[idx];
            std::vector<int> cols;
            std::vector<QVariant> vals;
            if (auto p = d.pending.find(idx); p != d.pending.end())
                for (const auto& [f, v] : p->second) {
                    cols.push_back(f);
                    vals.push_back(v);
                }
            if (r.flags & RowNew) {
                QStringList names, marks;
                for (int f : cols) {
                    names << quoteIdent(d.origin[size_t(f)]);
                    marks << QStringLiteral("?");
                }
                const QString sql = cols.empty()
                                        ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(target, names.join(u','), marks.join(u','));
                Stmt s(route.db, sql, Ctx::Write);
                for (size_t i = 0; i < vals.size(); ++i)
                    s.bind(int(i) + 1, vals[i]);
                s.step();
                const qint64 rowid = sqlite3_last_insert_rowid(route.db);
                std::vector<int> all;
                for (int f = 0; f < int(d.fields.size()); ++f)
                    if (d.fields[size_t(f)].updatable)
                        all.push_back(f);
                results.push_back({idx, all.empty() ? r.data : readBack(rowid, all, nullptr), rowid});
                continue;
            }
            if (cols.empty())
                continue;
            // The fields compared: those written; in a table without a key, every
            // field read, since the hidden rowid alone may name another row.
            std::vector<int> compared = cols;
            if (!d.keyed) {
                compared.clear();
                for (int f = 0; f < int(d.fields.size()); ++f)
                    if (d.fields[size_t(f)].updatable)
                        compared.push_back(f);
            }
            QStringList sets, checks;
            for (int f : cols)
                sets << quoteIdent(d.origin[size_t(f)]) + QStringLiteral(" = ?");
            for (int f : compared)
                checks << quoteIdent(d.origin[size_t(f)]) + QStringLiteral(" IS ?");
            Stmt s(route.db,
                   QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
                       .arg(target, sets.join(u','), d.keyWhere(),
                            checks.isEmpty() ? QString() : QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "))),
                   Ctx::Write);
            int k = 1;
            for (const QVariant& v : vals)
                s.bind(k++, v);
            s.bind(k++, r.rowid);
            for (int f : compared)
                detail::bindCell(route.db, s.get(), k++, detail::cellAt(r.data, f));
            s.step();
            if (sqlite3_changes(route.db) != 1) {
                Stmt e(route.db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(target, d.keyWhere()), Ctx::Write);
                e.bind(1, r.rowid);
                if (e.step())
                    throw DbError(ErrorKind::RowChanged,
                                  what + QStringLiteral(": the row was changed by someone else since it was read"));
                throw DbError(ErrorKind::RowGone, what + QStringLiteral(": the row was deleted by someone else"));
            }
            qint64 rowid = r.rowid;
            if (d.keyed) {
                for (size_t i = 0; i < cols.size(); ++i)
                    if (d.origin[size_t(cols[i])].compare(d.keyColumn, Qt::CaseInsensitive) == 0)
                        rowid = vals[i].toLongLong();
            }
            results.push_back({idx, readBack(rowid, cols, r.data), rowid});
        }
        execSql(route.db, QStringLiteral("RELEASE rs_write"));
        if (ownTransaction)
            execSql(route.db, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(route.db, "ROLLBACK TO rs_write", nullptr, nullptr, nullptr);
        sqlite3_exec(route.db, "RELEASE rs_write", nullptr, nullptr, nullptr);
        if (ownTransaction && !sqlite3_get_autocommit(route.db))
            sqlite3_exec(route.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }

    if (route.tx) {
        std::vector<Saved> saved;
        for (const Result& res : results) {
            auto p = d.pending.find(res.idx);
            saved.push_back({res.idx, d.rows[res.idx], p != d.pending.end() ? p->second : std::map<int, QVariant>{},
                             p != d.pending.end(), 0});
        }
        registerUndo(route.tx, d_, std::move(saved));
    }
    for (const Result& res : results) {
        RowRec& r = d.rows[res.idx];
        r.data = res.data;
        r.rowid = res.rowid;
        r.flags &= ~quint32(RowNew);
        d.pending.erase(res.idx);
    }
    if (results.size() > 32) {
        emit rowsReset();
        emit currentChanged();
    } else {
        for (const Result& res : results) {
            const int pos = d.positionOf(res.idx);
            if (pos >= 0)
                emit rowChanged(pos);
        }
    }
}

namespace {

// Deletes the stored row behind r, only when every field read from its table
// still holds the value read: a row that someone else changed since it was
// read is kept (RowChanged), so their edit is not thrown away unseen, and a row
// already deleted is reported as gone (RowGone).
void deleteStoredRow(const Snapshot& d, const RowRec& r)
{
    const detail::Route route = d.db->writeRoute();
    const QString target = d.target(route.schema);
    QStringList checks;
    std::vector<int> compared;
    for (int f = 0; f < int(d.fields.size()); ++f)
        if (d.fields[size_t(f)].updatable) {
            compared.push_back(f);
            checks << quoteIdent(d.origin[size_t(f)]) + QStringLiteral(" IS ?");
        }
    Stmt s(route.db,
           QStringLiteral("DELETE FROM %1 WHERE %2%3")
               .arg(target, d.keyWhere(),
                    checks.isEmpty() ? QString() : QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "))),
           Ctx::Write);
    s.bind(1, r.rowid);
    int k = 2;
    for (int f : compared)
        detail::bindCell(route.db, s.get(), k++, detail::cellAt(r.data, f));
    s.step();
    if (sqlite3_changes(route.db) == 1)
        return;
    const QString what = QStringLiteral("deleting from %1").arg(d.table);
    Stmt e(route.db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(target, d.keyWhere()), Ctx::Write);
    e.bind(1, r.rowid);
    if (e.step())
        throw DbError(ErrorKind::RowChanged, what + QStringLiteral(": the row was changed by someone else since it was read"));
    throw DbError(ErrorKind::RowGone, what + QStringLiteral(": the row was deleted by someone else"));
}

} // namespace

void Recordset::deleteRow()
{
    Snapshot& d = live();
    if (d.table.isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("this record set cannot be changed"));
    if (!hasCurrentRow())
        throw DbError(ErrorKind::NoCurrentRow, QStringLiteral("there is no current row"));
    const int pos = d.cur;
    const quint32 idx = d.order[size_t(pos)];
    d.rowData(idx);
    RowRec& r = d.rows[idx];
    if (r.flags & RowNew) {
        dropNewRow(idx);
        d.cur = pos;
        d.curDeleted = true;
        emit currentChanged();
        return;
    }
    const detail::Route route = d.db->writeRoute();
    detail::interruptReads(route.db);
    detail::interruptReads(d.db->handle());
    deleteStoredRow(d, r);
    if (route.tx) {
        auto p = d.pending.find(idx);
        registerUndo(route.tx, d_,
                     {Saved{idx, r, p != d.pending.end() ? p->second : std::map<int, QVariant>{}, p != d.pending.end(),
                            pos}});
    }
    r.flags |= RowDeleted;
    d.pending.erase(idx);
    d.order.erase(d.order.begin() + pos);
    d.cur = pos;
    d.curDeleted = true;
    emit rowRemoved(pos);
    emit currentChanged();
}

} // namespace plat::data
