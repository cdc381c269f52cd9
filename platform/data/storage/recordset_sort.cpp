// The sort of a record set (Recordset::setSort): the ranks of each field's
// values by the Persian collator (sort_ranks.h), a keyset's field read in one
// pass over the table where that is cheaper than reading its rows.
#include "platform/data/storage/recordset_rows.h"

#include "platform/data/storage/sort_order.h"
#include "platform/data/storage/sort_ranks.h"
#include "platform/data/storage/database.h"

#include <limits>

namespace plat::data {

using detail::Cell;
using detail::Ctx;
using detail::quoteIdent;
using detail::Stmt;

namespace {

constexpr size_t kSortReadBlock = 4096; // rows a sort reads at once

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
    // A part of the rows at a time, each part one read of the file that ends
    // before the next: another PC's save waits for one part at most.
    constexpr int kPart = 16384;
    Stmt s(d.db->handle(),
           QStringLiteral("SELECT _rowid_, %1 FROM main.%2 WHERE _rowid_ BETWEEN ? AND ? ORDER BY _rowid_ LIMIT %3")
               .arg(quoteIdent(d.origin[size_t(field)]), quoteIdent(d.table))
               .arg(kPart),
           Ctx::Read);
    const bool asBool = d.fields[size_t(field)].type == FieldType::Boolean;
    for (qint64 from = lo;;) {
        s.bindAll({from, hi});
        int got = 0;
        qint64 rowid = from;
        while (s.step()) {
            rowid = sqlite3_column_int64(s.get(), 0);
            const int id = column.idOfColumn(s.get(), 1, asBool);
            if (dense)
                out.byRowid[size_t(rowid - lo)] = id;
            else
                out.sparse[rowid] = id;
            ++got;
        }
        s.reset();
        if (got < kPart || rowid >= hi)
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
