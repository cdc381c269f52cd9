/*
 * Turns engine result codes into DbError kinds, prepares single statements, binds values, and
 * encodes rows in a compact format of its own. Each cell of that format is a tag byte followed by
 * a payload. Integers are a zigzag varint, reals are the raw bytes of a double, and text and blobs
 * are a length varint followed by the bytes. RowBuilder writes cells from statement columns or
 * QVariants, decodeCell and cellAt read them back without copying, and bindCell binds one to a
 * parameter. Arena keeps copied bytes at stable addresses.
 */
#include "platform/data/internal.h"

#include "platform/data/identifier.h"

namespace plat::data::detail {

// Only the low byte is used, so an extended code maps like its primary code (SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xff is 5, SQLITE_BUSY). Busy and Locked both become Busy, which callers such
// as the index merging treat as "try later". I/O, open, permission and memory failures count as
// write failures only in a Write context.
ErrorKind kindForCode(int rc, Ctx ctx)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return ErrorKind::NotADatabase;
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_CONSTRAINT:
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
        return ErrorKind::WriteFailed;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
        return ctx == Ctx::Write ? ErrorKind::WriteFailed : ErrorKind::IoError;
    case SQLITE_NOMEM:
        return ctx == Ctx::Write ? ErrorKind::WriteFailed : ErrorKind::IoError;
    default:
        return ErrorKind::Sql;
    }
}

void throwEngine(sqlite3* db, int rc, Ctx ctx, const QString& what)
{
    // With a connection, the message is that connection's latest error; without one, it is the
    // generic text for the code. The code itself is kept in the error.
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(kindForCode(rc, ctx), what.isEmpty() ? engine : what + QStringLiteral(": ") + engine, rc);
}

QString quoteIdent(const QString& name)
{
    return quoteIdentifier(name);
}

// Returns a string of the same length with quoted strings, quoted names and comments blanked to
// spaces, so a position found in the result is a position in the original. A doubled quote
// ('it''s') closes and reopens, so it is still blanked whole. An unclosed one blanks to the end.
QString withoutLiterals(const QString& sql)
{
    QString out = sql;
    const qsizetype n = sql.size();
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < out.size(); ++k)
            out[k] = u' ';
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
            // The end is one past the closing character; blank clips it when the quote was never
            // closed.
            blank(start, i + 1);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            blank(start, i);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            ++i;
            blank(start, i + 1);
        }
    }
    return out;
}

QString quoteLeftCalls(const QString& sql)
{
    // The engine reads LEFT as the join word, so a call Left(x, n) is spelled
    // "Left"(x, n); literals, quoted names and comments are left alone.
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    // Whole words are copied as units, so "myleft(" is never matched part-way.
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            const qsizetype start = i++;
            while (i < n && sql[i] != close)
                ++i;
            // An unclosed quote copies to the end and does not run past it.
            i = qMin(i + 1, n);
            out += QStringView(sql).mid(start, i - start);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype start = i;
            while (i < n && sql[i] != u'\n')
                ++i;
            out += QStringView(sql).mid(start, i - start);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype start = i;
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            i = qMin(i + 2, n);
            out += QStringView(sql).mid(start, i - start);
        } else if (isWord(c)) {
            const qsizetype start = i;
            while (i < n && isWord(sql[i]))
                ++i;
            const QStringView word = QStringView(sql).mid(start, i - start);
            qsizetype j = i;
            while (j < n && sql[j].isSpace())
                ++j;
            // A call needs the word "left" (any case), then optional spaces, then '(', and no '.'
            // right before it. "LEFT JOIN" and "t.left(" stay as they are, while "Left (x, 2)"
            // becomes "\"Left\" (x, 2)".
            const bool call = word.compare(u"left", Qt::CaseInsensitive) == 0 && j < n && sql[j] == u'('
                              && (start == 0 || sql[start - 1] != u'.');
            if (call)
                out += u'"' + word.toString() + u'"';
            else
                out += word;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

Stmt::Stmt(sqlite3* db, const QString& sql, Ctx ctx) : db_(db), ctx_(ctx)
{
    const QByteArray text = quoteLeftCalls(sql).toUtf8();
    const char* tail = nullptr;
    // The text is passed with its byte length so the engine does not have to look for a
    // terminator.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s_, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        // A statement that fails to compile is never reported as a write failure: a Write context
        // is lowered to Read.
        throwEngine(db, rc, ctx == Ctx::Write ? Ctx::Read : ctx, QString());
    }
    // Text made only of spaces or comments prepares without error but yields no statement.
    if (!s_)
        throw DbError(ErrorKind::Sql, QStringLiteral("the statement is empty"));
    // Only spaces, tabs, newlines and semicolons may follow the first statement: "SELECT 1;"
    // passes, but "SELECT 1; SELECT 2" throws.
    if (tail && *tail) {
        for (const char* t = tail; *t; ++t) {
            if (!std::strchr(" \t\r\n;", *t)) {
                sqlite3_finalize(s_);
                s_ = nullptr;
                throw DbError(ErrorKind::Sql, QStringLiteral("only one statement may be given"));
            }
        }
    }
}

