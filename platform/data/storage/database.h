#pragma once
// Database files: one shared connection per file for the whole process.
//
//     auto db = plat::data::Database::open(Con_Phone);   // throws DbError
//
// open() reads the file and password from a connection text (connection_text.h),
// never creates a missing file, and hands every caller the same connection, so the
// key is derived once and the page cache (sized to hold the contacts file) serves
// repeated searches from memory. The files use the rollback journal, never WAL, and
// wait for a lock up to the busy time-out before reporting ErrorKind::Busy.
// Errors tell apart: BadConnectionText, FileMissing, WrongPassword, NotADatabase.
//
// Record sets (recordset.h) and transactions (transaction.h) take connection texts
// and use open() themselves; use Database directly to create a file at
// installation, run a schema script, take a backup or restore one:
//
//     auto db = Database::create(connectionText(path, password));
//     db->executeScript(schemaSql);
//     db->backupTo("/backup/Contact_1402.CDB");   // consistent, same key, while in use
//
// Every connection knows the SQL functions Left(x, n) and fold(x) (fold.h), and
// runs no SQL but what authorizer.h allows.
#include "platform/data/storage/authorizer.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plat::data {

class Database;
class Transaction;
namespace detail {
struct Route;
}

// What the program knows of a file's schema (Database::setSchemaJudge()):
// `judge` judges it, and `ownTriggers` are the program's own triggers in it,
// whose SQL the judge makes sure is the program's as the engine reads it
// (sqlAsRead(), schema_objects.h).
struct SchemaJudge {
    std::function<void(Database&)> judge;
    std::vector<OwnTrigger> ownTriggers;
};

class Database {
    struct Key {};

public:
    // The shared connection of the file the text names; opened at the first call.
    static std::shared_ptr<Database> open(const QString& connectionText);
    // Creates a new, empty database file with the text's password (the file must
    // not exist) and returns its shared connection.
    static std::shared_ptr<Database> create(const QString& connectionText);
    // A connection of its own, not shared: another PC's view of the same file.
    static std::shared_ptr<Database> openSeparate(const QString& connectionText);
    // A connection of its own as openSeparate() gives, or the one that keepSpare()
    // kept of the same file: opening one reads the schema and begins with an
    // empty cache, which a search typed key by key would pay at every key.
    static std::shared_ptr<Database> takeSpare(const QString& connectionText);
    // Keeps a connection of its own that its user lets go, one per file, for the
    // next takeSpare(); one that someone else holds or that is inside a
    // transaction closes instead. closeAll() closes the kept ones.
    static void keepSpare(std::shared_ptr<Database> db);
    // Creates a new file as create() does, on a connection of its own that no
    // record set shares (the installer's, which renames the file when it is made).
    static std::shared_ptr<Database> createSeparate(const QString& connectionText);
    // An empty database in memory, on a connection of its own: what a script
    // makes there is what it makes in a file.
    static std::shared_ptr<Database> openMemory();
    // Forgets the shared connections (each closes when its last user lets it go)
    // and closes the kept spares.
    static void closeAll();
    // Makes a connection of its own (opened on another thread, which has let
    // it go) the shared connection of its file; returns the shared one (an
    // earlier shared connection of the file stays it).
    static std::shared_ptr<Database> adopt(std::shared_ptr<Database> separate);
    // What open() asks before it hands out a shared connection (the program's
    // look whether the share of a server file answers): it throws to refuse.
    using UseCheck = std::function<void(const QString& connectionText)>;
    static void setUseCheck(UseCheck check);

    Database(Key, sqlite3* db, QString path, QString password);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString filePath() const { return path_; }

    // Runs one statement with its parameters; returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs several statements without parameters (schemas, seed rows).
    void executeScript(const QString& sql);

    // Writes a consistent copy of the open database to file (replacing it only when
    // the copy is complete); the copy has the same password. A file that this
    // process holds open as a database (this one included) is never the target.
    // The copy is made beside the file under a temporary name; with
    // `recordFolder`, that name is first written down there, until the copy is
    // gone, so that removeLeftoverCopies(recordFolder) finds what a killed
    // backup left in a folder of the user's choice (super_journal.h).
    void backupTo(const QString& file, const QString& recordFolder = {}) const;
    // Replaces the contents of the open database with a copy made by backupTo (or
    // any database file with the same password), in one write of this connection:
    // every other connection, of this process or another, sees the old contents or
    // the new, never a mix. The file is checked first and nothing changes when it
    // fails: it must open with this file's password, `check` looks at it (a
    // backup is input from outside: it gets the file on a read-only connection
    // of its own, which knows no function of this layer but the search
    // tokenizer, and throws to refuse it; its exception reaches the caller), and
    // then it must pass the engine's integrity check (its full-text tables
    // included). Record sets see the restored rows when they read again.
    using RestoreCheck = std::function<void(Database& backup)>;
    // Writes what the file holds (its tables with their rows and keys, its
    // indexes, triggers, views and virtual tables) into a new file, with
    // `password` (none: not encrypted) and pages of NewPageSize. The file is
    // read as it is: use it on files of the program's own.
    void exportTo(const QString& file, const QString& password = {}) const;
    void restoreFrom(const QString& file, const RestoreCheck& check = {});

