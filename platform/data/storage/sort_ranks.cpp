/*
 * Ranks the values of one sort field. Each row's value is interned to an id, so equal values share
 * one entry, and id 0 is always the null entry. ranks() sorts the distinct entries by class, then
 * by number, collated text or bytes, and gives each row its entry's rank. orderByRanks() then
 * turns the ranks of several fields into a stable row order by counting sorts from the last field
 * to the first.
 */
#include "platform/data/storage/sort_ranks.h"

#include "platform/data/storage/sort_order.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace plat::data::detail {

namespace {
constexpr int kNull = 0;
}

SortColumn::SortColumn(size_t rows) : ids_(rows, kNull)
{
    values_.push_back(Value{});
}

int SortColumn::internBytes(int cls, const char* p, size_t n)
{
    // Texts and blobs have separate maps, so the same bytes as text and as blob stay two values of
    // different class.
    auto& map = cls == 2 ? texts_ : blobs_;
    // An empty value may come with a null pointer, so it is keyed on an empty literal and nothing
    // is copied into the arena.
    const std::string_view key(n ? p : "", n);
    if (auto it = map.find(key); it != map.end())
        return it->second;
    const std::string_view kept(n ? store_.store(key.data(), n) : "", n);
    Value v;
    v.cls = cls;
    v.bytes = kept;
    values_.push_back(v);
    const int id = int(values_.size()) - 1;
    // The map key is the arena's copy, since the caller's buffer may not outlive this call.
    map.emplace(kept, id);
    return id;
}

int SortColumn::internNumber(bool isInt, qint64 i, double d)
{
    if (isInt) {
        // Integers and reals are interned apart, so 2 and 2.0 get two ids; ranks() still gives
        // them the same rank.
        if (auto it = ints_.find(i); it != ints_.end())
            return it->second;
    } else if (auto it = reals_.find(d); it != reals_.end()) {
        return it->second;
    }
    Value v;
    v.cls = 1;
    v.isInt = isInt;
    v.i = isInt ? i : qint64(d);
    v.d = isInt ? double(i) : d;
    values_.push_back(v);
    const int id = int(values_.size()) - 1;
    if (isInt)
        ints_.emplace(i, id);
    else
        reals_.emplace(d, id);
    return id;
}

void SortColumn::setNull(size_t row) { ids_[row] = kNull; }
void SortColumn::setInteger(size_t row, qint64 v) { ids_[row] = internNumber(true, v, 0); }
void SortColumn::setReal(size_t row, double v) { ids_[row] = internNumber(false, 0, v); }
void SortColumn::setText(size_t row, const char* p, size_t n) { ids_[row] = internBytes(2, p, n); }
void SortColumn::setBlob(size_t row, const char* p, size_t n) { ids_[row] = internBytes(3, p, n); }

void SortColumn::setCell(size_t row, const Cell& c)
{
    switch (c.tag) {
    case TNull: setNull(row); break;
    case TInt: setInteger(row, c.i); break;
    case TReal: setReal(row, c.d); break;
    case TText: setText(row, c.p, c.n); break;
    case TBlob: setBlob(row, c.p, c.n); break;
    }
}

void SortColumn::setVariant(size_t row, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        setNull(row);
        return;
    }
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        setReal(row, v.toDouble());
        return;
    }
    // Bool falls here through isIntegral(), so true is stored as the integer 1.
    if (isIntegral(v)) {
        setInteger(row, v.toLongLong());
        return;
    }
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        setBlob(row, b.constData(), size_t(b.size()));
        return;
    }
    const QByteArray t = v.toString().toUtf8();
    setText(row, t.constData(), size_t(t.size()));
}

int SortColumn::idOfColumn(sqlite3_stmt* s, int column, bool asBool)
{
    const int type = sqlite3_column_type(s, column);
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        const int cls = type == SQLITE_TEXT ? 2 : 3;
        const char* p = type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(s, column))
                                            : static_cast<const char*>(sqlite3_column_blob(s, column));
        const size_t n = size_t(sqlite3_column_bytes(s, column));
        // A run of equal texts or blobs, as an index returns them, matches the last id with one
        // comparison and skips the hash lookup; numbers always go to their map.
        if (last_ >= 0 && values_[size_t(last_)].cls == cls && values_[size_t(last_)].bytes == std::string_view(p ? p : "", n))
            return last_;
        return last_ = internBytes(cls, p, n);
    }
    switch (type) {
    case SQLITE_INTEGER: return last_ = internNumber(true, sqlite3_column_int64(s, column), 0);
    case SQLITE_FLOAT:
        if (asBool)
            return last_ = internNumber(true, sqlite3_column_double(s, column) != 0, 0);
        return last_ = internNumber(false, 0, sqlite3_column_double(s, column));
    default: return last_ = kNull;
    }
}

