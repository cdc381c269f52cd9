#pragma once
// The engine's prepared statements and its failures, for the sources of this folder.
#include "platform/data/storage/db_error.h"

#include <sqlite3.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace plat::data {
class Database;
class Transaction;
}

namespace plat::data::detail {

// What a failing engine call was doing; decides how a code is reported.
enum class Ctx { Open, Read, Write };

ErrorKind kindForCode(int rc, Ctx ctx);
[[noreturn]] void throwEngine(sqlite3* db, int rc, Ctx ctx, const QString& what);

// Where the writes of one database file go: its own handle and "main", or, under a
// transaction spanning two files, the transaction's handle and the attached name.
struct Route {
    sqlite3* db = nullptr;
    QString schema;            // "main" or the name the file is attached under
    Transaction* tx = nullptr; // the open transaction, if any
};

// The Database of a connection whose schema is judged (Database::setSchemaJudge()), or null.
Database* judgedDatabase(sqlite3* db);

// A prepared statement that finalises itself. Before it first writes, the
// connection's schema is judged when it must be (Database::beforeWrite()); a
// statement that writes outside a transaction then runs in one of its own,
// which it commits when it is done (or rolls back when it fails).
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql, Ctx ctx);
    // The next statement of a script, from `cursor` on (which it moves past
    // it); get() is null when only blanks or comments were left.
    Stmt(sqlite3* db, const char*& cursor, Ctx ctx);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void bindAll(const QVariantList& params);
    void bind(int index, const QVariant& value); // 1-based
    bool step();                                  // true: a row is ready; false: done
    void reset();
    sqlite3_stmt* get() const { return s_; }
    sqlite3* db() const { return db_; }

private:
    void prepared(int rc);
    void endOwnTransaction(bool commit);

    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    Ctx ctx_;
    bool started_ = false;        // stepped since it was prepared or reset
    bool ownTransaction_ = false; // it runs in a transaction of its own
};

// Runs every statement of a script (UTF-8), each as a Stmt.
void runScript(sqlite3* db, const QByteArray& script, Ctx ctx);

void bindVariant(sqlite3* db, sqlite3_stmt* s, int index, const QVariant& value);

} // namespace plat::data::detail
