#pragma once
// Compact row storage, for the sources of this folder.
//
// A row is a run of cells, each a tag byte and its payload: integers as zig-zag
// varints, reals as eight bytes, text (UTF-8) and blobs as a varint length and the
// bytes. A large table then costs little more in memory than on disk.
#include <sqlite3.h>

#include <QVariant>
#include <QtGlobal>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plat::data::detail {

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

} // namespace plat::data::detail
