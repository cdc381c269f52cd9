// Editing a record set and writing its rows: adding, changing, cancelling,
// and the writes themselves, each compared with the values read so that
// another writer's change is never overwritten unseen (recordset.h).
#include "platform/data/storage/recordset_rows.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/transaction.h"

namespace plat::data {

using detail::Cell;
using detail::Ctx;
using detail::quoteIdent;
using detail::RowBuilder;
using detail::Stmt;

// Appends a blank record marked RowNew to rows and its index to order, then makes it current. It
// records the row that was current in beforeAdd so a cancel can return to it. It throws Usage when
// the set has no table to write to.
void Recordset::addNew()
{
    Snapshot& d = live();
    // Rows still unfetched would otherwise be appended after the new one.
    d.fetchAll(); // the new row comes after every row
    if (d.table.isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("this record set cannot be changed"));
    // beforeAdd holds an index into rows, not a position, so it still names the same row after
    // rows in order move.
    if (hasCurrentRow())
        d.beforeAdd = d.order[size_t(d.cur)];
    else
        d.beforeAdd.reset();
    RowRec r;
    r.flags = RowNew;
    d.rows.push_back(r);
    // rows only grows, so the new record's index is its last slot. With ten records read, the new
    // one is index 10, shown at position 10.
    d.order.push_back(quint32(d.rows.size() - 1));
    d.curDeleted = false;
    d.cur = int(d.order.size()) - 1;
    emit rowInserted(d.cur);
    emit currentChanged();
}

// Touches the database only when the current row is new or has pending edits; any other row
// returns at once.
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
    // Every row in view order that is new or has pending edits.
    std::vector<quint32> todo;
    for (quint32 idx : d.order)
        if ((d.rows[idx].flags & RowNew) || d.pending.count(idx))
            todo.push_back(idx);
    // Indices into rows grow with creation, so sorting by index, not by position, gives creation
    // order.
    std::sort(todo.begin(), todo.end()); // rows added first are inserted first
    if (!todo.empty())
        writeRows(todo);
}

// Takes a new row out of view: it is marked discarded, its edits are dropped and its slot in order
// is erased. The caller chooses the current row and emits currentChanged.
void Recordset::dropNewRow(quint32 idx)
{
    Snapshot& d = *d_;
    d.rows[idx].flags |= RowDiscarded;
    d.pending.erase(idx);
    const int pos = d.positionOf(idx);
    if (pos >= 0) {
        d.order.erase(d.order.begin() + pos);
        // A current row after the removed slot moves back one. The removed current row at the end
        // falls back to the new last row: with five rows and cur 4 removed, cur becomes 3. A
        // current row removed from the middle keeps its position, which now holds the next row.
        if (d.cur > pos || (d.cur == pos && d.cur >= int(d.order.size())))
            --d.cur;
        emit rowRemoved(pos);
    }
}

// For a new row, discards it and goes back to the row current before addNew. For a stored row,
// only its pending edits are dropped. With no current row, nothing happens.
void Recordset::cancelUpdate()
{
    Snapshot& d = live();
    if (!hasCurrentRow())
        return;
    const quint32 idx = d.order[size_t(d.cur)];
    if (d.rows[idx].flags & RowNew) {
        dropNewRow(idx);
        int back = d.beforeAdd ? d.positionOf(*d.beforeAdd) : -1;
        // Without a surviving beforeAdd row, stays at the current position clamped to the last
        // row, or -1 when no row is left.
        if (back < 0)
            back = d.order.empty() ? -1 : qMin(qMax(d.cur, 0), int(d.order.size()) - 1);
        d.beforeAdd.reset();
        setCurrent(back);
        return;
    }
    if (d.pending.erase(idx))
        emit rowChanged(d.cur);
}

// Discards every new row and every pending edit at once, keeping the current row by its index when
// it survives.
void Recordset::cancelBatch()
{
    Snapshot& d = live();
    // The current row as an index into rows, widened so that -1 can mean none.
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
    // Order is compacted only when some new row was marked.
    if (anyNew)
        d.order.erase(std::remove_if(d.order.begin(), d.order.end(),
                                     [&](quint32 i) { return (d.rows[i].flags & RowDiscarded) != 0; }),
                      d.order.end());
    d.pending.clear();
    int pos;
    // Dropped current row: back to the beforeAdd row, else the first row. Surviving current row:
    // its new position. No current row: the old position, clamped to one past the end.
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
    // Several rows may have vanished at once, so views are told to rebuild rather than told row by
    // row.
    emit rowsReset();
    emit currentChanged();
}

