#pragma once
// Internals of keyset record sets (recordset.h): the statements that read the
// keys and the rows, and the reading of keys a slice at a time. Not for use
// outside this folder.
#include "platform/data/storage/statement.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <deque>
#include <optional>
#include <vector>

namespace plat::data::detail {

struct KeysetStatements {
    QString keys;  // one column: the rowid of each row
    bool keyOrder; // the rows come in ascending order of their keys (the reader orders them),
                   // so reading can pause and go on; else in the statement's own order
    QString row;   // the fields of one row, by "_rowid_ = ?"
    bool wholeTable = false; // every row of the table, in the order of the keys
    QString pending; // with keyOrder: keys more (those queued), merged in as the keys are read
                     // among the keys in their order (one key once)
};

// The two statements of a keyset over `sql`, a SELECT of plain columns of one
// table (`columns`: the table's column behind each field). Without an ORDER BY
// (or LIMIT) of its own the rows come in the order of their keys. Nothing when
// the statement has no FROM at its top level.
std::optional<KeysetStatements> keysetStatements(const QString& sql, const QString& table,
                                                 const std::vector<QString>& columns);

// Reads the keys of one statement, as many as asked at a time, in readings
// of a few milliseconds each that end their statements before they return: a
// statement left open would hold the file's read lock, and every other PC's
// save would wait for it. A reader whose rows come in key order goes on after the last key it
// read, and reads the keys queued for the index again each time (`pending`);
// any other reader reads all its keys at once.
class KeyReader {
public:
    KeyReader(sqlite3* db, const KeysetStatements& s, const QVariantList& params,
              const QVariantList& pendingParams = {});
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Appends keys until `count` more are read, `budgetMs` have passed (-1: no
    // limit) or the statement ends; then up to `soon` more in the same reading,
    // until `soonUs` microseconds have passed since the call. Returns true when
    // every key has been read.
    bool read(const std::function<void(qint64)>& take, size_t count, int budgetMs, size_t soon = 0, int soonUs = 0);
    bool done() const { return done_; }
    bool inKeyOrder() const { return keyOrder_; }

private:
    // One reading: one read of the file, of `budgetMs` at most (all the keys
    // without key order), and up to `soon` keys past `count` before `soonOver`.
    // Returns the number of keys taken.
    size_t reading(const std::function<void(qint64)>& take, size_t count, int budgetMs, size_t soon,
                   const QDeadlineTimer& soonOver);
    void startStatement();
    void startPending();
    std::optional<qint64> nextPending(); // the next queued key after the last one taken
    void pause();

    sqlite3* db_;
    QString keys_;
    bool keyOrder_;
    QVariantList params_;
    std::unique_ptr<Stmt> first_;       // the keys from the first one
    std::unique_ptr<Stmt> resume_;      // the keys after the last one taken
    std::unique_ptr<Stmt> hold_;        // holds one read of the file for a reading
    std::unique_ptr<Stmt> pendingStmt_; // the queued keys
    Stmt* stmt_ = nullptr;              // first_ or resume_, during a reading
    std::optional<qint64> stepped_;     // read from the statement, not yet taken
    bool stmtDone_ = false;
    std::deque<qint64> buffer_; // the statement's keys read whole, not handed out yet
    bool buffered_ = false;     // the keys come from buffer_
    QString pendingSql_;
    QVariantList pendingParams_;
    std::optional<qint64> pendingNext_; // stepped from pendingStmt_, not yet taken
    bool pendingDone_ = true;
    std::optional<qint64> last_;
    bool done_ = false;
};

} // namespace plat::data::detail
