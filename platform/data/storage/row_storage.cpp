/*
 * Encodes rows into compact bytes and reads them back. RowBuilder appends tagged cells to a
 * buffer, and Arena copies finished buffers into blocks that never move. decodeCell and cellAt
 * read cells in sequence, since a cell's length is known only by decoding it. bindCell hands a
 * decoded cell to a statement.
 */
#include "platform/data/storage/row_storage.h"

#include "platform/data/storage/statement.h"

#include <cstring>

namespace plat::data::detail {

namespace {

// Seven bits per byte, lowest group first, with the high bit meaning more follow. For example,
// 0xAC 0x02 gives 0x2C | 2<<7 = 300.
const char* readVarint(const char* p, quint64& v)
{
    v = 0;
    int shift = 0;
    for (;;) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return p;
        shift += 7;
    }
}

} // namespace

const char* decodeCell(const char* p, Cell& c)
{
    c.begin = p;
    c.tag = Tag(static_cast<unsigned char>(*p++));
    switch (c.tag) {
    case TNull:
        break;
    case TInt: {
        quint64 z;
        p = readVarint(p, z);
        // Zig-zag decoding: z 3 gives -2 and z 4 gives 2.
        c.i = qint64(z >> 1) ^ -qint64(z & 1);
        break;
    }
    case TReal:
        // Copied, because the payload has no alignment.
        std::memcpy(&c.d, p, sizeof(double));
        p += sizeof(double);
        break;
    case TText:
    case TBlob: {
        quint64 n;
        p = readVarint(p, n);
        // c.p points into the row itself; the bytes are not copied.
        c.p = p;
        c.n = size_t(n);
        p += n;
        break;
    }
    }
    c.end = p;
    return p;
}

// Reaching column n takes n+1 decodes from the row's start.
Cell cellAt(const char* row, int column)
{
    Cell c;
    const char* p = row;
    for (int i = 0; i <= column; ++i)
        p = decodeCell(p, c);
    return c;
}

void bindCell(sqlite3* db, sqlite3_stmt* s, int index, const Cell& c)
{
    int rc = SQLITE_OK;
    switch (c.tag) {
    case TNull: rc = sqlite3_bind_null(s, index); break;
    case TInt: rc = sqlite3_bind_int64(s, index, c.i); break;
    case TReal: rc = sqlite3_bind_double(s, index, c.d); break;
    // Zero length passes "" so empty text or an empty blob is bound rather than NULL.
    // SQLITE_TRANSIENT makes the engine take its own copy.
    case TText: rc = sqlite3_bind_text64(s, index, c.n ? c.p : "", c.n, SQLITE_TRANSIENT, SQLITE_UTF8); break;
    case TBlob: rc = sqlite3_bind_blob64(s, index, c.n ? c.p : "", c.n, SQLITE_TRANSIENT); break;
    }
    if (rc != SQLITE_OK)
        throwEngine(db, rc, Ctx::Read, QStringLiteral("binding a value"));
}

void RowBuilder::varint(quint64 v)
{
    // For example, 300 gives 0xAC 0x02.
    while (v >= 0x80) {
        buf_.push_back(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    buf_.push_back(char(v));
}

void RowBuilder::integer(qint64 v)
{
    buf_.push_back(char(TInt));
    // v>>63 is all ones for negatives, so -1 becomes 1, 1 becomes 2 and -2 becomes 3.
    varint((quint64(v) << 1) ^ quint64(v >> 63));
}

void RowBuilder::real(double v)
{
    buf_.push_back(char(TReal));
    char b[sizeof(double)];
    std::memcpy(b, &v, sizeof(double));
    buf_.append(b, sizeof(double));
}

void RowBuilder::text(const char* p, size_t n)
{
    buf_.push_back(char(TText));
    varint(n);
    buf_.append(p, n);
}

void RowBuilder::blob(const void* p, size_t n)
{
    buf_.push_back(char(TBlob));
    varint(n);
    buf_.append(static_cast<const char*>(p), n);
}

void RowBuilder::column(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: integer(sqlite3_column_int64(s, i)); break;
    case SQLITE_FLOAT: real(sqlite3_column_double(s, i)); break;
    case SQLITE_TEXT: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        text(t ? t : "", size_t(sqlite3_column_bytes(s, i)));
        break;
    }
    case SQLITE_BLOB: {
        const void* b = sqlite3_column_blob(s, i);
        blob(b, size_t(sqlite3_column_bytes(s, i)));
        break;
    }
    default: null(); break;
    }
}

void RowBuilder::variant(const QVariant& v)
{
    // An invalid or null variant becomes NULL, and any type not listed is stored as its text.
    if (!v.isValid() || v.isNull()) {
        null();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: integer(v.toBool() ? 1 : 0); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        integer(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        real(v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        blob(b.constData(), size_t(b.size()));
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        text(t.constData(), size_t(t.size()));
        break;
    }
    }
}

const char* Arena::store(const char* bytes, size_t n)
{
    // An entry over a quarter block gets a block of its own. Smaller ones are cut from the current
    // block, and a fresh block is opened when one does not fit; the old block's remainder then
    // goes unused. Blocks are never moved.
    if (n > kBlock / 4) {
        blocks_.push_back(std::unique_ptr<char[]>(new char[n]));
        reserved_ += n;
        std::memcpy(blocks_.back().get(), bytes, n);
        return blocks_.back().get();
    }
    if (n > left_) {
        blocks_.push_back(std::unique_ptr<char[]>(new char[kBlock]));
        reserved_ += kBlock;
        cur_ = blocks_.back().get();
        left_ = kBlock;
    }
    char* out = cur_;
    std::memcpy(out, bytes, n);
    cur_ += n;
    left_ -= n;
    return out;
}

} // namespace plat::data::detail
