#pragma once
// The order of a sort: the one rule by which record sets and printed reports sort rows.
//
//     struct Rows : plat::data::SortSource {
//         QVariant value(quint32 row, int field) const override { return table[row][field]; }
//     } rows;
//     std::vector<quint32> order = sortOrder(rows, count, {{2}, {0, true}});
//     // order[i] is the row that comes i-th
//
// Rows are compared key by key: nulls come first, then numbers by value, then texts by
// the Persian collation, then bytes; a key may run descending. Rows that are equal on
// every key keep the order they had (the sort is stable). Each field's distinct values
// are kept once and ranked (each distinct text collated once); the rows are then
// ordered by stable counting sorts on the ranks of the last key, then of the one
// before, and so on. A keyset record set ranks a field read straight from its table
// the same way (detail::SortColumn, sort_ranks.h).
#include <QVariant>

#include <optional>
#include <string_view>
#include <vector>

namespace plat::data {

struct SortKey {
    int field = 0;
    bool descending = false;
};

// What a sort reads of the rows.
class SortSource {
public:
    virtual ~SortSource() = default;
    // The row's value of the field; null is an invalid QVariant.
    virtual QVariant value(quint32 row, int field) const = 0;
    // The UTF-8 bytes of the row's text in the field, where the source keeps them so
    // (quicker than value()); nothing for every other value.
    virtual std::optional<std::string_view> storedText(quint32, int) const { return std::nullopt; }
};

// The rows 0..count-1 in sorted order.
std::vector<quint32> sortOrder(const SortSource& rows, quint32 count, const std::vector<SortKey>& keys);

// True for the variant types that hold a number (bool included).
bool isNumber(const QVariant& v);
// A number without a fraction part by its type.
bool isIntegral(const QVariant& v);

} // namespace plat::data
