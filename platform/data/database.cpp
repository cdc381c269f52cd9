/*
 * Opens SQLite files, with a key when a password is given, and runs statements, backups and
 * restores on them. openFile checks the path and opens the handle under a HandleGuard. It then
 * sets the lock wait and the key, and proves that the key reads the file (or writes a new file's
 * first page) before registering Left and fold and setting the journal and cache. Shared
 * connections are kept in the registry by canonical path, so a second open of one file returns the
 * same object. While a transaction route is set, writes straight through the connection's own
 * handle are refused.
 */
#include "platform/data/database.h"

#include "platform/data/connection_text.h"
#include "platform/data/db_error.h"
#include "platform/data/internal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cstdio>
#include <map>

namespace plat::data {

using detail::Ctx;
using detail::Stmt;

namespace {

// Fifteen seconds: the lock wait that waitForLocks gives a connection, and the time that backups
// and restores allow a page copy.
constexpr int kDefaultBusyMs = 15000;

std::map<QString, std::shared_ptr<Database>>& registry()
{
    // Shared connections by canonical path. closeAll only drops these references: a Database still
    // held elsewhere stays open until its last shared_ptr goes.
    static std::map<QString, std::shared_ptr<Database>> r;
    return r;
}

// Left(x, n): the first n characters of x (UTF-16 units, as the old engine counted).
void leftFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL in either argument gives NULL, not an error.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, "Left: the length is negative", -1);
        return;
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    sqlite3_int64 units = 0;
    int i = 0;
    // Walks the UTF-8 bytes while counting UTF-16 units, and a four-byte sequence counts two.
    // Example: Left('aé😀b', 3) takes 'a' (1 unit) and 'é' (2 bytes, 1 unit). The emoji would then
    // make 4 > 3, so the result is 'aé'.
    while (i < bytes) {
        const unsigned char b = p[i];
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const int w = len == 4 ? 2 : 1;
        // A character that would go past n is dropped whole, so a surrogate pair is never cut in
        // half.
        if (units + w > n)
            break;
        units += w;
        i += len;
    }
    // qMin keeps the length inside the value when the last lead byte claims more bytes than
    // remain; SQLITE_TRANSIENT makes the engine copy the text.
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(p), qMin(i, bytes), SQLITE_TRANSIENT);
}

// fold(x): the search folding of fold.h, done on the UTF-8 bytes.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    // Most text needs no change: find the first sequence that does.
    auto folds = [&](int i) {
        const unsigned char b = p[i], c = i + 1 < n ? p[i + 1] : 0;
        return (b == 0xD9 && (c == 0x8A || c == 0x83 || (c >= 0xA0 && c <= 0xA9)))
               || (b == 0xDB && c >= 0xB0 && c <= 0xB9) || (b == 0xE2 && c == 0x80 && i + 2 < n && p[i + 2] == 0x8C);
    };
    int first = 0;
    while (first < n && !folds(first))
        ++first;
    if (first == n) {
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(p), n, SQLITE_TRANSIENT);
        return;
    }
    // Copies the prefix before the first folding sequence unchanged. The result is never longer
    // than the input: each replacement has two bytes or fewer, and ZWNJ has none.
    std::string out(reinterpret_cast<const char*>(p), size_t(first));
    out.reserve(size_t(n));
    for (int i = first; i < n; ++i) {
        const unsigned char b = p[i];
        const unsigned char c = i + 1 < n ? p[i + 1] : 0;
        if (b == 0xD9 && c == 0x8A) { // Arabic yeh -> Persian yeh
            out += "\xDB\x8C";
            ++i;
        } else if (b == 0xD9 && c == 0x83) { // Arabic kaf -> keheh
            out += "\xDA\xA9";
            ++i;
        } else if (b == 0xDB && c >= 0xB0 && c <= 0xB9) { // Persian digits
            // Example: DB B5 is U+06F5, so c - 0xB0 = 5 and the output is '5'; two bytes become
            // one.
            out += char('0' + (c - 0xB0));
            ++i;
        } else if (b == 0xD9 && c >= 0xA0 && c <= 0xA9) { // Arabic-Indic digits
            out += char('0' + (c - 0xA0));
            ++i;
        } else if (b == 0xE2 && c == 0x80 && i + 2 < n && p[i + 2] == 0x8C) { // ZWNJ
            // Skips all three bytes of U+200C: two here, and one by the loop.
            i += 2;
        } else {
            // Any other byte passes as it is, so characters that need no change are copied byte by
            // byte.
            out += char(b);
        }
    }
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void registerFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The authorizer compares function names in lower case, so 'Left' is allowed as 'left'.
    sqlite3_create_function_v2(db, "Left", 2, flags, nullptr, leftFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "fold", 1, flags, nullptr, foldFunction, nullptr, nullptr, nullptr);
}

