#include "platform/data/storage/database.h"

#include "platform/data/storage/authorizer.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/sql_text.h"
#include "platform/data/storage/statement.h"
#include "platform/data/search/fold.h"
#include "platform/data/search/search_index.h"
#include "platform/data/storage/super_journal.h"
#include "platform/engine/plain_pages.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat::data {

using detail::Ctx;
using detail::Stmt;

namespace {

constexpr int kDefaultBusyMs = 15000;

std::map<QString, std::shared_ptr<Database>>& registry()
{
    static std::map<QString, std::shared_ptr<Database>> r;
    return r;
}

// The connections kept by keepSpare(), by file.
struct Spares {
    std::mutex lock;
    std::map<QString, std::shared_ptr<Database>> byPath;
};

Spares& spares()
{
    static Spares s;
    return s;
}

// Left(x, n): the first n characters of x, counted in UTF-16 units.
void leftFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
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
    while (i < bytes) {
        const unsigned char b = p[i];
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const int w = len == 4 ? 2 : 1;
        if (units + w > n)
            break;
        units += w;
        i += len;
    }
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
            out += char('0' + (c - 0xB0));
            ++i;
        } else if (b == 0xD9 && c >= 0xA0 && c <= 0xA9) { // Arabic-Indic digits
            out += char('0' + (c - 0xA0));
            ++i;
        } else if (b == 0xE2 && c == 0x80 && i + 2 < n && p[i + 2] == 0x8C) { // ZWNJ
            i += 2;
        } else {
            out += char(b);
        }
    }
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// holds(x, letters) of fold.h. What each letter may be in x (its
// unfoldings(), in UTF-8) is worked out once per statement: the forms of one
// or two bytes (the digits, the Persian and Arabic letters) as a bit of their
// letter in a table of what a byte, or a pair of bytes, stands for, so that
// one pass over x finds them all; longer forms are looked for one by one.
struct HeldLetters {
    static constexpr int kMost = 64; // letters a mask holds; more are looked for one by one
    uint64_t all = 0;                // a bit for each letter
    uint64_t byByte[256] = {};
    // A pair of bytes of the form 110xxxxx 10yyyyyy, by its eleven bits.
    std::vector<uint64_t> byPair = std::vector<uint64_t>(2048);
    // The longer forms, with their letter's bit.
    std::vector<std::pair<std::string, uint64_t>> longer;
    // Each letter past kMost: all its forms.
    std::vector<std::vector<std::string>> beyond;
};

int pairIndex(unsigned char lead, unsigned char next)
{
    return (lead & 0x1F) << 6 | (next & 0x3F);
}

bool isPair(unsigned char lead, unsigned char next)
{
    return (lead & 0xE0) == 0xC0 && (next & 0xC0) == 0x80;
}

const HeldLetters* heldLetters(sqlite3_context* ctx, sqlite3_value* letters)
{
    if (auto* known = static_cast<const HeldLetters*>(sqlite3_get_auxdata(ctx, 1)))
        return known;
    auto* made = new HeldLetters;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(letters)),
                                           sqlite3_value_bytes(letters));
    int letter = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++letter) {
        std::vector<std::string> forms;
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            forms.push_back(text.mid(i, 2).toStdString());
            ++i;
        } else {
            for (const QChar c : plat::data::unfoldings(text[i]))
                forms.push_back(QString(c).toStdString());
        }
        if (letter >= HeldLetters::kMost) {
            made->beyond.push_back(std::move(forms));
            continue;
        }
        const uint64_t bit = uint64_t(1) << letter;
        made->all |= bit;
        for (const std::string& f : forms) {
            const auto* b = reinterpret_cast<const unsigned char*>(f.data());
            if (f.size() == 1)
                made->byByte[b[0]] |= bit;
            else if (f.size() == 2 && isPair(b[0], b[1]))
                made->byPair[size_t(pairIndex(b[0], b[1]))] |= bit;
            else
                made->longer.emplace_back(f, bit);
        }
    }
    sqlite3_set_auxdata(ctx, 1, made, [](void* p) { delete static_cast<HeldLetters*>(p); });
    // The engine may have freed it at once (it then keeps none for this statement).
    return static_cast<const HeldLetters*>(sqlite3_get_auxdata(ctx, 1));
}

bool holdsAll(const HeldLetters& letters, const unsigned char* text, size_t n)
{
    // A form is found wherever its bytes stand in x, as a search of its bytes finds it.
    uint64_t held = 0;
    for (size_t i = 0; i < n; ++i) {
        held |= letters.byByte[text[i]];
        if (i + 1 < n && isPair(text[i], text[i + 1]))
            held |= letters.byPair[size_t(pairIndex(text[i], text[i + 1]))];
    }
    for (const auto& [form, bit] : letters.longer)
        if (!(held & bit) && memmem(text, n, form.data(), form.size()))
            held |= bit;
    if (held != letters.all)
        return false;
    return std::all_of(letters.beyond.begin(), letters.beyond.end(), [&](const std::vector<std::string>& forms) {
        return std::any_of(forms.begin(), forms.end(),
                           [&](const std::string& f) { return memmem(text, n, f.data(), f.size()); });
    });
}

void holdsFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const size_t n = size_t(sqlite3_value_bytes(argv[0]));
    const HeldLetters* letters = heldLetters(ctx, argv[1]);
    if (!letters) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_int(ctx, holdsAll(*letters, text, n) ? 1 : 0);
}

// Before the engine's first use: it keeps no count of the memory it takes, so
// its allocations take no lock that connections on several threads (an index
// build) would wait for.
void configureEngine()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

// The functions, the search tokenizer (handed over through a function that
// no statement may call afterwards), and then the rules of authorizer.h.
void registerFunctions(sqlite3* db)
{
    sqlite3_set_authorizer(db, nullptr, nullptr);
    // The program's statements call them; nothing a file holds (a trigger, a
    // view, a CHECK or DEFAULT) may.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    sqlite3_create_function_v2(db, "Left", 2, flags, nullptr, leftFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "fold", 1, flags, nullptr, foldFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "holds", 2, flags, nullptr, holdsFunction, nullptr, nullptr, nullptr);
    detail::registerSearchTokenizer(db);
    detail::guardConnection(db);
}

// The search tokenizer alone, for a connection that knows no other function
// of this layer (a file being checked).
void knowSearchTokenizer(sqlite3* db)
{
    sqlite3_set_authorizer(db, nullptr, nullptr);
    detail::registerSearchTokenizer(db);
    detail::guardConnection(db);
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

// The page size that the next key given to the connection (its own file's, or
// an attached file's) reads and writes with; the rest of the file's format is
// the engine's default (database.h).
void setPageSize(sqlite3* db, int size)
{
    if (sqlite3mc_config_cipher(db, "sqlcipher", "legacy_page_size", size) != size)
        throw DbError(ErrorKind::Usage, QStringLiteral("the page size %1 cannot be set").arg(size));
}

void applyKey(sqlite3* db, const QString& password)
{
    if (password.isEmpty())
        return;
    const QByteArray k = password.toUtf8();
    const int rc = sqlite3_key(db, k.constData(), int(k.size()));
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, Ctx::Open, QStringLiteral("setting the key"));
}

// A read of the file's first page, which only the right key (and page size)
// decrypts; it reads none of the schema, which may hold what the engine
// refuses to load (a row that lies about its object) until it is judged.
constexpr const char* kKeyCheck = "PRAGMA main.schema_version";

// Proves that the key reads the file; throws the kind that tells why not.
void verifyReadable(sqlite3* db, const QString& path)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, kKeyCheck, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc == SQLITE_OK)
        return;
    const QString name = QFileInfo(path).fileName();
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
        rc = sqlite3_backup_step(b, -1);
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && t.elapsed() < busyMs) {
            sqlite3_sleep(50);
            continue;
        }
        break;
    }
    const int fin = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw DbError(detail::kindForCode(rc, Ctx::Write), what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errstr(rc)), rc);
    if (fin != SQLITE_OK)
        detail::throwEngine(dst, fin, Ctx::Write, what);
}

// --- keys and page sizes of encrypted files -------------------------------------
//
// New files have pages of 4 KiB; files made with the engine's former 1 KiB pages
// still open: every open tries 4 KiB first. The key of an existing file is derived
// once per process, as the engine derives it (PBKDF2-HMAC-SHA1 of the password
// over the salt at the head of the file), and handed to the engine in its raw
// form, so a second page size, an attach or a backup costs no second derivation;
// prepareKey() derives it ahead on a worker thread. The derived keys stay in this
// process's memory only, like the passwords they come from.

constexpr int kOldPageSize = 1024;
// The shared connections are used on the program's one thread: the engine need
// not lock each call (a large list makes millions of them).
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;
constexpr int kSaltBytes = 16;
constexpr int kKdfIterations = 64000;
constexpr int kKeyBytes = 32;

QByteArray fileSalt(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(kSaltBytes);
    return salt.size() == kSaltBytes ? salt : QByteArray();
}

QByteArray deriveRawKey(const QString& password, const QByteArray& salt)
{
    const QByteArray pass = password.toUtf8();
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(pass.constData(), int(pass.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                               int(salt.size()), kKdfIterations, kKeyBytes, key)
        != 1)
        return {};
    QByteArray raw = "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeyBytes).toHex().toUpper() + "'";
    OPENSSL_cleanse(key, sizeof key);
    return raw;
}

struct KeyCache {
    std::mutex m;
    std::map<std::pair<QString, QByteArray>, std::shared_future<QByteArray>> keys; // (password, salt)
};

