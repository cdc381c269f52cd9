// The keyset record sets (recordset.h): reading their keys, a slice at a
// time, and the fields of their rows as they are needed.
#include "platform/data/storage/recordset_rows.h"

#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"

#include <limits>

namespace plat::data {

using detail::Cell;
using detail::Ctx;
using detail::quoteIdent;
using detail::RowBuilder;
using detail::Stmt;

// The fields of a row, read first when a keyset does not hold them.
const char* Snapshot::rowData(quint32 idx)
{
    if (unread(idx))
        readRows({idx});
    return rows[idx].data;
}

// Reads the fields of rows of a keyset; a row gone meanwhile reads as nulls.
void Snapshot::readRows(const std::vector<quint32>& idxs)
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
        // A row that is gone is asked too: the source may list a row that never was.
        if (keyset->damaged && showsDamage(r.rowid))
            sourceFailed(DbError(ErrorKind::NotADatabase,
                                 QStringLiteral("the keys' source lists the row %1, which does not meet its condition")
                                     .arg(r.rowid)));
        r.data = arena.store(b.bytes());
        ++keyset->held;
    }
    s.reset();
}

// Reads the block of rows around a position, as a grid shows them.
void Snapshot::readAround(int position)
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
void Snapshot::dropHeldRows()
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

// True when the row shows the keys' source damaged (KeySource::damaged).
bool Snapshot::showsDamage(qint64 key)
{
    detail::Stmt& d = *keyset->damaged;
    sqlite3_bind_int64(d.get(), keyset->damagedKey, key);
    const bool shows = d.step() && sqlite3_column_int(d.get(), 0) != 0;
    sqlite3_reset(d.get()); // the other parameters stay bound
    return shows;
}

// The keys' source met an error of the file's contents: told to `failed`
// after this reading, once, and no more keys are read (without `failed`, the
// error reaches the reader).
void Snapshot::sourceFailed(const DbError& e)
{
    if (!keySource.failed)
        throw e;
    keyset->damaged.reset(); // told once: the reader reads the list anew
    QTimer::singleShot(0, owner, [failed = keySource.failed, error = e] { failed(error); });
    keySource.failed = nullptr;
    if (keyset->reader) {
        keyset->reader.reset();
        keyset->idle.stop();
    }
}

// Appends keys read as rows at the end. Returns the number appended.
size_t Snapshot::appendKeys(size_t count, int budgetMs, size_t soon, int soonUs)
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
            count, budgetMs, soon, soonUs);
    } catch (const DbError& e) {
        const bool contents = e.kind() == ErrorKind::NotADatabase || e.kind() == ErrorKind::Sql;
        if (!contents || !keySource.failed)
            throw;
        // Told after this reading: the reader may read the list anew.
        sourceFailed(e);
        return rows.size() - before;
    }
    if (done) {
        keyset->reader.reset();
        keyset->idle.stop();
    }
    return rows.size() - before;
}

// Reads more keys and tells the owner.
void Snapshot::fetchKeys(size_t count, int budgetMs)
{
    const int first = int(order.size());
    const bool wasReading = keyset && keyset->reader;
    const size_t got = appendKeys(count, budgetMs);
    if (got > 0)
        emit owner->rowsFetched(first, int(order.size()) - 1);
    if (wasReading && !keyset->reader)
        emit owner->fetchFinished();
}

// Until at least n rows are in order, or every key is read.
void Snapshot::fetchUntil(size_t n)
{
    while (fetching() && order.size() < n)
        fetchKeys(n - order.size(), -1);
}

void Snapshot::fetchAll()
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

namespace {

// Pages of the cache of a connection that reads keys apart (2 MiB).
constexpr int kApartCacheKiB = 2048;

} // namespace

KeysetPart::~KeysetPart()
{
    reader.reset();
    row.reset();
    damaged.reset();
    Database::keepSpare(std::move(apart));
}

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
        if (!keys.sql.isEmpty() && !keys.damaged.isEmpty()) {
            part->damaged = std::make_unique<detail::Stmt>(h, keys.damaged, Ctx::Read);
            part->damagedKey = sqlite3_bind_parameter_index(part->damaged->get(), ":key");
            int next = 0;
            for (int i = 1; i <= sqlite3_bind_parameter_count(part->damaged->get()); ++i)
                if (i != part->damagedKey)
                    part->damaged->bind(i, keys.damagedParams.value(next++));
        }
        // Proves the key statement now (a table without rowids has none).
        detail::Stmt(h, statements->keys, Ctx::Read);
    } catch (const DbError&) {
        if (!keys.sql.isEmpty())
            throw;
        return nullptr;
    }
    sqlite3* readOn = h;
    if (keys.apart) {
        part->apart = Database::takeSpare(connectionText(db.filePath(), db.password()));
        part->apart->executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kApartCacheKiB));
        readOn = part->apart->handle();
    }
    // A write of the shared connection closes the key statement, wherever it runs.
    part->reader = std::make_unique<detail::KeyReader>(readOn, *statements, keyParams, keys.pendingParams);
    part->wholeTable = statements->wholeTable && keys.sql.isEmpty();
    return part;
}

void readKeysWhileIdle(const std::shared_ptr<Snapshot>& snapshot)
{
    std::weak_ptr<Snapshot> weak = snapshot;
    QObject::connect(&snapshot->keyset->idle, &QTimer::timeout, snapshot->owner, [weak] {
        auto snap = weak.lock();
        if (!snap || !snap->fetching())
            return;
        try {
            snap->fetchKeys(std::numeric_limits<size_t>::max(), kKeySliceMs);
        } catch (const DbError& e) {
            // Tried again when the keys are next needed, where the error reaches the caller.
            qWarning("reading the keys of a record set failed: %s", e.what());
            snap->keyset->idle.stop();
        }
    });
    snapshot->keyset->idle.start(0);
}

} // namespace plat::data
