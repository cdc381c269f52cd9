/*
 * Sorts row numbers by several keys with a least-significant-key-first radix sort. For each key,
 * from the last to the first, rankRows gives every row a dense integer rank for that field, and
 * sortOrder moves the rows with a stable counting sort on that rank. Because each pass keeps the
 * order of the pass before it among ties, the first key ends up deciding most. The rank and output
 * buffers are reused across passes.
 */
#include "platform/data/sort_order.h"

#include <QByteArray>
#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <string>
#include <unordered_map>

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
    // Bool passes here as well, so true and false compare as the integers 1 and 0.
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

namespace {

// The rank of each row's value of `field`, from 0 (nulls); returns the highest rank given.
quint32 rankRows(const SortSource& source, size_t n, int field, const QCollator& collator, std::vector<quint32>& rank)
{
    // Both forms are kept: two integral values compare exactly as qint64, so large integers are
    // not rounded through double, while any pair with a fraction compares as doubles.
    struct Number {
        size_t row;
        bool isInt;
        qint64 inum;
        double num;
    };
    std::vector<Number> numbers;
    std::vector<std::pair<size_t, QByteArray>> blobs;
    std::vector<QString> texts;
    std::vector<size_t> textRows, textOf;
    // Identical texts share one index into texts, so each distinct text is converted and given a
    // collator key only once.
    std::unordered_map<std::string_view, quint32> storedTexts;
    QHash<QString, quint32> pendingTexts;
    auto addText = [&](size_t row, quint32 index) {
        textRows.push_back(row);
        textOf.push_back(index);
    };
    for (size_t i = 0; i < n; ++i) {
        rank[i] = 0;
        if (const auto bytes = source.storedText(quint32(i), field)) {
            auto [found, added] = storedTexts.try_emplace(*bytes, quint32(texts.size()));
            if (added)
                texts.push_back(QString::fromUtf8(bytes->data(), qsizetype(bytes->size())));
            addText(i, found->second);
            continue;
        }
        const QVariant v = source.value(quint32(i), field);
        // An invalid variant is a null: its rank stays 0.
        if (!v.isValid())
            continue;
        if (isNumber(v)) {
            numbers.push_back({i, isIntegral(v), v.toLongLong(), v.toDouble()});
        } else if (v.typeId() == QMetaType::QByteArray) {
            blobs.emplace_back(i, v.toByteArray());
        } else {
            QString t = v.toString();
            auto found = pendingTexts.constFind(t);
            if (found == pendingTexts.cend()) {
                found = pendingTexts.insert(t, quint32(texts.size()));
                texts.push_back(std::move(t));
            }
            addText(i, *found);
        }
    }

    // Ranks run on across the groups, so numbers rank below texts and texts below bytes. For
    // example, the values null, 5, 3, "b", 3 get the ranks 0, 2, 1, 3, 1.
    quint32 next = 0; // the last rank given; nulls have 0
    auto numberLess = [](const Number& a, const Number& b) {
        return a.isInt && b.isInt ? a.inum < b.inum : a.num < b.num;
    };
    std::stable_sort(numbers.begin(), numbers.end(), numberLess);
    for (size_t j = 0; j < numbers.size(); ++j) {
        // Equal values share a rank, because the rank rises only when the next value is strictly
        // greater.
        if (j == 0 || numberLess(numbers[j - 1], numbers[j]))
            ++next;
        rank[numbers[j].row] = next;
    }

    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    std::vector<quint32> byKey(texts.size());
    for (quint32 j = 0; j < byKey.size(); ++j)
        byKey[j] = j;
    std::sort(byKey.begin(), byKey.end(), [&](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<quint32> textRank(texts.size());
    for (size_t j = 0; j < byKey.size(); ++j) {
        // Distinct texts whose collation keys compare equal get one rank.
        if (j == 0 || keys[byKey[j - 1]].compare(keys[byKey[j]]) != 0)
            ++next;
        textRank[byKey[j]] = next;
    }
    for (size_t j = 0; j < textRows.size(); ++j)
        rank[textRows[j]] = textRank[textOf[j]];

    // Byte values compare byte by byte.
    std::stable_sort(blobs.begin(), blobs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (size_t j = 0; j < blobs.size(); ++j) {
        if (j == 0 || blobs[j - 1].second < blobs[j].second)
            ++next;
        rank[blobs[j].first] = next;
    }
    return next;
}

} // namespace

std::vector<quint32> sortOrder(const SortSource& source, quint32 count, const std::vector<SortKey>& keys)
{
    const size_t n = count;
    std::vector<quint32> rows(n);
    for (quint32 i = 0; i < count; ++i)
        rows[i] = i;
    if (keys.empty())
        return rows;
    QCollator collator(QLocale(QLocale::Persian, QLocale::Iran));
    std::vector<quint32> rank(n);      // of each row, by its number
    std::vector<quint32> buckets;
    std::vector<quint32> sorted(n);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        const quint32 top = rankRows(source, n, k->field, collator, rank);
        // Descending maps rank r to top - r, which keeps it in 0..top but sends nulls last.
        auto at = [&](quint32 row) { return size_t(k->descending ? top - rank[row] : rank[row]); };
        // Counts sit one slot up, so the running sum gives each rank's first place. For ranks 2,
        // 0, 2 with top 2, the counts [0,1,0,2] become [0,1,1,3]: rank 0 starts at 0 and rank 2 at
        // 1.
        buckets.assign(size_t(top) + 2, 0);
        for (quint32 row : rows)
            ++buckets[at(row) + 1];
        for (size_t r = 1; r < buckets.size(); ++r)
            buckets[r] += buckets[r - 1];
        // Rows are placed in their current order, which keeps the sort stable for ties.
        for (quint32 row : rows)
            sorted[buckets[at(row)]++] = row;
        rows.swap(sorted);
    }
    return rows;
}

} // namespace plat::data