// Looks at the first bytes of a file the key does not open: plain text, an empty
// file or a size that is no whole number of pages is no database; anything else
// may be a database with another password (an encrypted page looks random).
ErrorKind classifyUnreadable(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ErrorKind::IoError;
    const qint64 size = f.size();
    // Every page size is a multiple of 512, so a 1000-byte file, say, cannot be a database.
    if (size == 0 || size % 512 != 0)
        return ErrorKind::NotADatabase;
    const QByteArray head = f.read(512);
    bool text = true;
    for (char ch : head) {
        if (ch == 0) {
            text = false;
            break;
        }
    }
    if (text) {
        QStringDecoder dec(QStringDecoder::Utf8);
        (void)QString(dec(head));
        // Bytes with no zero among them that decode as UTF-8 are taken as a text file.
        if (!dec.hasError())
            return ErrorKind::NotADatabase;
    }
    return ErrorKind::WrongPassword;
}

// Every read and write of a connection, its very first read included (the key
// check), waits up to the busy time-out for a lock that another connection or
// another PC holds, instead of failing at once.
void waitForLocks(sqlite3* db)
{
    sqlite3_busy_timeout(db, kDefaultBusyMs);
}

void applyKey(sqlite3* db, const QString& password)
{
    // An empty password sets no key: the file is read and written as plain SQLite.
    if (password.isEmpty())
        return;
    const QByteArray k = password.toUtf8();
    const int rc = sqlite3_key(db, k.constData(), int(k.size()));
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, Ctx::Open, QStringLiteral("setting the key"));
}

// Proves that the key reads the file; throws the kind that tells why not.
void verifyReadable(sqlite3* db, const QString& path)
{
    char* err = nullptr;
    // The first real read of the file. A wrong key, or a file that is no database, makes it fail
    // with NOTADB here.
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc == SQLITE_OK)
        return;
    const QString name = QFileInfo(path).fileName();
    // The low byte is the primary result code, whichever extended code the engine reports.
    if ((rc & 0xff) == SQLITE_NOTADB) {
        const ErrorKind k = classifyUnreadable(path);
        throw DbError(k, k == ErrorKind::WrongPassword
                             ? QStringLiteral("%1 cannot be read with the password given").arg(name)
                             : QStringLiteral("%1 is not a database").arg(name),
                      rc);
    }
    detail::throwEngine(db, rc, Ctx::Open, QStringLiteral("opening %1").arg(name));
}

void execOrThrow(sqlite3* db, const char* sql, Ctx ctx)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, ctx, QString());
}