std::vector<int> SortColumn::ranks() const
{
    // The distinct values in order; equal ones share a rank.
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    // Each distinct text gets one collation key up front, so the sort compares keys instead of
    // collating texts again; keyOf maps an entry id to its key.
    std::vector<QCollatorSortKey> keys;
    std::vector<int> keyOf(values_.size(), -1);
    for (size_t i = 0; i < values_.size(); ++i) {
        if (values_[i].cls == 2) {
            keyOf[i] = int(keys.size());
            keys.push_back(collator.sortKey(
                QString::fromUtf8(values_[i].bytes.data(), qsizetype(values_[i].bytes.size()))));
        }
    }
    auto compare = [&](int a, int b) {
        const Value& x = values_[size_t(a)];
        const Value& y = values_[size_t(b)];
        if (x.cls != y.cls)
            return x.cls < y.cls ? -1 : 1;
        switch (x.cls) {
        case 1:
            // Two integers compare exactly; any pair with a real compares as doubles, so integer 3
            // sorts after real 2.5.
            if (x.isInt && y.isInt)
                return x.i < y.i ? -1 : x.i > y.i;
            return x.d < y.d ? -1 : x.d > y.d;
        case 2: return keys[size_t(keyOf[size_t(a)])].compare(keys[size_t(keyOf[size_t(b)])]);
        case 3: return x.bytes < y.bytes ? -1 : x.bytes > y.bytes;
        default: return 0;
        }
    };
    std::vector<int> distinct(values_.size());
    std::iota(distinct.begin(), distinct.end(), 0);
    std::stable_sort(distinct.begin(), distinct.end(), [&](int a, int b) { return compare(a, b) < 0; });
    std::vector<int> rankOf(values_.size());
    int rank = 0;
    // Ranks are dense: sorted entries null, 2, 2.0, 5 get 0, 1, 1, 2. Null always takes rank 0,
    // since entry 0 exists whether or not a row uses it.
    for (size_t k = 0; k < distinct.size(); ++k) {
        if (k > 0 && compare(distinct[k - 1], distinct[k]) != 0)
            ++rank;
        rankOf[size_t(distinct[k])] = rank;
    }
    std::vector<int> out(ids_.size());
    for (size_t r = 0; r < ids_.size(); ++r)
        out[r] = rankOf[size_t(ids_[r])];
    return out;
}

std::vector<quint32> orderByRanks(const std::vector<std::vector<int>>& ranks, const std::vector<bool>& descending)
{
    // Every field's ranks must have the same length; no fields at all gives an empty order.
    const size_t n = ranks.empty() ? 0 : ranks.front().size();
    std::vector<quint32> pos(n);
    std::iota(pos.begin(), pos.end(), 0u);
    // A stable counting sort by the ranks of the last field, then of the one
    // before, and so on: the first field decides, ties keep the order they had.
    std::vector<quint32> sorted(n);
    std::vector<size_t> start;
    for (size_t k = ranks.size(); k-- > 0;) {
        const std::vector<int>& r = ranks[k];
        int top = 0;
        for (int v : r)
            top = std::max(top, v);
        // Descending flips a rank against the field's top, so the counting sort itself always runs
        // ascending and ties stay in their earlier order.
        auto at = [&](quint32 i) { return size_t(descending[k] ? top - r[i] : r[i]); };
        // Counts go one slot up, so after the running sum start[v] is the first place for rank v:
        // ranks 2, 0, 2, 1 give start 0, 1, 2, 4 and the order 1, 3, 0, 2.
        start.assign(size_t(top) + 2, 0);
        for (quint32 i : pos)
            ++start[at(i) + 1];
        for (size_t b = 1; b < start.size(); ++b)
            start[b] += start[b - 1];
        for (quint32 i : pos)
            sorted[start[at(i)]++] = i;
        pos.swap(sorted);
    }
    return pos;
}

} // namespace plat::data::detail
