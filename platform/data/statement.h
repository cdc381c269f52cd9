#pragma once
// The engine's prepared statements and its failures, for the sources of this folder.
#include "platform/data/db_error.h"

#include <sqlite3.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace plat::data {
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

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const QString& sql, Ctx ctx);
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
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    Ctx ctx_;
};

void bindVariant(sqlite3* db, sqlite3_stmt* s, int index, const QVariant& value);

} // namespace plat::data::detail