// Closes a handle that is still owned when a step of an open throws. release hands the handle on,
// so the guard then closes nothing; closing a null handle does nothing.
struct HandleGuard {
    sqlite3* db = nullptr;
    ~HandleGuard() { sqlite3_close_v2(db); }
    sqlite3* release()
    {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

// Copies all pages of src's main database into dst's, waiting out short locks.
void copyPages(sqlite3* dst, sqlite3* src, int busyMs, const QString& what)
{
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        detail::throwEngine(dst, sqlite3_errcode(dst), Ctx::Write, what);
    QElapsedTimer t;
    t.start();
    int rc;
    for (;;) {
        // A count of -1 copies every remaining page in one step. On BUSY or LOCKED it sleeps 50 ms
        // and tries again until busyMs has passed, so 15000 ms allows about 300 tries.
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && t.elapsed() < busyMs) {
            sqlite3_sleep(50);
            continue;
        }
        break;
    }
    // finish is called on every path to free the backup, and the step's own error is reported
    // ahead of finish's.
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw DbError(detail::kindForCode(rc, Ctx::Write), what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(rc)), rc);
    if (fin != SQLITE_OK)
        detail::throwEngine(dst, fin, Ctx::Write, what);
}

// True when `file` is a database file that this process holds a shared
// connection to: a backup never replaces one.
bool isOpenDatabase(const QFileInfo& file)
{
    // A file that does not exist has no canonical path, so it is never taken for an open database.
    const QString path = file.canonicalFilePath();
    return !path.isEmpty() && registry().count(path) > 0;
}

// A file about to be restored: whole by the engine's own check, and holding
// the tables that its kind of database has.
void verifyRestorable(sqlite3* db, const QStringList& requiredTables, const QString& name)
{
    QString verdict;
    {
        // quick_check returns the single row 'ok' when it finds nothing wrong; any other first
        // row, or no row at all, counts as damage.
        Stmt check(db, QStringLiteral("PRAGMA quick_check"), Ctx::Read);
        if (check.step())
            verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    }
    if (verdict != QLatin1String("ok"))
        throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 is damaged").arg(name));
    for (const QString& table : requiredTables) {
        Stmt s(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), Ctx::Read);
        s.bindAll({table});
        if (!s.step() || sqlite3_column_int(s.get(), 0) == 0)
            throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 has no table %2").arg(name, table));
    }
}

} // namespace

Database::Database(Key, sqlite3* db, QString path, QString password)
    : db_(db), path_(std::move(path)), password_(std::move(password))
{
}

Database::~Database()
{
    sqlite3_close_v2(db_);
}

std::shared_ptr<Database> Database::open(const QString& connectionText)
{
    // open and create go through the registry. The Separate forms always make a connection of
    // their own, which is never registered.
    return openFile(connectionText, true, false);
}

std::shared_ptr<Database> Database::create(const QString& connectionText)
{
    return openFile(connectionText, true, true);
}

std::shared_ptr<Database> Database::openSeparate(const QString& connectionText)
{
    return openFile(connectionText, false, false);
}

std::shared_ptr<Database> Database::createSeparate(const QString& connectionText)
{
    return openFile(connectionText, false, true);
}

void Database::closeAll()
{
    registry().clear();
}

