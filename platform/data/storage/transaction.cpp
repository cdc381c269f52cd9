/*
 * Runs one transaction over one or more database files on a single engine connection. begin()
 * drops duplicate Databases, attaches every later file to the first file's connection, opens BEGIN
 * IMMEDIATE there and routes each Database's writes to that handle. finish() ends the transaction
 * with COMMIT or ROLLBACK and clears the routes. On a rollback or a failed commit it also calls
 * the undo callbacks that record sets registered through addUndo, newest first. The destructor
 * rolls back a transaction that is still active.
 */
#include "platform/data/storage/transaction.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/statement.h"

#include <QDebug>
#include <QFileInfo>

namespace plat::data {

using detail::Ctx;

namespace {

// The engine's message is freed unread; throwEngine builds the error from the handle instead.
void execOn(sqlite3* db, const char* sql, Ctx ctx, const QString& what)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        detail::throwEngine(db, rc, ctx, what);
}

} // namespace

Transaction::Transaction(const QStringList& connectionTexts)
{
    // An empty list is refused before any file is opened.
    if (connectionTexts.isEmpty())
        throw DbError(ErrorKind::Usage, QStringLiteral("a transaction needs a database"));
    std::vector<std::shared_ptr<Database>> dbs;
    for (const QString& text : connectionTexts)
        dbs.push_back(Database::open(text));
    begin(std::move(dbs));
}

Transaction::Transaction(std::vector<std::shared_ptr<Database>> databases)
{
    if (databases.empty() || !databases.front())
        throw DbError(ErrorKind::Usage, QStringLiteral("a transaction needs a database"));
    begin(std::move(databases));
}

void Transaction::begin(std::vector<std::shared_ptr<Database>> databases)
{
    // Duplicates are compared by pointer and skipped, so {A, A} becomes one file with no attach. A
    // Database already in a transaction throws before anything is attached or begun.
    for (auto& db : databases) {
        bool dup = false;
        for (const auto& d : dbs_)
            dup = dup || d.get() == db.get();
        if (dup)
            continue;
        if (db->transaction())
            throw DbError(ErrorKind::Usage,
                          QStringLiteral("%1 is already in a transaction").arg(QFileInfo(db->filePath()).fileName()));
        dbs_.push_back(std::move(db));
    }
    // dbs_ cannot be empty here, because the first Database is never a duplicate.
    handle_ = dbs_.front()->handle();
    // The other files are attached to the first file's connection once, for the
    // connection's life: a transaction after the first costs no attach.
    for (size_t i = 1; i < dbs_.size(); ++i)
        attached_.push_back(dbs_.front()->attach(*dbs_[i]));
    // BEGIN IMMEDIATE takes the write lock now, so a busy file fails here, before any route points
    // at this transaction. active_ is set only after it succeeds, so a throw here leaves the
    // destructor nothing to roll back.
    execOn(handle_, "BEGIN IMMEDIATE", Ctx::Write, QStringLiteral("starting a transaction"));
    active_ = true;
    // The first file writes as "main", and each later file writes under the name its attach()
    // returned, attached_[i - 1].
    dbs_.front()->setRoute(handle_, QStringLiteral("main"), this);
    for (size_t i = 1; i < dbs_.size(); ++i)
        dbs_[i]->setRoute(handle_, attached_[i - 1], this);
}

Transaction::~Transaction()
{
    // The destructor logs a failed rollback instead of letting an exception escape it.
    if (active_) {
        try {
            finish(false);
        } catch (const std::exception& e) {
            qWarning("rolling back a transaction failed: %s", e.what());
        }
    }
}

void Transaction::addUndo(std::function<void()> undo)
{
    undo_.push_back(std::move(undo));
}

void Transaction::commit()
{
    if (!active_)
        throw DbError(ErrorKind::Usage, QStringLiteral("the transaction has ended"));
    finish(true);
}

void Transaction::rollback()
{
    if (active_)
        finish(false);
}

void Transaction::finish(bool commit)
{
    int rc = SQLITE_OK;
    QString error;
    if (commit) {
        // The message is read at once, before a ROLLBACK can replace it.
        rc = sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(handle_));
    }
    if (!commit || rc != SQLITE_OK) {
        // The engine may already have rolled back on its own; ROLLBACK then fails harmlessly.
        if (!sqlite3_get_autocommit(handle_))
            sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // State is cleared before the undos and the throw, so after a failed commit the transaction is
    // inactive and the destructor does not try again.
    active_ = false;
    for (const auto& db : dbs_)
        db->clearRoute();
    attached_.clear();
    // The list is moved out first, so the member is already empty when any callback runs.
    auto undo = std::move(undo_);
    undo_.clear();
    if (!commit || rc != SQLITE_OK) {
        // Callbacks run in reverse, so the latest in-memory write is undone first.
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            (*it)();
    }
    // The error is thrown last, after the rollback and the undos, and it keeps the engine's code.
    if (commit && rc != SQLITE_OK)
        throw DbError(detail::kindForCode(rc, Ctx::Write), QStringLiteral("committing: ") + error, rc);
}

} // namespace plat::data
