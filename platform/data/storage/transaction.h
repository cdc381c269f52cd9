#pragma once
// Transactions, on one database file or across two.
//
// Name the connection texts; while the Transaction lives, every write of every
// record set on those files (Update, UpdateBatch, Delete) goes into it, and
// commit() makes them land together. When the files differ, the first file's
// connection does all the writing and the others are attached to it (once for
// the connection's life), each with its own key, so the commit is atomic across
// the files (rollback journal).
//
//     plat::data::Transaction tx({Con_Local_Phone, Con_Setting});
//     definition.update();                           // new row in the contacts file
//     state.setValue("ID", definition.value("ID"));
//     state.update();                                // new row in the settings file
//     tx.commit();                                   // both rows, or neither
//
// A transaction may also be given connections themselves, for instance one of
// Database::openSeparate() that stands for another PC writing the same file.
//
// If anything throws before commit(), the destructor rolls back: no row of either
// file changes, and the record sets get back the pending rows and edits they had,
// so the user's work is kept and can be saved again. Reads during a transaction see
// what is committed (a record set's own file connection); keep transactions short
// and write-only. One transaction per file at a time.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace plat::data {

class Database;

class Transaction {
public:
    explicit Transaction(const QStringList& connectionTexts);
    Transaction(std::initializer_list<QString> connectionTexts) : Transaction(QStringList(connectionTexts)) {}
    explicit Transaction(std::vector<std::shared_ptr<Database>> databases);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();   // throws DbError; on failure everything is rolled back
    void rollback(); // undoes the writes and gives the record sets their edits back
    bool isActive() const { return active_; }

    // For record sets: called when a write under this transaction must be undone
    // in memory should the transaction roll back.
    void addUndo(std::function<void()> undo);

private:
    void begin(std::vector<std::shared_ptr<Database>> databases);
    void finish(bool commit);

    std::vector<std::shared_ptr<Database>> dbs_;
    std::vector<QString> attached_;
    std::vector<std::function<void()>> undo_;
    sqlite3* handle_ = nullptr;
    bool active_ = false;
};

} // namespace plat::data
