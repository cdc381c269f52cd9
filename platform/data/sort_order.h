#pragma once
// The order of a sort: the one rule by which record sets and printed reports sort rows.
//
//     std::vector<quint32> order = sortOrder(rows.size(), {{2}}, [&](quint32 row, int field) {
//         return rows[row][field];
//     });
//     // order[i] is the row that comes i-th
//
// Rows are compared key by key: nulls come first, then numbers by value, then texts by
// the Persian collation, then bytes; a key may run descending. Rows that are equal on
// every key keep the order they had (the sort is stable).
#include <QVariant>

#include <functional>
#include <vector>

namespace plat::data {

struct SortKey {
    int field = 0;
    bool descending = false;
};

// The rows 0..count-1 in sorted order. value(row, field) gives a row's value of a key's field.
std::vector<quint32> sortOrder(quint32 count, const std::vector<SortKey>& keys,
                               const std::function<QVariant(quint32 row, int field)>& value);

// True for the variant types that hold a number (bool included).
bool isNumber(const QVariant& v);
// A number without a fraction part by its type.
bool isIntegral(const QVariant& v);

} // namespace plat::data