// Add for a new current row, InProgress for one with pending edits, otherwise None.
EditMode Recordset::editMode() const
{
    if (!hasCurrentRow())
        return EditMode::None;
    const quint32 idx = d_->order[size_t(d_->cur)];
    if (d_->rows[idx].flags & RowNew)
        return EditMode::Add;
    return d_->pending.count(idx) ? EditMode::InProgress : EditMode::None;
}

// True while any edit is pending or any new row is still in view.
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

// Runs statement text on the connection; the engine's message string is freed, and a failure is
// reported by throwEngine from the connection's error state.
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
    // Index into rows of the saved record.
    quint32 idx;
    // The record as it stood before the write or delete.
    RowRec row;
    std::map<int, QVariant> pending;
    // Tells an absent pending entry from an empty one, so undo restores exactly which of the two
    // there was.
    bool hadPending;
    int position; // where a deleted row stood
};

// Gives the transaction a callback that puts the saved records, their pending edits and their
// places back on rollback. A weak pointer is captured, so a snapshot already freed or closed is
// left alone.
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
            // A deleted row is put back at its old position, bounded to the current size. When the
            // current slot is the deleted row's slot or after it, cur moves along so it names the
            // same slot.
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


// Tells why a write that changed no row did not: the row is there with other
// values than those read (RowChanged), or gone (RowGone).
[[noreturn]] void throwChangedOrGone(const Snapshot& d, const detail::Route& route, const QString& target, qint64 rowid,
                                     const QString& what)
{
    // Probes by the key alone, with the rowid bound as its one parameter. A row found means the
    // compared values differed, so RowChanged; none found means RowGone.
    Stmt e(route.db, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(target, d.keyWhere()), Ctx::Write);
    e.bind(1, rowid);
    if (e.step())
        throw DbError(ErrorKind::RowChanged, what + QStringLiteral(": the row was changed by someone else since it was read"));
    throw DbError(ErrorKind::RowGone, what + QStringLiteral(": the row was deleted by someone else"));
}

// One write of rows of a record set (update(), updateBatch()): a new row is
// inserted, a changed row updated where the fields it compares still hold the
// values read; each is read back as stored. All inside one savepoint: every
// row or none.
class RowsWrite {
public:
    struct Result {
        // Index into rows of the row written.
        quint32 idx;
        // The row as stored, encoded and held in the snapshot's arena.
        const char* data;
        // The row's id after the write, which a written key column can change.
        qint64 rowid;
    };

    explicit RowsWrite(Snapshot& d)
        : d(d), route(d.db->writeRoute()), target(d.target(route.schema)),
          what(QStringLiteral("writing to %1").arg(d.table))
    {
    }

