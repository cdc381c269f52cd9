#pragma once
// Internals shared by the sources of this folder; not for use outside it.
#include "platform/data/db_error.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat::data {
class Transaction;
}

namespace plat::data::detail {

// What a failing engine call was doing; decides how a code is reported.
enum class Ctx { Open, Read, Write };

ErrorKind kindForCode(int rc, Ctx ctx);
[[noreturn]] void throwEngine(sqlite3* db, int rc, Ctx ctx, const QString& what);

// Where the writes of one database file go: its own handle and "main", or, under a
// transaction spanning two files, the transaction's handle and the attached name.
struct Route {
    sqlite3* db = nullptr;
    QString schema;            // "main" or the name the file is attached under
    Transaction* tx = nullptr; // the open transaction, if any
};

QString quoteIdent(const QString& name);
// The statement with its literals, quoted names and comments blanked out, the
// same length, so that its words and brackets are found where they stand.
QString withoutLiterals(const QString& sql);
// Spells calls of Left(x, n) so the engine takes them for a function call.
QString quoteLeftCalls(const QString& sql);

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql, Ctx ctx);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void bindAll(const QVariantList& params);
    void bind(int index, const QVariant& value); // 1-based
    bool step();                                  // true: a row is ready; false: done
    void reset();
    sqlite3_stmt* get() const { return s_; }
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    Ctx ctx_;
};

void bindVariant(sqlite3* db, sqlite3_stmt* s, int index, const QVariant& value);

// --- compact row storage ---------------------------------------------------
// A row is a run of cells, each a tag byte and its payload: integers as zig-zag
// varints, reals as eight bytes, text (UTF-8) and blobs as a varint length and the
// bytes. A large table then costs little more in memory than on disk.
enum Tag : unsigned char { TNull = 0, TInt = 1, TReal = 2, TText = 3, TBlob = 4 };

struct Cell {
    Tag tag = TNull;
    qint64 i = 0;
    double d = 0;
    const char* p = nullptr; // text or blob bytes
    size_t n = 0;
    const char* begin = nullptr; // the encoded cell
    const char* end = nullptr;
};

const char* decodeCell(const char* p, Cell& out); // returns the next cell's start
Cell cellAt(const char* row, int column);
void bindCell(sqlite3* db, sqlite3_stmt* s, int index, const Cell& c);

class RowBuilder {
public:
    void clear() { buf_.clear(); }
    void null() { buf_.push_back(char(TNull)); }
    void integer(qint64 v);
    void real(double v);
    void text(const char* p, size_t n);
    void blob(const void* p, size_t n);
    void column(sqlite3_stmt* s, int index);
    void variant(const QVariant& v); // null, numbers, bool (as 1/0), text, bytes
    void cell(const Cell& c) { buf_.append(c.begin, size_t(c.end - c.begin)); }
    const std::string& bytes() const { return buf_; }

private:
    void varint(quint64 v);
    std::string buf_;
};

// Memory for encoded rows, handed out in blocks that never move.
class Arena {
public:
    const char* store(const std::string& bytes) { return store(bytes.data(), bytes.size()); }
    const char* store(const char* p, size_t n);
    size_t bytesReserved() const { return reserved_; }

private:
    static constexpr size_t kBlock = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cur_ = nullptr;
    size_t left_ = 0;
    size_t reserved_ = 0;
};

// --- sorting (sort_order.cpp) ----------------------------------------------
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