KeyCache& keyCache()
{
    static KeyCache c;
    return c;
}

std::shared_future<QByteArray> rawKeyFuture(const QString& password, const QByteArray& salt, bool background)
{
    KeyCache& c = keyCache();
    std::lock_guard<std::mutex> lock(c.m);
    auto it = c.keys.find({password, salt});
    if (it != c.keys.end())
        return it->second;
    auto f = std::async(background ? std::launch::async : std::launch::deferred,
                        [password, salt] { return deriveRawKey(password, salt); })
                 .share();
    c.keys.emplace(std::make_pair(password, salt), f);
    return f;
}

// The raw key of an existing encrypted file, or nothing when its head holds no salt.
// A password given as a raw key ("x'" and 64 hexadecimal digits and "'"): the
// engine takes it as the key itself, with nothing to derive.
bool isRawKey(const QString& password)
{
    static const QRegularExpression raw(QStringLiteral("^x'[0-9A-Fa-f]{64}'$"));
    return raw.match(password).hasMatch();
}

QByteArray rawKeyOf(const QString& path, const QString& password)
{
    if (isRawKey(password))
        return password.toUtf8();
    const QByteArray salt = fileSalt(path);
    if (password.isEmpty() || salt.isEmpty())
        return {};
    return rawKeyFuture(password, salt, false).get();
}

void keyWith(sqlite3* db, const QByteArray& key)
{
    const int rc = sqlite3_key(db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, Ctx::Open, QStringLiteral("setting the key"));
}

