#pragma once
// Filling large full-text tables (search_index.h) at once, without the cost of
// filling them in place.
//
// A full-text table filled row by row in the file itself is written many times
// over while the engine merges its pieces: at a million rows that takes a
// minute and leaves hundreds of megabytes of free pages in the file. Here each
// table is filled in a scratch file of its own (encrypted with the file's key,
// on a thread of its own, the tables side by side), merged there into one
// piece, and that piece is copied into the file once, page after page:
//
//     auto db = Database::openSeparate(conn);       // a connection of its own
//     FullTextFill fill(*db, {{"X", {"A", "B"}, IndexKind::Contains}}, "T", "ID");
//     db->executeScript("BEGIN");
//     FullTextFill::lockFile(*db);                   // holds the file's write lock
//     db->executeScript("CREATE VIRTUAL TABLE X USING fts4(content=\"T\", A, B, tokenize=...)");
//     FillProgress progress;                         // read by another thread meanwhile
//     fill.start(progress);
//     ...                                            // other work of the transaction
//     fill.wait();
//     fill.copy();
//     db->executeScript("COMMIT");
//
// The piece copied in lies on a level of its own, above any that the writes of
// later years reach, so the merging after writes (index_merging.h) never
// rewrites it.
#include "platform/data/search/search_index.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <exception>
#include <thread>
#include <utility>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace plat::data {

class Database;

// An empty full-text table of the file with external content (content="<table>").
struct FullTextTable {
    QString name;
    QStringList columns; // the content table's columns, in the table's order
    IndexKind kind;
};

// How far a fill is. Written by the fill's threads; any thread may read it.
// Each part of the work moves only as it is done, in units of its own, per mille:
// the rows taken in (counting them first, a twentieth), the pieces of each
// scratch file merged into one (sorted: the blocks written of about as many as
// there were), and the copy into the file (about the bytes copied).
struct FillProgress {
    std::atomic<qint64> rows{0};     // rows of the content table (0 until they are counted)
    std::atomic<qint64> rowsDone{0}; // rows every table has taken in so far
    std::atomic<int> taken{0};
    std::atomic<int> sorted{0};
    std::atomic<int> copied{0};
    std::atomic<int> permille{0};    // the share of the whole fill done, 0 to 1000
};

// The level the copied pieces lie on.
inline constexpr int SettledIndexLevel = 8;

// The scratch files of one fill, attached to the connection that fills: made
// before its transaction (a file cannot be attached inside one), removed with
// this object. Every connection is opened on the thread that makes the object;
// the fill's threads only run statements. (The engine locks the memory of its
// keys in place; a thread's heap that holds such memory cannot be handed back
// to the system whole afterwards, while one that holds only caches can.)
class FullTextFill {
public:
    // Makes the scratch files (the tables in each, empty) in `scratchFolder`
    // (default: the system's temporary folder) and attaches them to `db`, a
    // connection of its own on the file. The tables take their rows from
    // `contentTable`, whose INTEGER PRIMARY KEY is `keyColumn`; a thread (and
    // a scratch file) for each `rowsPerThread` rows, up to three (fewer on a
    // machine of four cores or less).
    FullTextFill(Database& db, std::vector<FullTextTable> tables, const QString& contentTable,
                 const QString& keyColumn, const QString& scratchFolder = {}, qint64 rowsPerThread = 20000);
    ~FullTextFill();
    FullTextFill(const FullTextFill&) = delete;
    FullTextFill& operator=(const FullTextFill&) = delete;

    // Starts filling the tables from the content table on threads of their own, inside the connection's write
    // transaction; the tables of the file must exist and be empty. The
    // connection may go on meanwhile with anything but its scratch files (a
    // write that needs the file's pages written out before its commit waits
    // for the threads' reading: give it the cache to wait in).
    void start(FillProgress& progress);
    // Waits for the threads; throws what failed there (DbError; the caller then
    // rolls back). From here on the connection's pages may go to the file.
    void wait();
    // Copies what the threads filled into the file's tables (waits first).
    void copy();

    // The write that takes the file's write lock inside a transaction begun
    // with a plain BEGIN: BEGIN IMMEDIATE would lock the scratch files as well,
    // which the fill's threads write.
    static void lockFile(Database& db);
    // Begins such a transaction and takes the lock. A connection that has read
    // in its transaction cannot wait there for another's write lock (the engine
    // fails it at once rather than let two wait for each other): it lets its
    // transaction go and begins again, every tenth of a second, for up to
    // `waitMs` (another PC building the same index holds the lock that long).
    static void beginLocked(Database& db, int waitMs);

    struct Shared;

private:
    void makeScratch(const QString& file, int index);
    void join();

    Database& db_;
    std::vector<FullTextTable> tables_;
    QString contentTable_;
    QString keyColumn_;
    QString key_; // the scratch files' key
    std::unique_ptr<QTemporaryDir> folder_;
    std::vector<QString> files_;
    std::vector<QString> names_; // each file's name on the connection
    std::vector<std::shared_ptr<Database>> scratch_; // each file's own connection
    std::vector<QString> sources_; // the file's name on each of them
    FillProgress* progress_ = nullptr;
    std::unique_ptr<Shared> shared_;
    std::vector<std::thread> threads_;
    std::vector<std::exception_ptr> failures_;
};

// Has the system write the pages the connection wrote to its main file so far
// (in a long transaction, beyond its cache) out to the disk now, not all at the
// commit; through the engine's own handle of the file (opening and closing
// another would drop the engine's locks on it).
void syncWritten(Database& db);

// How far createIndexes is, read from any thread. Each index reads the table,
// sorts its keys and writes them: the reading and the writing move it by the
// engine's steps; the sort is one step of the engine that tells nothing while
// it runs (one to two seconds at a million rows, most of the index's time), so
// meanwhile it moves by the time gone, ever slower, never reaching the sort's
// end before the writing begins.
class IndexesProgress {
public:
    int permille() const; // 0 to 1000

private:
    friend void createIndexes(Database&, const QString&, const std::vector<std::pair<QString, QString>>&, qint64,
                              IndexesProgress&);
    qint64 nowMs() const;
    qint64 readCalls() const; // the handler's calls while an index reads the table
    void begin(int index);    // an index is begun
    void called();            // the engine's progress handler was called

    QElapsedTimer clock_;
    qint64 rows_ = 0;
    int count_ = 1;
    mutable std::mutex m_; // what follows, told and read together
    int index_ = 0;          // the index being made
    qint64 steps_ = 0;       // its calls of the progress handler so far
    qint64 lastCall_ = 0;    // when the last came (ms on clock_)
    qint64 sortFrom_ = -1;   // when its keys were all read (ms on clock_), -1 before
    qint64 writeFrom_ = -1;  // the calls when its writing began, -1 before
    bool done_ = false;
};

// Makes B-tree indexes of a table of about `rows` rows, one after the other
// ({name, column} each, "IF NOT EXISTS"), and tells how far they are.
void createIndexes(Database& db, const QString& table, const std::vector<std::pair<QString, QString>>& indexes,
                   qint64 rows, IndexesProgress& progress);

} // namespace plat::data
