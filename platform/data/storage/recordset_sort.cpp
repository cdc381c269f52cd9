// The sort of a record set (Recordset::setSort): the ranks of each field's
// values by the Persian collator (sort_ranks.h), a keyset's field read in one
// pass over the table where that is cheaper than reading its rows.
#include "platform/data/storage/recordset_rows.h"

#include "platform/data/storage/sort_order.h"
#include "platform/data/storage/sort_ranks.h"
#include "platform/data/storage/database.h"

#include <QElapsedTimer>

#include <functional>
#include <limits>
#include <memory>

namespace plat::data {

using detail::Cell;
using detail::Ctx;
using detail::quoteIdent;
using detail::Stmt;

namespace {

constexpr size_t kSortReadBlock = 4096; // rows a sort reads at once

// A field of every row of the table, read in one pass: the id of each rowid's
// value, for rowids from lo to hi.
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

// A part of the rows at a time, each part one read of the file that ends
// before the next: another PC's save waits for one part at most. A part ends
// after kPartMs too (as a keyset's reading does), checked every kPartCheck
// rows: rows read by rowid, whole, from the disk come far slower than a
// field's index.
constexpr int kPart = 16384;
constexpr int kPartMs = 15;
constexpr int kPartCheck = 256;

// Whether a part that has taken `got` rows since `begun` ends there.
bool partEnds(int got, const QElapsedTimer& begun)
{
    return got == kPart || (got % kPartCheck == 0 && begun.elapsed() >= kPartMs);
}
// Passes begun again when another connection wrote between their parts.
constexpr int kPassTries = 3;

// True when the field's values come in the order of an index on it, read
// from the index alone: far less than the table's rows.
bool inIndexOrder(Snapshot& d, const QString& column)
{
    Stmt plan(d.db->handle(),
              QStringLiteral("EXPLAIN QUERY PLAN SELECT _rowid_, %1 FROM main.%2 WHERE %1 IS NOT NULL ORDER BY %1, _rowid_")
                  .arg(column, quoteIdent(d.table)),
              Ctx::Read);
    bool index = false, sorts = false;
    while (plan.step()) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan.get(), 3)));
        index = index || detail.contains(QStringLiteral("COVERING INDEX"));
        sorts = sorts || detail.contains(QStringLiteral("TEMP B-TREE"));
    }
    return index && !sorts;
}

qint64 dataVersion(Snapshot& d)
{
    return d.db->scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

// The pass in the order of the field's index, part by part: the rows without a
// value by rowid, then by value and rowid, each part going on after the last
// row taken. False when another connection wrote between two parts: a row
// whose value moved meanwhile may have been passed over.
bool passInIndexOrder(Snapshot& d, const QString& column, const std::function<void(sqlite3_stmt*)>& take)
{
    const QString t = quoteIdent(d.table);
    const auto stmt = [&](const QString& where) {
        return std::make_unique<Stmt>(d.db->handle(),
                                      QStringLiteral("SELECT _rowid_, %1 FROM main.%2 WHERE %3").arg(column, t, where),
                                      Ctx::Read);
    };
    const auto nulls = stmt(QStringLiteral("%1 IS NULL AND _rowid_ > ? ORDER BY _rowid_").arg(column));
    const auto first = stmt(QStringLiteral("%1 IS NOT NULL ORDER BY %1, _rowid_").arg(column));
    const auto same = stmt(QStringLiteral("%1 = ?1 AND _rowid_ > ?2 ORDER BY _rowid_").arg(column));
    const auto after = stmt(QStringLiteral("%1 > ?1 ORDER BY %1, _rowid_").arg(column));
    struct ValueFree {
        void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
    };
    std::unique_ptr<sqlite3_value, ValueFree> lastValue;
    qint64 lastRowid = std::numeric_limits<qint64>::min();
    enum { Nulls, First, Same, After, Done } phase = Nulls;
    const qint64 version = dataVersion(d);
    while (phase != Done) {
        Stmt* s = nullptr;
        switch (phase) {
        case Nulls:
            s = nulls.get();
            sqlite3_bind_int64(s->get(), 1, lastRowid);
            break;
        case First: s = first.get(); break;
        case Same:
            s = same.get();
            sqlite3_bind_value(s->get(), 1, lastValue.get());
            sqlite3_bind_int64(s->get(), 2, lastRowid);
            break;
        case After:
            s = after.get();
            sqlite3_bind_value(s->get(), 1, lastValue.get());
            break;
        case Done: break;
        }
        int got = 0;
        bool ended = true;
        QElapsedTimer part;
        part.start();
        while (s->step()) {
            take(s->get());
            lastRowid = sqlite3_column_int64(s->get(), 0);
            if (phase != Nulls)
                lastValue.reset(sqlite3_value_dup(sqlite3_column_value(s->get(), 1)));
            if (partEnds(++got, part)) {
                ended = false;
                break;
            }
        }
        s->reset();
        // Where the next part goes on.
        if (phase == Nulls)
            phase = ended ? First : Nulls;
        else if (phase == After && ended)
            phase = Done;
        else if (!ended)
            phase = Same;
        else if (phase == Same)
            phase = After;
        else
            phase = Done; // First, read to its end
        if (phase != Done && dataVersion(d) != version)
            return false;
    }
    return true;
}

// A field of every row of the table: the id of each rowid's value, for rowids
// from lo to hi. Read in the order of an index on the field when there is one
// (the index alone is read), else by rowid; either way in parts.
void scanField(Snapshot& d, int field, qint64 lo, qint64 hi, bool dense, detail::SortColumn& column, FieldScan& out)
{
    const QString name = quoteIdent(d.origin[size_t(field)]);
    const bool asBool = d.fields[size_t(field)].type == FieldType::Boolean;
    const auto reset = [&] {
        out = FieldScan{};
        out.lo = lo;
        out.dense = dense;
        if (dense)
            out.byRowid.assign(size_t(hi - lo + 1), -1);
    };
    const auto take = [&](sqlite3_stmt* s) {
        const qint64 rowid = sqlite3_column_int64(s, 0);
        if (rowid < lo || rowid > hi)
            return;
        const int id = column.idOfColumn(s, 1, asBool);
        if (dense)
            out.byRowid[size_t(rowid - lo)] = id;
        else
            out.sparse[rowid] = id;
    };
    if (inIndexOrder(d, name)) {
        for (int i = 0; i < kPassTries; ++i) {
            reset();
            if (passInIndexOrder(d, name, take))
                return;
        }
    }
    // By rowid: a row's place never moves, whatever another connection writes.
    reset();
    Stmt s(d.db->handle(),
           QStringLiteral("SELECT _rowid_, %1 FROM main.%2 WHERE _rowid_ BETWEEN ? AND ? ORDER BY _rowid_ LIMIT %3")
               .arg(name, quoteIdent(d.table))
               .arg(kPart),
           Ctx::Read);
    for (qint64 from = lo;;) {
        s.bindAll({from, hi});
        int got = 0;
        qint64 rowid = from;
        bool more = false;
        QElapsedTimer part;
        part.start();
        while (s.step()) {
            rowid = sqlite3_column_int64(s.get(), 0);
            take(s.get());
            if (partEnds(++got, part)) {
                more = true;
                break;
            }
        }
        s.reset();
        if (!more || rowid >= hi)
            break;
        from = rowid + 1;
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

} // namespace plat::data