    // Milliseconds to wait for another connection's lock (default 15000).
    // While a statement waits, the program shows the wait cursor (until its
    // event loop runs again), unless the wait is a QuietWait's.
    void setBusyTimeout(int ms);
    int busyTimeout() const { return busyMs_; }
    // How long this connection has slept waiting for other connections' locks,
    // in all (microseconds).
    qint64 lockWaitsUs() const { return waitedUs_; }

    // Pages of new encrypted files; older files have pages of 1 KiB and open all the same.
    static constexpr int NewPageSize = 4096;
    int pageSize() const { return pageSize_; } // 0 for an unencrypted file
    // Bytes the connection's page cache holds now.
    qint64 cacheUsed() const;
    // Starts deriving the key of the file a connection text names on a worker
    // thread, so that opening it later is quick (nothing happens for a file not there).
    static void prepareKey(const QString& connectionText);
    // Attaches another file to this connection, once for the connection's life;
    // returns the name it is known by here ("main" for the file itself).
    QString attach(const Database& other);

    // What the file's objects are is judged by the program (a shared file or a
    // backup is input from outside, and another PC may change a shared file's
    // schema while this one runs). With a judge, the connection judges its
    // file's schema again whenever it changed since it last did (PRAGMA
    // schema_version): before the first write of every transaction, once the
    // transaction reads the file, so that nobody can change it meanwhile (a
    // statement that writes outside a transaction gets one of its own, taken
    // with the write lock), and on judgeSchema(). The judge runs on the
    // connection's thread inside that transaction: it removes what is foreign,
    // or throws to refuse the write (the exception reaches the writer). With
    // the judge come the program's own triggers in the file, the only trigger
    // code the connection then runs (authorizer.h).
    //
    //     db->setSchemaJudge({[](Database& db) { removeForeignObjects(db); }, ownTriggers});
    //     db->judgeSchema();   // at open, and before a search
    void setSchemaJudge(SchemaJudge judge);
    // Judges the schema now, unless this connection has judged it as it is.
    void judgeSchema();

    // What `ask` tells of the file's objects, asked again only once the
    // schema changed since (by this connection or another): for a question
    // of the schema alone that is asked often, as before every search.
    //
    //     db->whileSchemaUnchanged("index objects", [&] { return indexObjectsIntact(*db); });
    bool whileSchemaUnchanged(const char* question, const std::function<bool()>& ask);

    // For this layer's own sources.
    sqlite3* handle() const { return db_; }
    QString password() const { return password_; }
    detail::Route writeRoute() const;
    void setRoute(sqlite3* db, const QString& schema, Transaction* tx);
    void clearRoute();
    Transaction* transaction() const { return tx_; }
    // Before a statement of this connection writes for the first time: judges
    // the schema when it must. True when it began a transaction for the
    // statement, which the statement then ends (statement.h).
    bool beforeWrite();

private:
    friend class QuietWait;
    static std::shared_ptr<Database> openFile(const QString& connectionText, bool shared, bool create);
    static int waitForLock(void* self, int count);
    qint64 schemaVersion();
    void judgeNow();

    sqlite3* db_;
    QString path_;
    QString password_;
    int pageSize_ = 0;
    std::map<QString, QString> attached_; // path -> name of each file attached to this connection
    sqlite3* routeDb_ = nullptr;
    QString routeSchema_;
    Transaction* tx_ = nullptr;
    int busyMs_ = 0;
    bool quiet_ = false;
    qint64 waitStarted_ = 0; // ms on a monotonic clock, when the present wait began
    qint64 waitedUs_ = 0;
    SchemaJudge judge_;
    detail::TrustedTriggers trusted_; // the judge's own triggers
    qint64 judgedVersion_ = -1; // the schema version last judged
    bool judging_ = false;
    sqlite3_stmt* versionStmt_ = nullptr;
    std::map<std::string, std::pair<qint64, bool>, std::less<>> answers_; // whileSchemaUnchanged(): version, answer
};

// Within its scope, a statement of the connection waits for another
// connection's lock only `ms` milliseconds, and shows no wait cursor: for
// work that the program does by itself (a poll), which skips its turn when the
// file is busy (DbError of kind Busy) instead of freezing the window.
//
//     const QuietWait shortWait(*db, 100);
class QuietWait {
public:
    QuietWait(Database& db, int ms);
    ~QuietWait();
    QuietWait(const QuietWait&) = delete;
    QuietWait& operator=(const QuietWait&) = delete;

private:
    Database& db_;
    int previousMs_;
    bool previousQuiet_;
};

} // namespace plat::data