std::shared_ptr<Database> Database::openFile(const QString& connectionText, bool shared, bool create)
{
    const ConnectionInfo info = parseConnectionText(connectionText);
    QFileInfo fi(info.file);
    const QString name = fi.fileName();
    if (create) {
        if (fi.exists())
            throw DbError(ErrorKind::WriteFailed, QStringLiteral("%1 exists already").arg(name));
        if (!fi.absoluteDir().exists())
            throw DbError(ErrorKind::FileMissing, QStringLiteral("the folder of %1 does not exist").arg(name));
    } else {
        if (!fi.exists())
            throw DbError(ErrorKind::FileMissing, QStringLiteral("%1 does not exist").arg(info.file));
        if (!fi.isFile())
            throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 is not a file").arg(name));
        if (fi.size() == 0)
            throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 is empty").arg(name));
    }
    // A file not yet created has no canonical path, so its absolute path is used.
    const QString path = create ? fi.absoluteFilePath() : fi.canonicalFilePath();

    if (shared && !create) {
        auto it = registry().find(path);
        if (it != registry().end()) {
            // A file that is already open is shared only under the same password; any other
            // password is refused as wrong without touching the file.
            if (it->second->password_ != info.password)
                throw DbError(ErrorKind::WrongPassword,
                              QStringLiteral("%1 cannot be read with the password given").arg(name));
            return it->second;
        }
    }

    HandleGuard h;
    const QByteArray native = QFile::encodeName(path);
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // h.db can be set even when the open fails, and the guard closes it.
    int rc = sqlite3_open_v2(native.constData(), &h.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (!create && !QFileInfo::exists(path))
            throw DbError(ErrorKind::FileMissing, QStringLiteral("%1 does not exist").arg(info.file), rc);
        detail::throwEngine(h.db, rc, create ? Ctx::Write : Ctx::Open, QStringLiteral("opening %1").arg(name));
    }
    sqlite3_extended_result_codes(h.db, 0);
    // Set before verifyReadable, whose read must wait for locks as well.
    waitForLocks(h.db);
    applyKey(h.db, info.password);
    if (create) {
        // Writes the first page, so the new file carries its key from now on.
        execOrThrow(h.db, "PRAGMA user_version = 0", Ctx::Write);
    } else {
        verifyReadable(h.db, path);
    }
    registerFunctions(h.db);
    // Uses a rollback journal that is removed at each commit, instead of write-ahead files beside
    // the database.
    execOrThrow(h.db, "PRAGMA journal_mode = DELETE", Ctx::Open);
    // Room for the whole file twice over (at least 64 MiB, at most 1 GiB); pages are
    // only allocated as they are read.
    const qint64 kib = qBound<qint64>(qint64(64) * 1024, 2 * QFileInfo(path).size() / 1024, qint64(1024) * 1024);
    // A negative cache_size is counted in KiB. Example: a 100 MiB file gives 2 × 102400 = 204800
    // KiB, while a 10 MiB file's 20480 is raised to 65536.
    execOrThrow(h.db, QStringLiteral("PRAGMA cache_size = -%1").arg(kib).toUtf8().constData(), Ctx::Open);

    // A new file is known by its real path from now on, like every opened one.
    const QString known = create ? QFileInfo(path).canonicalFilePath() : path;
    // Falls back to the path used to open the file when its canonical path comes back empty.
    auto db = std::make_shared<Database>(Key{}, h.release(), known.isEmpty() ? path : known, info.password);
    // Only shared connections are registered, under the path that later opens look up.
    if (shared)
        registry()[db->filePath()] = db;
    return db;
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    // While a transaction routes writes to another handle, writing straight through this one is
    // refused; a route onto this same handle lets the write through.
    if (tx_ && routeDb_ != db_)
        throw DbError(ErrorKind::Usage,
                      QStringLiteral("%1 is written through its record sets while a transaction holds it")
                          .arg(QFileInfo(path_).fileName()));
    Stmt s(db_, sql, Ctx::Write);
    s.bindAll(params);
    while (s.step()) {
    }
    return sqlite3_changes(db_);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Stmt s(db_, sql, Ctx::Read);
    s.bindAll(params);
    if (!s.step())
        return QVariant();
    sqlite3_stmt* st = s.get();
    switch (sqlite3_column_type(st, 0)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, 0)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, 0));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                          sqlite3_column_bytes(st, 0)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0)));
    default: return QVariant();
    }
}

