#pragma once
// Internals of keyset record sets (recordset.h): the statements that read the
// keys and the rows, and the reading of keys a slice at a time. Not for use
// outside this folder.
#include "platform/data/statement.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat::data::detail {

struct KeysetStatements {
    QString keys;  // one column: the rowid of each row
    bool keyOrder; // the rows come in ascending order of their keys (the reader orders them),
                   // so reading can pause and go on; else in the statement's own order
    QString row;   // the fields of one row, by "_rowid_ = ?"
    bool wholeTable = false; // every row of the table, in the order of the keys
    QString pending; // with keyOrder: a few keys more, read at once and merged in
                     // among the keys in their order (one key once)
};

// The two statements of a keyset over `sql`, a SELECT of plain columns of one
// table (`columns`: the table's column behind each field). Without an ORDER BY
// (or LIMIT) of its own the rows come in the order of their keys. Nothing when
// the statement has no FROM at its top level.
std::optional<KeysetStatements> keysetStatements(const QString& sql, const QString& table,
                                                 const std::vector<QString>& columns);

// Reads the keys of one statement, as many as asked at a time. A statement left
// open holds the file's read lock; every write of this layer first calls
// interruptReads() on the connection, which closes such statements. A reader
// whose rows come in key order then goes on after the last key it read; any
// other reader has read all its keys before it is left open.
class KeyReader {
public:
    // Reads on `db`; the writes of `owner` (default: `db`) close its statement.
    KeyReader(sqlite3* db, const KeysetStatements& s, const QVariantList& params, sqlite3* owner = nullptr,
              const QVariantList& pendingParams = {});
    ~KeyReader();
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // Appends keys until `count` more are read, `budgetMs` have passed (-1: no
    // limit) or the statement ends. Returns true when every key has been read.
    bool read(const std::function<void(qint64)>& take, size_t count, int budgetMs);
    bool done() const { return done_; }
    bool inKeyOrder() const { return keyOrder_; }
    // Closes the statement; the next read() starts again after the last key.
    void pause();

private:
    sqlite3* db_;
    sqlite3* owner_;
    QString keys_;
    bool keyOrder_;
    QVariantList params_;
    std::unique_ptr<Stmt> stmt_;
    std::optional<qint64> stepped_; // read from the statement, not yet taken
    bool stmtDone_ = false;
    QString pendingSql_;
    QVariantList pendingParams_;
    std::optional<std::vector<qint64>> pending_; // in order, once read
    size_t nextPending_ = 0;
    std::optional<qint64> last_;
    bool done_ = false;
    quint64 registration_ = 0;
};

// Closes the open key statements of a connection before it writes.
void interruptReads(sqlite3* db);

} // namespace plat::data::detail
