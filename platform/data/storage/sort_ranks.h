#pragma once
// Ranks of sort values, for the sources of this folder (the rule is sort_order.h's).
#include "platform/data/storage/row_storage.h"

#include <sqlite3.h>

#include <QVariant>
#include <QtGlobal>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::data::detail {

// The values of one sort field, a row at a time, ranked by the rule of
// sort_order.h: each distinct value is kept once (a million rows of a few
// thousand names cost a few thousand texts), and ranks() orders the distinct
// values, then gives each row the rank of its value.
class SortColumn {
public:
    explicit SortColumn(size_t rows = 0); // every row starts as null
    void resize(size_t rows) { ids_.assign(rows, 0); } // every row null again; the values read stay

    void setNull(size_t row);
    void setInteger(size_t row, qint64 v);
    void setReal(size_t row, double v);
    void setText(size_t row, const char* p, size_t n);
    void setBlob(size_t row, const char* p, size_t n);
    void setCell(size_t row, const Cell& c);
    void setVariant(size_t row, const QVariant& v);
    // The same in two steps, for values read apart from their rows: the value's
    // id (a run of equal values, as an index gives them, costs one comparison
    // each), then the id of a row. `asBool`: a real number counts as 1 or 0.
    int idOfColumn(sqlite3_stmt* s, int column, bool asBool);
    void setId(size_t row, int id) { ids_[row] = id; }

    // One rank per row; a lower rank sorts first, equal values share a rank.
    std::vector<int> ranks() const;

private:
    struct Value {
        int cls = 0;      // 0 null, 1 number, 2 text, 3 bytes
        bool isInt = false;
        qint64 i = 0;
        double d = 0;
        std::string_view bytes; // held by store_
    };
    int internBytes(int cls, const char* p, size_t n);
    int internNumber(bool isInt, qint64 i, double d);
    int last_ = -1; // the id idOfColumn() gave last

    std::vector<int> ids_; // the distinct value of each row
    std::vector<Value> values_;
    Arena store_;          // the bytes of the distinct texts and blobs
    std::unordered_map<std::string_view, int> texts_, blobs_;
    std::unordered_map<qint64, int> ints_;
    std::unordered_map<double, int> reals_;
};

// Positions 0..n-1 ordered by the ranks of the sort fields in turn (`descending`
// per field), stable; n is the length of each field's ranks.
std::vector<quint32> orderByRanks(const std::vector<std::vector<int>>& ranks, const std::vector<bool>& descending);

} // namespace plat::data::detail