bool readable(sqlite3* db)
{
    return sqlite3_exec(db, kKeyCheck, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens an existing file so that it reads: with the derived key, then (should the
// engine derive keys otherwise) with the password, each with both page sizes. The
// page size found goes to *pageSize; a file no try reads throws as verifyReadable.
sqlite3* openKeyed(const QString& path, const QString& password, int flags, int* pageSize, const QString& what)
{
    const QByteArray native = QFile::encodeName(path);
    auto openOnce = [&](HandleGuard& h) {
        const int rc = sqlite3_open_v2(native.constData(), &h.db, flags, nullptr);
        if (rc != SQLITE_OK) {
            if (!QFileInfo::exists(path))
                throw DbError(ErrorKind::FileMissing, QStringLiteral("%1 does not exist").arg(path), rc);
            detail::throwEngine(h.db, rc, Ctx::Open, what);
        }
        sqlite3_extended_result_codes(h.db, 0);
        detail::guardConnection(h.db);
        waitForLocks(h.db);
    };
    if (password.isEmpty()) {
        HandleGuard h;
        openOnce(h);
        verifyReadable(h.db, path);
        *pageSize = 0;
        return h.release();
    }
    std::vector<QByteArray> keys;
    if (const QByteArray raw = rawKeyOf(path, password); !raw.isEmpty())
        keys.push_back(raw);
    keys.push_back(password.toUtf8());
    HandleGuard last;
    for (const QByteArray& key : keys) {
        for (const int size : {Database::NewPageSize, kOldPageSize}) {
            HandleGuard h;
            openOnce(h);
            setPageSize(h.db, size);
            keyWith(h.db, key);
            if (readable(h.db)) {
                *pageSize = size;
                return h.release();
            }
            std::swap(last.db, h.db);
        }
    }
    verifyReadable(last.db, path);
    throw DbError(ErrorKind::WrongPassword, QStringLiteral("%1 cannot be read").arg(QFileInfo(path).fileName()));
}

// True when `file` is a database file that this process holds a shared
// connection to: a backup never replaces one.
bool isOpenDatabase(const QFileInfo& file)
{
    const QString path = file.canonicalFilePath();
    return !path.isEmpty() && registry().count(path) > 0;
}

// A file about to be restored must be whole by the engine's own check, which
// also reads the full-text tables through and compares them with what they
// index (their contents, tokenized again).
void verifyWhole(sqlite3* db, const QString& name)
{
    QString verdict;
    Stmt check(db, QStringLiteral("PRAGMA quick_check"), Ctx::Read);
    if (check.step())
        verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    if (verdict != QLatin1String("ok"))
        throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 is damaged").arg(name));
}

// A new, empty file for a temporary copy in `folder`, readable by its owner
// only, named "<prefix>XXXXXX" (removeLeftoverCopies() finds it).
QString newTemporaryFile(const QString& folder, const char* prefix, const QString& what)
{
    QTemporaryFile t(QDir(folder).filePath(QLatin1String(prefix) + QStringLiteral("XXXXXX")));
    t.setAutoRemove(false);
    if (!t.open())
        throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the folder is not writable"));
    t.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return t.fileName();
}

// A new, empty file for a temporary copy in `folder`, as newTemporaryFile()
// makes it, named first in a record in `recordFolder` (*record), so that
// removeLeftoverCopies(recordFolder) finds it wherever it is.
QString recordedTemporaryFile(const QString& folder, const QString& recordFolder, QString* record, const QString& what)
{
    QTemporaryFile r(QDir(recordFolder).filePath(QLatin1String(kBackupCopyPrefix) + QStringLiteral("XXXXXX")
                                                 + QLatin1String(kCopyRecordSuffix)));
    r.setAutoRemove(false);
    if (!r.open())
        throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the backup folder is not writable"));
    r.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    *record = r.fileName();
    const QString name = QFileInfo(*record).fileName().chopped(int(qstrlen(kCopyRecordSuffix)));
    const QString path = QDir(folder).absoluteFilePath(name);
    QFile copy(path);
    if (r.write(QFile::encodeName(path)) <= 0 || !r.flush()
        || !copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        QFile::remove(*record);
        throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the folder is not writable"));
    }
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// Copies the bytes of `from` into the file `to`, which exists already (and keeps its mode).
bool copyInto(const QString& from, const QString& to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty())
        if (out.write(block) != block.size())
            return false;
    return in.error() == QFileDevice::NoError && out.flush();
}

// Writes the contents of the database file `from` (its tables with their
// rows and keys, its indexes, triggers, views and virtual tables, its user
// version) into `to`, a new, empty file made here with the page size given
// and `toPassword` (none: not encrypted). `from` is a checked file of this
// program's own (its objects are the program's), so its SQL is run as it stands.
void copyContents(const QString& from, const QString& password, const QString& to, const QString& toPassword,
                  int pageSize, const QString& what)
{
    {
        HandleGuard out;
        if (sqlite3_open_v2(QFile::encodeName(to).constData(), &out.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            detail::throwEngine(out.db, sqlite3_errcode(out.db), Ctx::Write, what);
        detail::guardConnection(out.db);
        if (pageSize > 0 && !toPassword.isEmpty())
            setPageSize(out.db, pageSize);
        applyKey(out.db, toPassword);
        execOrThrow(out.db, "PRAGMA user_version = 0", Ctx::Write);
    }
    auto source = Database::openSeparate(connectionText(from, password));
    auto target = Database::openSeparate(connectionText(to, toPassword));
    // One statement of the file's own SQL, as it stands (not through Stmt,
    // which spells Left() calls).
    auto runOne = [&what](sqlite3* db, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, &tail);
        if (rc == SQLITE_OK && tail && QByteArray(tail).trimmed().size() > 0)
            rc = SQLITE_MISUSE;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            rc = rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            detail::throwEngine(db, rc, Ctx::Write, what);
    };
    auto exists = [](Database& db, const QString& table) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                         {table})
                   .toInt()
               > 0;
    };
    struct Object {
        QString type, name, sql;
        bool isVirtual;
    };
    std::vector<Object> objects;
    {
        Stmt list(source->handle(),
                  QStringLiteral("SELECT type, name, sql, rootpage FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"),
                  Ctx::Read);
        while (list.step()) {
            auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), c)));
            };
            objects.push_back({text(0), text(1), text(2), sqlite3_column_int64(list.get(), 3) == 0});
        }
    }
    // The tables: the virtual ones first, which make their own tables.
    for (const bool virtualOnes : {true, false})
        for (const Object& o : objects)
            if (o.type == QLatin1String("table") && o.isVirtual == virtualOnes && !exists(*target, o.name))
                runOne(target->handle(), o.sql);
    // Their rows with their keys, the full-text tables' own tables included.
    const bool sequences = exists(*source, QStringLiteral("sqlite_sequence")) && exists(*target, QStringLiteral("sqlite_sequence"));
    const QString alias = source->attach(*target);
    sqlite3* h = source->handle();
    std::optional<detail::DefensiveLifted> lifted(std::in_place, h);
    execOrThrow(h, "BEGIN", Ctx::Write);
    try {
        for (const Object& o : objects) {
            if (o.type != QLatin1String("table") || o.isVirtual || o.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                continue;
            QStringList columns;
            {
                Stmt info(h, QStringLiteral("PRAGMA main.table_info(%1)").arg(detail::quoteIdent(o.name)), Ctx::Read);
                while (info.step())
                    columns << detail::quoteIdent(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1))));
            }
            const QString table = detail::quoteIdent(o.name), list = columns.join(QStringLiteral(", "));
            runOne(h, QStringLiteral("INSERT INTO %1.%2 (_rowid_, %3) SELECT _rowid_, %3 FROM main.%2").arg(alias, table, list));
        }
        if (sequences) {
            runOne(h, QStringLiteral("DELETE FROM %1.sqlite_sequence").arg(alias));
            runOne(h, QStringLiteral("INSERT INTO %1.sqlite_sequence (name, seq) SELECT name, seq FROM main.sqlite_sequence").arg(alias));
        }
        execOrThrow(h, "COMMIT", Ctx::Write);
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    const qint64 version = source->scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
    lifted.reset();
    source.reset();
    // Then what reads the rows: indexes, triggers, views.
    for (const Object& o : objects)
        if (o.type != QLatin1String("table"))
            runOne(target->handle(), o.sql);
    runOne(target->handle(), QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The connection the program keeps for a file (its lists and searches read
// through it) keeps the plain text of the pages it has read and checked: when
// another PC commits, the engine drops its page cache, and the pages a search
// reads again that are unchanged on the file are then not decrypted and
// checked again (platform/engine/plain_pages.h). Their bytes on the file and
// their plain text, up to this much. Only the time depends on it.
constexpr qint64 kCheckedPagesBytes = qint64(32) << 20;

void keepCheckedPages(sqlite3* db, int pageSize)
{
    if (pageSize <= 0)
        return;
    int count = int(kCheckedPagesBytes / (2 * qint64(pageSize)));
    sqlite3_file_control(db, "main", RURAR_FCNTL_PLAIN_PAGES, &count);
}

} // namespace

void Database::prepareKey(const QString& connectionText)
{
    try {
        const ConnectionInfo info = parseConnectionText(connectionText);
        const QByteArray salt = fileSalt(QFileInfo(info.file).absoluteFilePath());
        if (!info.password.isEmpty() && !salt.isEmpty())
            rawKeyFuture(info.password, salt, true);
    } catch (const DbError&) {
        // The open that follows reports what is wrong with the text.
    }
}

QString Database::attach(const Database& other)
{
    if (&other == this)
        return QStringLiteral("main");
    auto it = attached_.find(other.path_);
    if (it != attached_.end())
        return it->second;
    const QString alias = QStringLiteral("file%1").arg(attached_.size() + 1);
    const QString name = QFileInfo(other.path_).fileName();
    QByteArray key = other.password_.isEmpty() ? QByteArray() : rawKeyOf(other.path_, other.password_);
    if (key.isEmpty())
        key = other.password_.toUtf8();
    // The next key given to the connection (the attached file's) reads with
    // that file's page size; its own file keeps its own.
    if (other.pageSize_ > 0)
        setPageSize(db_, other.pageSize_);
    struct OwnPageSize {
        sqlite3* db;
        int size;
        ~OwnPageSize()
        {
            if (size > 0)
                sqlite3mc_config_cipher(db, "sqlcipher", "legacy_page_size", size);
        }
    } restore{db_, pageSize_ > 0 ? pageSize_ : NewPageSize};
    {
        Stmt s(db_, QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias), Ctx::Open);
        s.bind(1, other.path_);
        s.bind(2, QVariant(key));
        s.step();
    }
    // Proves the key now, not at the first write.
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias).toUtf8().constData(),
                                nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_exec(db_, QStringLiteral("DETACH DATABASE %1").arg(alias).toUtf8().constData(), nullptr, nullptr, nullptr);
        throw DbError(detail::kindForCode(rc, Ctx::Open), QStringLiteral("attaching %1: %2").arg(name, message), rc);
    }
    attached_.emplace(other.path_, alias);
    return alias;
}

