/*
 * Wraps the engine's prepared statements and result codes. A Stmt is prepared either from a cursor
 * into a script, which it advances for runScript(), or from a single statement whose Left( calls
 * are quoted. step() asks the judged Database to open a transaction before a write's first step,
 * and step(), reset() and the destructor end it. Engine codes become DbError, with an ErrorKind
 * picked from the code and from whether the caller was reading or writing.
 */
#include "platform/data/storage/statement.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/sql_text.h"

#include <cctype>
#include <cstring>

namespace plat::data::detail {

ErrorKind kindForCode(int rc, Ctx ctx)
{
    // Extended codes are cut to their primary code, so SQLITE_IOERR_READ is handled as
    // SQLITE_IOERR.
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
        // An I/O or permission failure while writing is reported as a write failure, otherwise as
        // an I/O error.
        return ctx == Ctx::Write ? ErrorKind::WriteFailed : ErrorKind::IoError;
    case SQLITE_NOMEM:
        return ctx == Ctx::Write ? ErrorKind::WriteFailed : ErrorKind::IoError;
    default:
        return ErrorKind::Sql;
    }
}

void throwEngine(sqlite3* db, int rc, Ctx ctx, const QString& what)
{
    // Without a connection only the code's own text is available.
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(kindForCode(rc, ctx), what.isEmpty() ? engine : what + QStringLiteral(": ") + engine, rc);
}

namespace {

// A connection compiles a statement with the schema it read last, and reads
// the schema again only when a statement runs: a trigger that another
// connection (or another PC) has dropped meanwhile can still refuse a
// statement (authorizer.h) before any runs. One read of each file's schema
// brings the connection up to date.
void readSchemasAgain(sqlite3* db)
{
    QList<QByteArray> names;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    for (QByteArray& name : names)
        if (name != "temp")
            sqlite3_exec(db, "SELECT 1 FROM \"" + name.replace('"', "\"\"") + "\".sqlite_master LIMIT 1", nullptr, nullptr,
                         nullptr);
}

// BEGIN IMMEDIATE takes the write lock and so counts as a write for the
// engine; it and the other statements that begin and end transactions write
// nothing themselves.
bool controlsTransaction(sqlite3_stmt* s)
{
    const char* sql = sqlite3_sql(s);
    while (sql && (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r'))
        ++sql;
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
        const size_t n = std::strlen(word);
        if (sql && sqlite3_strnicmp(sql, word, int(n)) == 0 && !std::isalnum(static_cast<unsigned char>(sql[n])))
            return true;
    }
    return false;
}

} // namespace

Stmt::Stmt(sqlite3* db, const char*& cursor, Ctx ctx) : db_(db), ctx_(ctx)
{
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, cursor, -1, &s_, &tail);
    // The cursor moves on only after a successful prepare, so a failure leaves it at the statement
    // that failed.
    if (rc == SQLITE_OK)
        cursor = tail;
    prepared(rc);
}

void Stmt::prepared(int rc)
{
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        // Preparing writes nothing, so a Write context is reported with Read kinds: a file that
        // cannot be opened gives IoError, not WriteFailed.
        throwEngine(db_, rc, ctx_ == Ctx::Write ? Ctx::Read : ctx_, QString());
    }
}

void runScript(sqlite3* db, const QByteArray& script, Ctx ctx)
{
    const char* cursor = script.constData();
    while (cursor && *cursor) {
        Stmt s(db, cursor, ctx);
        // Text holding only blanks or comments prepares to no statement, which ends the script.
        if (!s.get())
            break;
        // Each statement is stepped to its end and its rows are dropped; a failing step throws and
        // stops the script.
        while (s.step()) {
        }
    }
}

Stmt::Stmt(sqlite3* db, const QString& sql, Ctx ctx) : db_(db), ctx_(ctx)
{
    const QByteArray text = quoteLeftCalls(sql).toUtf8();
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s_, &tail);
    // An authorization refusal is retried once, after the schema changes of other connections are
    // judged and read, since the refusal may come from a schema the connection no longer matches.
    if (rc == SQLITE_AUTH) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        // What another connection changed meanwhile is judged first, and
        // read (the files attached too).
        if (Database* judged = judgedDatabase(db))
            judged->judgeSchema();
        readSchemasAgain(db);
        rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &s_, &tail);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s_);
        s_ = nullptr;
        throwEngine(db, rc, ctx == Ctx::Write ? Ctx::Read : ctx, QString());
    }
    if (!s_)
        throw DbError(ErrorKind::Sql, QStringLiteral("the statement is empty"));
    if (tail && *tail) {
        for (const char* t = tail; *t; ++t) {
            // Only blanks and semicolons may follow, so "SELECT 1;" passes but a second statement
            // is refused.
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
    // A write not stepped to its end still holds the transaction step() opened; the statement is
    // reset and that transaction committed.
    if (ownTransaction_) {
        sqlite3_reset(s_);
        endOwnTransaction(true);
    }
    sqlite3_finalize(s_);
}

void Stmt::endOwnTransaction(bool commit)
{
    ownTransaction_ = false;
    if (sqlite3_get_autocommit(db_))
        return; // the engine ended it already (a failed write rolls back)
    if (commit && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return;
    // The error code is taken before ROLLBACK, which would replace it.
    const int rc = sqlite3_errcode(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Only a failed COMMIT throws; a rollback the caller asked for ends quietly.
    if (commit)
        throwEngine(db_, rc, Ctx::Write, QStringLiteral("committing"));
}

void Stmt::bindAll(const QVariantList& params)
{
    const int expected = sqlite3_bind_parameter_count(s_);
    // Every parameter must be given: a statement with two ? and three values throws Usage.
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
    if (!started_) {
        started_ = true;
        // Only the first step decides; reads and the transaction statements themselves never open
        // a transaction here, and beforeWrite() tells whether it opened one this Stmt must end.
        if (!sqlite3_stmt_readonly(s_) && !controlsTransaction(s_))
            if (Database* judged = judgedDatabase(db_))
                ownTransaction_ = judged->beforeWrite();
    }
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        if (ownTransaction_) {
            // The statement is reset before COMMIT so it no longer counts as running.
            sqlite3_reset(s_);
            endOwnTransaction(true);
        }
        return false;
    }
    sqlite3_reset(s_);
    if (ownTransaction_) {
        // The message is read before the rollback, which would overwrite it.
        const QString engine = QString::fromUtf8(sqlite3_errmsg(db_));
        endOwnTransaction(false);
        throw DbError(kindForCode(rc, ctx_), engine, rc);
    }
    throwEngine(db_, rc, ctx_, QString());
}

void Stmt::reset()
{
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    // Bindings are cleared too, and started_ goes false, so the next step() decides on a
    // transaction again.
    if (ownTransaction_)
        endOwnTransaction(true);
    started_ = false;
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
            // Unsigned 64-bit values are reinterpreted as signed: 2^64-1 is bound as -1.
            rc = sqlite3_bind_int64(s, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(s, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, since b and t end with their
            // block.
            rc = sqlite3_bind_blob64(s, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            // An empty text is bound as empty text, not as null.
            rc = sqlite3_bind_text64(s, index, t.isEmpty() ? "" : t.constData(), sqlite3_uint64(t.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throwEngine(db, rc, Ctx::Read, QStringLiteral("binding a parameter"));
}

} // namespace plat::data::detail