Stmt::~Stmt()
{
    sqlite3_finalize(s_);
}

void Stmt::bindAll(const QVariantList& params)
{
    // The count must match exactly; values are bound to positions 1, 2, … in list order.
    const int expected = sqlite3_bind_parameter_count(s_);
    if (expected != params.size())
        throw DbError(ErrorKind::Usage, QStringLiteral("the statement takes %1 parameters, %2 given")
                                            .arg(expected)
                                            .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bind(i + 1, params[i]);
}

void Stmt::bind(int index, const QVariant& value)
{
    bindVariant(db_, s_, index, value);
}

bool Stmt::step()
{
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before throwing so that it can be run again.
    sqlite3_reset(s_);
    throwEngine(db_, rc, ctx_, QString());
}

void Stmt::reset()
{
    // Bindings are cleared too, so a rerun that binds nothing sees NULLs rather than the last
    // values.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

void bindVariant(sqlite3* db, sqlite3_stmt* s, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        // A null QString is still text in Qt 6 (isNull() is false), so "" stays "".
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(s, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(s, index, value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Values above the qint64 range wrap to negatives; 2^64−1 binds as −1.
            rc = sqlite3_bind_int64(s, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(s, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob64(s, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            // An empty string passes "" rather than a null pointer, so it binds as empty text, not
            // NULL. The bytes are copied because t is local.
            rc = sqlite3_bind_text64(s, index, t.isEmpty() ? "" : t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throwEngine(db, rc, Ctx::Read, QStringLiteral("binding a parameter"));
}

// --- cells -------------------------------------------------------------------

namespace {

// Little-endian base 128: seven bits per byte, low bits first, with the high bit meaning "more
// follows". The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300.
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

// c.begin and c.end bracket the whole cell. For text and blobs, c.p points into the buffer itself,
// so the buffer must outlive the cell.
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
        // Zigzag decoding: z = 3 gives 1 ^ −1 = −2, and z = 4 gives 2.
        c.i = qint64(z >> 1) ^ -qint64(z & 1);
        break;
    }
    case TReal:
        // memcpy reads the double even when it is not aligned.
        std::memcpy(&c.d, p, sizeof(double));
        p += sizeof(double);
        break;
    case TText:
    case TBlob: {
        quint64 n;
        p = readVarint(p, n);
        c.p = p;
        c.n = size_t(n);
        p += n;
        break;
    }
    }
    c.end = p;
    return p;
}

// Decodes column + 1 cells from the start of the row, so the cost grows with the column; column 0
// decodes one cell.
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
    // Empty text or blobs pass "" so that they bind as empty values, not NULL; the bytes are
    // copied.
    case TText: rc = sqlite3_bind_text64(s, index, c.n ? c.p : "", c.n, SQLITE_TRANSIENT, SQLITE_UTF8); break;
    case TBlob: rc = sqlite3_bind_blob64(s, index, c.n ? c.p : "", c.n, SQLITE_TRANSIENT); break;
    }
    if (rc != SQLITE_OK)
        throwEngine(db, rc, Ctx::Read, QStringLiteral("binding a value"));
}

// This is the inverse of readVarint: 300 is written as 0xAC 0x02.
void RowBuilder::varint(quint64 v)
{
    while (v >= 0x80) {
        buf_.push_back(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    buf_.push_back(char(v));
}

void RowBuilder::integer(qint64 v)
{
    buf_.push_back(char(TInt));
    // Zigzag encoding: −2 becomes 3 and 2 becomes 4, so small values of either sign take one byte.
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

// The cell follows the column's storage class; NULL and any other class become a null cell. A text
// pointer the engine returns null is written as empty text.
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

// Types are grouped as in bindVariant, so a value stored here decodes to the same storage class
// that bindVariant would bind.
void RowBuilder::variant(const QVariant& v)
{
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

// Copies the bytes and returns an address that stays valid while the arena lives. reserved_ counts
// every byte allocated.
const char* Arena::store(const char* bytes, size_t n)
{
    // A value larger than a quarter of a block gets its own block of exactly its size. The current
    // block is left as it is, so later small values go on filling it.
    if (n > kBlock / 4) {
        blocks_.push_back(std::unique_ptr<char[]>(new char[n]));
        reserved_ += n;
        std::memcpy(blocks_.back().get(), bytes, n);
        return blocks_.back().get();
    }
    // When the current block lacks room, a fresh one is started and whatever was left in the old
    // block goes unused.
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

namespace plat::data {

QString quoteIdentifier(const QString& name)
{
    // Wraps the name in double quotes and doubles any quote inside it: a"b becomes "a""b".
    QString out = QStringLiteral("\"");
    for (QChar c : name) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    return out + u'"';
}

} // namespace plat::data