Database::Database(Key, sqlite3* db, QString path, QString password)
    : db_(db), path_(std::move(path)), password_(std::move(password))
{
}

Database::~Database()
{
    sqlite3_finalize(versionStmt_);
    sqlite3_close_v2(db_);
}

static Database::UseCheck& useCheck()
{
    static Database::UseCheck check;
    return check;
}

std::shared_ptr<Database> Database::open(const QString& connectionText)
{
    if (useCheck())
        useCheck()(connectionText);
    return openFile(connectionText, true, false);
}

void Database::setUseCheck(UseCheck check)
{
    useCheck() = std::move(check);
}

std::shared_ptr<Database> Database::adopt(std::shared_ptr<Database> separate)
{
    keepCheckedPages(separate->db_, separate->pageSize_);
    return registry().emplace(separate->filePath(), separate).first->second;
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

std::shared_ptr<Database> Database::openMemory()
{
    configureEngine();
    HandleGuard h;
    if (sqlite3_open_v2(":memory:", &h.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        detail::throwEngine(h.db, sqlite3_errcode(h.db), Ctx::Open, QStringLiteral("opening a database in memory"));
    registerFunctions(h.db);
    return std::make_shared<Database>(Key{}, h.release(), QStringLiteral(":memory:"), QString());
}

void Database::closeAll()
{
    registry().clear();
    std::map<QString, std::shared_ptr<Database>> kept; // closed here, once the lock is let go
    {
        const std::lock_guard<std::mutex> hold(spares().lock);
        kept.swap(spares().byPath);
    }
}

std::shared_ptr<Database> Database::takeSpare(const QString& connectionText)
{
    const ConnectionInfo info = parseConnectionText(connectionText);
    const QString path = QFileInfo(info.file).canonicalFilePath();
    std::shared_ptr<Database> kept;
    {
        const std::lock_guard<std::mutex> hold(spares().lock);
        auto it = spares().byPath.find(path);
        if (it != spares().byPath.end()) {
            kept = std::move(it->second);
            spares().byPath.erase(it);
        }
    }
    if (kept && kept->password_ == info.password)
        return kept;
    return openSeparate(connectionText);
}

void Database::keepSpare(std::shared_ptr<Database> db)
{
    if (!db || db.use_count() != 1 || !sqlite3_get_autocommit(db->db_) || db->path_.isEmpty()
        || db->path_ == QLatin1String(":memory:"))
        return;
    std::shared_ptr<Database> earlier; // a spare kept before, closed once the lock is let go
    const std::lock_guard<std::mutex> hold(spares().lock);
    earlier = std::exchange(spares().byPath[db->path_], std::move(db));
}

std::shared_ptr<Database> Database::openFile(const QString& connectionText, bool shared, bool create)
{
    configureEngine();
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
    const QString path = create ? fi.absoluteFilePath() : fi.canonicalFilePath();

    if (shared && !create) {
        auto it = registry().find(path);
        if (it != registry().end()) {
            if (it->second->password_ != info.password)
                throw DbError(ErrorKind::WrongPassword,
                              QStringLiteral("%1 cannot be read with the password given").arg(name));
            return it->second;
        }
    }

    HandleGuard h;
    int pageSize = 0;
    if (create) {
        const QByteArray native = QFile::encodeName(path);
        const int rc = sqlite3_open_v2(native.constData(), &h.db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOneThread, nullptr);
        if (rc != SQLITE_OK)
            detail::throwEngine(h.db, rc, Ctx::Write, QStringLiteral("opening %1").arg(name));
        sqlite3_extended_result_codes(h.db, 0);
        detail::guardConnection(h.db);
        waitForLocks(h.db);
        if (!info.password.isEmpty()) {
            setPageSize(h.db, NewPageSize);
            pageSize = NewPageSize;
        }
        applyKey(h.db, info.password);
        // Writes the first page, so the new file carries its key from now on.
        execOrThrow(h.db, "PRAGMA user_version = 0", Ctx::Write);
    } else {
        h.db = openKeyed(path, info.password, SQLITE_OPEN_READWRITE | kOneThread, &pageSize,
                         QStringLiteral("opening %1").arg(name));
    }
    registerFunctions(h.db);
    execOrThrow(h.db, "PRAGMA journal_mode = DELETE", Ctx::Open);
    // Room for the whole file twice over (at least 64 MiB, at most 1 GiB); pages are
    // only allocated as they are read.
    const qint64 kib = qBound<qint64>(qint64(64) * 1024, 2 * QFileInfo(path).size() / 1024, qint64(1024) * 1024);
    execOrThrow(h.db, QStringLiteral("PRAGMA cache_size = -%1").arg(kib).toUtf8().constData(), Ctx::Open);

    // A new file is known by its real path from now on, like every opened one.
    const QString known = create ? QFileInfo(path).canonicalFilePath() : path;
    auto db = std::make_shared<Database>(Key{}, h.release(), known.isEmpty() ? path : known, info.password);
    db->pageSize_ = pageSize;
    db->setBusyTimeout(kDefaultBusyMs);
    if (shared) {
        keepCheckedPages(db->db_, pageSize);
        registry()[db->filePath()] = db;
    }
    return db;
}

int Database::execute(const QString& sql, const QVariantList& params)
{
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
    detail::runScript(db_, detail::quoteLeftCalls(sql).toUtf8(), Ctx::Write);
}

qint64 Database::cacheUsed() const
{
    int used = 0, highest = 0;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used;
}

void Database::setBusyTimeout(int ms)
{
    busyMs_ = ms;
    sqlite3_busy_handler(db_, &Database::waitForLock, this);
}

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// A command of the program's own thread that waits for a lock shows the wait
// cursor; it goes when the event loop runs again, that is when the command has
// ended (or shows a box).
void showWaitCursor()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    static bool shown = false;
    if (!app || shown || QThread::currentThread() != app->thread())
        return;
    shown = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QTimer::singleShot(0, app, [] {
        QGuiApplication::restoreOverrideCursor();
        shown = false;
    });
}

} // namespace

int Database::waitForLock(void* self, int count)
{
    auto* db = static_cast<Database*>(self);
    if (count == 0) {
        db->waitStarted_ = monotonicMs();
        if (!db->quiet_)
            showWaitCursor();
    }
    const qint64 left = db->busyMs_ - (monotonicMs() - db->waitStarted_);
    if (left <= 0)
        return 0;
    // Every few milliseconds at first: a lock another connection takes for a
    // short write (another PC's save, an index merging step) is taken over
    // within a few milliseconds of its end; a longer one is tried less often.
    static const int steps[] = {1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 10, 10, 10, 15, 20, 25, 25, 50, 50, 100};
    const int step = steps[qMin<size_t>(size_t(count), std::size(steps) - 1)];
    const auto from = std::chrono::steady_clock::now();
    sqlite3_sleep(int(qMin<qint64>(step, left)));
    db->waitedUs_ += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - from).count();
    return 1;
}