void Database::executeScript(const QString& sql)
{
    if (tx_ && routeDb_ != db_)
        throw DbError(ErrorKind::Usage, QStringLiteral("a transaction holds this file"));
    char* err = nullptr;
    // sqlite3_exec runs every statement of the script in turn and stops at the first failure.
    const int rc = sqlite3_exec(db_, detail::quoteLeftCalls(sql).toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        detail::throwEngine(db_, rc, Ctx::Write, QString());
}

void Database::setBusyTimeout(int ms)
{
    sqlite3_busy_timeout(db_, ms);
}

void Database::backupTo(const QString& file) const
{
    const QFileInfo target(file);
    const QString what = QStringLiteral("backing up to %1").arg(target.fileName());
    // Never overwrites a shared open database or this file itself. A target that does not exist
    // yet has an empty canonical path and passes.
    if (isOpenDatabase(target) || target.canonicalFilePath() == path_)
        throw DbError(ErrorKind::Usage, what + QStringLiteral(": the file is a database in use"));
    if (!target.absoluteDir().exists())
        throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the folder does not exist"));
    QString tmpPath;
    {
        // The copy is built in a hidden file in the target's folder, so the rename at the end
        // stays within one file system.
        QTemporaryFile tmp(target.absoluteDir().filePath(QStringLiteral(".backup-XXXXXX")));
        // Kept after tmp closes, because the engine opens it by name below; the catch removes it
        // on failure.
        tmp.setAutoRemove(false);
        if (!tmp.open())
            throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the folder is not writable"));
        tmpPath = tmp.fileName();
    }
    try {
        HandleGuard h;
        const QByteArray native = QFile::encodeName(tmpPath);
        const int rc = sqlite3_open_v2(native.constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            detail::throwEngine(h.db, rc, Ctx::Write, what);
        // The copy gets this database's password, so the backup opens with the same key.
        applyKey(h.db, password_);
        int ms = kDefaultBusyMs;
        copyPages(h.db, db_, ms, what);
        execOrThrow(h.db, "PRAGMA journal_mode = DELETE", Ctx::Write);
        // Unlike close_v2, sqlite3_close reports a close that cannot finish, so nothing is renamed
        // into place while the copy is still open.
        const int crc = sqlite3_close(h.release());
        if (crc != SQLITE_OK)
            throw DbError(ErrorKind::WriteFailed, what, crc);
        // On POSIX systems, rename replaces the target in one step, so the target is either the
        // old file or the complete copy.
        if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the file cannot be replaced"));
    } catch (...) {
        // Any failure, the rename's included, leaves no temporary file behind.
        QFile::remove(tmpPath);
        throw;
    }
}

void Database::restoreFrom(const QString& file, const QStringList& requiredTables)
{
    const QFileInfo src(file);
    const QString what = QStringLiteral("restoring from %1").arg(src.fileName());
    if (tx_)
        throw DbError(ErrorKind::Usage, what + QStringLiteral(": a transaction holds the database"));
    if (!src.exists())
        throw DbError(ErrorKind::FileMissing, QStringLiteral("%1 does not exist").arg(file));
    if (!src.isFile() || src.size() == 0)
        throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 is not a database").arg(src.fileName()));
    // Restoring a file onto itself is refused, and so is any path that resolves to this database.
    if (src.canonicalFilePath() == path_)
        throw DbError(ErrorKind::Usage, what + QStringLiteral(": the file is the database itself"));
    HandleGuard h;
    const QByteArray native = QFile::encodeName(src.absoluteFilePath());
    const int rc = sqlite3_open_v2(native.constData(), &h.db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK)
        detail::throwEngine(h.db, rc, Ctx::Open, what);
    waitForLocks(h.db);
    // The backup must open with this database's own password; one made under another password is
    // refused as unreadable.
    applyKey(h.db, password_);
    verifyReadable(h.db, src.absoluteFilePath());
    verifyRestorable(h.db, requiredTables, src.fileName());
    // All pages are copied into this connection only after both checks pass, and they replace its
    // whole content.
    copyPages(db_, h.db, kDefaultBusyMs, what);
}

detail::Route Database::writeRoute() const
{
    // During a transaction, writes go to the handle and schema that the transaction set; otherwise
    // they go to this connection's main schema with no transaction.
    if (tx_)
        return detail::Route{routeDb_, routeSchema_, tx_};
    return detail::Route{db_, QStringLiteral("main"), nullptr};
}

void Database::setRoute(sqlite3* db, const QString& schema, Transaction* tx)
{
    // Set and cleared together: execute, executeScript and restoreFrom test whether tx_ is
    // non-null.
    routeDb_ = db;
    routeSchema_ = schema;
    tx_ = tx;
}

void Database::clearRoute()
{
    routeDb_ = nullptr;
    routeSchema_.clear();
    tx_ = nullptr;
}

} // namespace plat::data