    // Writes the rows; what they became is in `results`.
    void run(const std::vector<quint32>& todo)
    {
        // Outside a transaction the write lock comes first, waited for as a
        // single statement waits for it: a read before it (the schema's
        // version, judged before a write) would meet another writer's lock and
        // fail at once.
        const bool ownTransaction = sqlite3_get_autocommit(route.db);
        // With no transaction open, one is begun here and committed on success.
        if (ownTransaction)
            execSql(route.db, QStringLiteral("BEGIN IMMEDIATE"));
        // The savepoint makes a batch all or nothing, also inside a caller's transaction.
        execSql(route.db, QStringLiteral("SAVEPOINT rs_write"));
        try {
            for (quint32 idx : todo) {
                std::vector<int> cols;
                std::vector<QVariant> vals;
                // Pending edits sit in a std::map keyed by field number, so cols comes out
                // ascending, the order readBack's merge needs.
                if (auto p = d.pending.find(idx); p != d.pending.end())
                    for (const auto& [f, v] : p->second) {
                        cols.push_back(f);
                        vals.push_back(v);
                    }
                // A new row is inserted even without edits. A stored row without edits is skipped.
                if (d.rows[idx].flags & RowNew)
                    insert(idx, cols, vals);
                else if (!cols.empty())
                    change(idx, cols, vals);
            }
            execSql(route.db, QStringLiteral("RELEASE rs_write"));
            if (ownTransaction)
                execSql(route.db, QStringLiteral("COMMIT"));
        } catch (...) {
            // Errors from the rollback statements are ignored so the first exception is what is
            // rethrown. An outer rollback runs only for a transaction begun here and still open.
            sqlite3_exec(route.db, "ROLLBACK TO rs_write", nullptr, nullptr, nullptr);
            sqlite3_exec(route.db, "RELEASE rs_write", nullptr, nullptr, nullptr);
            if (ownTransaction && !sqlite3_get_autocommit(route.db))
                sqlite3_exec(route.db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    const detail::Route& writeRoute() const { return route; }

    std::vector<Result> results;

private:
    // Inserts the edited fields, or DEFAULT VALUES with none. It then reads back every updatable
    // field by the new rowid, so defaults and the engine's conversions show. With no updatable
    // field, the record's data is kept.
    void insert(quint32 idx, const std::vector<int>& cols, const std::vector<QVariant>& vals)
    {
        const RowRec& r = d.rows[idx];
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
    }

    void change(quint32 idx, const std::vector<int>& cols, const std::vector<QVariant>& vals)
    {
        const RowRec& r = d.rows[idx];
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
        // The statement's shape is UPDATE t SET a = ?,b = ? WHERE key AND a IS ? AND b IS ?.
        // Parameters bind new values, then the rowid, then the values read. For cols {2,5} in a
        // keyed table, 1 and 2 are new values, 3 is the rowid, and 4 and 5 are the old cells of
        // fields 2 and 5. IS lets NULL match NULL.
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
        // Any count but one means the compared values no longer matched, or the row is gone.
        if (sqlite3_changes(route.db) != 1)
            throwChangedOrGone(d, route, target, r.rowid, what);
        qint64 rowid = r.rowid;
        // When the key column itself was written, the row is read back by its new key value.
        // Column names are matched case-insensitively.
        if (d.keyed) {
            for (size_t i = 0; i < cols.size(); ++i)
                if (d.origin[size_t(cols[i])].compare(d.keyColumn, Qt::CaseInsensitive) == 0)
                    rowid = vals[i].toLongLong();
        }
        // Passing the old data keeps the unwritten fields as read.
        results.push_back({idx, readBack(rowid, cols, r.data), rowid});
    }

    // Reads back the written columns as stored and merges them into the row.
    const char* readBack(qint64 rowid, const std::vector<int>& cols, const char* old)
    {
        QStringList names;
        for (int f : cols)
            names << quoteIdent(d.origin[size_t(f)]);
        Stmt s(route.db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(names.join(u','), target), Ctx::Write);
        s.bind(1, rowid);
        if (!s.step())
            throw DbError(ErrorKind::RowGone, what + QStringLiteral(": the row is gone"));
        b.clear();
        // Walks every field in order, decoding the old row one cell at a time. A written field
        // takes the column read, in the order of cols. Any other field copies its old cell, or
        // NULL when there is no old row. For fields 0..3 and cols {1,3}, the result is old 0, read
        // 0, old 2, read 1.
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
        // The arena copy keeps the pointer valid after b is reused.
        return d.arena.store(b.bytes());
    }

    Snapshot& d;
    const detail::Route route;
    const QString target;
    const QString what;
    RowBuilder b;
};

} // namespace

// The database is written first; memory changes only when every row succeeded.
void Recordset::writeRows(const std::vector<quint32>& todo)
{
    Snapshot& d = live();
    if (d.table.isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("this record set cannot be changed"));
    RowsWrite write(d);
    write.run(todo);
    const std::vector<RowsWrite::Result>& results = write.results;

    // Inside a caller's transaction, the state before the write is saved for undo. This must
    // happen before the loop below overwrites it. The written rows stay in order, so position 0 is
    // never used.
    if (Transaction* tx = write.writeRoute().tx) {
        std::vector<Saved> saved;
        for (const RowsWrite::Result& res : results) {
            auto p = d.pending.find(res.idx);
            saved.push_back({res.idx, d.rows[res.idx], p != d.pending.end() ? p->second : std::map<int, QVariant>{},
                             p != d.pending.end(), 0});
        }
        registerUndo(tx, d_, std::move(saved));
    }
    for (const RowsWrite::Result& res : results) {
        RowRec& r = d.rows[res.idx];
        r.data = res.data;
        r.rowid = res.rowid;
        r.flags &= ~quint32(RowNew);
        d.pending.erase(res.idx);
    }
    // Past 32 rows, one reset replaces the per-row signals.
    if (results.size() > 32) {
        emit rowsReset();
        emit currentChanged();
    } else {
        for (const RowsWrite::Result& res : results) {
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
    // Every updatable field is compared, keyed table or not. The rowid binds the key parameter 1,
    // and the old cells follow from 2.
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
    if (sqlite3_changes(route.db) != 1)
        throwChangedOrGone(d, route, target, r.rowid, QStringLiteral("deleting from %1").arg(d.table));
}

} // namespace

// A new row is only dropped from memory. A stored row is deleted in the database first, then taken
// out of order while its record stays in rows, marked deleted, so other indices keep their
// meaning. cur stays at the slot, with curDeleted set, and the slot now holds the next row.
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
    deleteStoredRow(d, r);
    if (route.tx) {
        auto p = d.pending.find(idx);
        // The position is saved so a rollback reinserts the row where it stood.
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