namespace {

// The client data under which a connection's handle knows its Database.
constexpr const char* kJudged = "rurar.judged";

} // namespace

void Database::setSchemaJudge(SchemaJudge judge)
{
    judge_ = std::move(judge);
    judgedVersion_ = -1;
    sqlite3_set_clientdata(db_, kJudged, judge_.judge ? this : nullptr, nullptr);
    trusted_ = detail::trustedTriggers(judge_.judge ? judge_.ownTriggers : std::vector<OwnTrigger>());
    detail::trustTriggers(db_, judge_.judge ? &trusted_ : nullptr);
}

qint64 Database::schemaVersion()
{
    if (!versionStmt_ && sqlite3_prepare_v3(db_, "PRAGMA main.schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                            &versionStmt_, nullptr)
                             != SQLITE_OK)
        detail::throwEngine(db_, sqlite3_errcode(db_), Ctx::Read, QStringLiteral("reading the schema's version"));
    const int rc = sqlite3_step(versionStmt_);
    const qint64 version = rc == SQLITE_ROW ? sqlite3_column_int64(versionStmt_, 0) : -1;
    sqlite3_reset(versionStmt_);
    if (rc != SQLITE_ROW)
        detail::throwEngine(db_, rc, Ctx::Read, QStringLiteral("reading the schema's version"));
    return version;
}

bool Database::whileSchemaUnchanged(const char* question, const std::function<bool()>& ask)
{
    const qint64 version = schemaVersion();
    const auto it = answers_.find(question);
    if (it != answers_.end() && it->second.first == version)
        return it->second.second;
    const bool answer = ask();
    answers_[question] = {version, answer};
    return answer;
}

void Database::judgeNow()
{
    // Inside a transaction: its read of the version holds the file as it is
    // until the transaction ends.
    if (schemaVersion() == judgedVersion_)
        return;
    judging_ = true;
    struct Done {
        bool& judging;
        ~Done() { judging = false; }
    } done{judging_};
    judge_.judge(*this);
    judgedVersion_ = schemaVersion();
}

void Database::judgeSchema()
{
    if (!judge_.judge || judging_)
        return;
    if (!sqlite3_get_autocommit(db_)) {
        judgeNow();
        return;
    }
    // A look without the lock first: a schema judged as it is needs no more.
    if (schemaVersion() == judgedVersion_)
        return;
    execOrThrow(db_, "BEGIN IMMEDIATE", Ctx::Write);
    try {
        judgeNow();
        execOrThrow(db_, "COMMIT", Ctx::Write);
    } catch (...) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool Database::beforeWrite()
{
    if (!judge_.judge || judging_)
        return false;
    if (!sqlite3_get_autocommit(db_)) {
        judgeNow();
        return false;
    }
    execOrThrow(db_, "BEGIN IMMEDIATE", Ctx::Write);
    try {
        judgeNow();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

namespace detail {

Database* judgedDatabase(sqlite3* db)
{
    return static_cast<Database*>(sqlite3_get_clientdata(db, kJudged));
}

} // namespace detail

QuietWait::QuietWait(Database& db, int ms) : db_(db), previousMs_(db.busyMs_), previousQuiet_(db.quiet_)
{
    db_.setBusyTimeout(ms);
    db_.quiet_ = true;
}

QuietWait::~QuietWait()
{
    db_.setBusyTimeout(previousMs_);
    db_.quiet_ = previousQuiet_;
}

void Database::backupTo(const QString& file, const QString& recordFolder) const
{
    const QFileInfo target(file);
    const QString what = QStringLiteral("backing up to %1").arg(target.fileName());
    if (isOpenDatabase(target) || target.canonicalFilePath() == path_)
        throw DbError(ErrorKind::Usage, what + QStringLiteral(": the file is a database in use"));
    if (!target.absoluteDir().exists())
        throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the folder does not exist"));
    QString record;
    const QString tmpPath = recordFolder.isEmpty()
                                ? newTemporaryFile(target.absolutePath(), kBackupCopyPrefix, what)
                                : recordedTemporaryFile(target.absolutePath(), recordFolder, &record, what);
    struct Forget {
        const QString& record;
        ~Forget()
        {
            if (!record.isEmpty())
                QFile::remove(record);
        }
    } forget{record};
    try {
        HandleGuard h;
        const QByteArray native = QFile::encodeName(tmpPath);
        const int rc = sqlite3_open_v2(native.constData(), &h.db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            detail::throwEngine(h.db, rc, Ctx::Write, what);
        detail::guardConnection(h.db);
        if (pageSize_ > 0)
            setPageSize(h.db, pageSize_); // the copy keeps the pages' size
        applyKey(h.db, password_);
        int ms = kDefaultBusyMs;
        copyPages(h.db, db_, ms, what);
        execOrThrow(h.db, "PRAGMA journal_mode = DELETE", Ctx::Write);
        const int crc = sqlite3_close(h.release());
        if (crc != SQLITE_OK)
            throw DbError(ErrorKind::WriteFailed, what, crc);
        if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the file cannot be replaced"));
    } catch (...) {
        QFile::remove(tmpPath);
        QFile::remove(tmpPath + QStringLiteral("-journal"));
        throw;
    }
}

void Database::exportTo(const QString& file, const QString& password) const
{
    const QFileInfo target(file);
    const QString what = QStringLiteral("exporting to %1").arg(target.fileName());
    if (target.exists())
        throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the file exists already"));
    {
        QFile made(target.absoluteFilePath());
        if (!made.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the folder is not writable"));
        made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    try {
        copyContents(path_, password_, target.absoluteFilePath(), password, NewPageSize, what);
    } catch (...) {
        QFile::remove(target.absoluteFilePath());
        throw;
    }
}

void Database::restoreFrom(const QString& file, const RestoreCheck& check)
{
    const QFileInfo src(file);
    const QString what = QStringLiteral("restoring from %1").arg(src.fileName());
    if (tx_)
        throw DbError(ErrorKind::Usage, what + QStringLiteral(": a transaction holds the database"));
    if (!src.exists())
        throw DbError(ErrorKind::FileMissing, QStringLiteral("%1 does not exist").arg(file));
    if (!src.isFile() || src.size() == 0)
        throw DbError(ErrorKind::NotADatabase, QStringLiteral("%1 is not a database").arg(src.fileName()));
    if (src.canonicalFilePath() == path_)
        throw DbError(ErrorKind::Usage, what + QStringLiteral(": the file is the database itself"));
    std::vector<QString> temporary;
    struct Remove {
        std::vector<QString>& files;
        ~Remove()
        {
            for (const QString& f : files) {
                QFile::remove(f);
                QFile::remove(f + QStringLiteral("-journal"));
            }
        }
    } remove{temporary};
    // The file is checked on a read-only connection of its own that runs none
    // of its code; what is copied is checked again in the read transaction
    // that copies it, so it cannot change between the check and the copy.
    auto examine = [&](sqlite3* handle, const QString& filePath) {
        auto backup = std::make_shared<Database>(Key{}, handle, filePath, password_);
        // The engine's check reads the search index's tables with their tokenizer.
        knowSearchTokenizer(handle);
        execOrThrow(handle, "BEGIN", Ctx::Read);
        verifyReadable(handle, filePath);
        // The check judges its objects by their SQL first: the engine's own
        // check compiles them.
        if (check)
            check(*backup);
        verifyWhole(handle, src.fileName());
        return backup;
    };
    int srcPageSize = 0;
    HandleGuard source;
    source.db = openKeyed(src.absoluteFilePath(), password_, SQLITE_OPEN_READONLY, &srcPageSize, what);
    std::shared_ptr<Database> backup;
    if (srcPageSize == pageSize_) {
        backup = examine(source.release(), src.absoluteFilePath());
    } else {
        // The engine copies pages only between files of one page size: the
        // backup (of the old page size, or the new) is copied first into a file
        // of this program's own, which is checked, and then written out with
        // this file's page size, which is checked again.
        sqlite3_close_v2(source.release());
        const QString folder = QFileInfo(path_).absolutePath();
        const QString copy = newTemporaryFile(folder, kRestoreCopyPrefix, what);
        temporary.push_back(copy);
        if (!copyInto(src.absoluteFilePath(), copy))
            throw DbError(ErrorKind::WriteFailed, what + QStringLiteral(": the backup cannot be copied"));
        examine(openKeyed(copy, password_, SQLITE_OPEN_READONLY, &srcPageSize, what), copy).reset();
        const QString converted = newTemporaryFile(folder, kRestoreCopyPrefix, what);
        temporary.push_back(converted);
        copyContents(copy, password_, converted, password_, pageSize_, what);
        backup = examine(openKeyed(converted, password_, SQLITE_OPEN_READONLY, &srcPageSize, what), converted);
    }
    copyPages(db_, backup->handle(), kDefaultBusyMs, what);
    sqlite3_exec(backup->handle(), "COMMIT", nullptr, nullptr, nullptr);
}

detail::Route Database::writeRoute() const
{
    if (tx_)
        return detail::Route{routeDb_, routeSchema_, tx_};
    return detail::Route{db_, QStringLiteral("main"), nullptr};
}

void Database::setRoute(sqlite3* db, const QString& schema, Transaction* tx)
{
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
