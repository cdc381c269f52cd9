/*
 * Turns a row source and sort keys into a row order: each key's field is read into a SortColumn,
 * reduced to one rank per row, and the ranks of all keys are combined by orderByRanks().
 */
#include "platform/data/storage/sort_order.h"

#include "platform/data/storage/sort_ranks.h"

#include <numeric>

namespace plat::data {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegral(const QVariant& v)
{
    // Bool counts as integral too, so setVariant() sorts true and false as the integers 1 and 0.
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

std::vector<quint32> sortOrder(const SortSource& source, quint32 count, const std::vector<SortKey>& keys)
{
    // With no keys the rows keep their own order: count 3 gives 0, 1, 2.
    if (keys.empty()) {
        std::vector<quint32> rows(count);
        std::iota(rows.begin(), rows.end(), 0u);
        return rows;
    }
    std::vector<std::vector<int>> ranks;
    std::vector<bool> descending;
    for (const SortKey& k : keys) {
        detail::SortColumn column(count);
        for (quint32 row = 0; row < count; ++row) {
            // Stored UTF-8 bytes, where the source offers them, go in as text without a QVariant
            // being built.
            if (const auto bytes = source.storedText(row, k.field))
                column.setText(row, bytes->data(), bytes->size());
            else
                column.setVariant(row, source.value(row, k.field));
        }
        ranks.push_back(column.ranks());
        descending.push_back(k.descending);
    }
    return detail::orderByRanks(ranks, descending);
}

} // namespace plat::data
