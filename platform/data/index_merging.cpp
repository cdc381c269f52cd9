#include "platform/data/index_merging.h"

#include "platform/data/database.h"
#include "platform/data/sql_text.h"
#include "platform/data/statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace plat::data {

namespace {

// Pieces of one level merged together; the engine merges sixteen in a write.
constexpr int kPiecesPerMerge = 8;
// How often an idle program looks whether the file changed.
constexpr int kLookMs = 250;

// The one instance, a child of the application (it goes with it).
QPointer<IndexMerging>& instance()
{
    static QPointer<IndexMerging> i;
    return i;
}

enum class Step { Worked, Nothing, Locked };

// The file's state as this connection sees it: its own changes and the
// commits of every other connection.
struct Version {
    qint64 own = -1;
    qint64 others = -1;
    bool operator==(const Version&) const = default;
};

Version versionOf(Database& db)
{
    return {qint64(sqlite3_total_changes(db.handle())), db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong()};
}

Step stepOnce(Database& db, const QStringList& tables, int pages)
{
    if (db.transaction())
        return Step::Locked;
    // Another connection's lock means no step now, not a wait.
    const QuietWait noWait(db, 0);
    Step result = Step::Nothing;
    try {
        for (const QString& t : tables) {
            const int before = sqlite3_total_changes(db.handle());
            db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(detail::quoteIdent(t)),
                       {QStringLiteral("merge=%1,%2").arg(pages).arg(kPiecesPerMerge)});
            // A merge that did something changes more than the one row of the command.
            if (sqlite3_total_changes(db.handle()) - before >= 2)
                result = Step::Worked;
        }
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::Busy)
            return Step::Locked;
        throw;
    }
    return result;
}

} // namespace

IndexMerging::IndexMerging(const QString& connectionText, const QStringList& tables)
    : QObject(QCoreApplication::instance()), conn_(connectionText), tables_(tables), poll_(new QTimer(this)),
      next_(new QTimer(this))
{
    poll_->setInterval(kLookMs);
    next_->setSingleShot(true);
    next_->setInterval(0);
    connect(poll_, &QTimer::timeout, this, &IndexMerging::look);
    connect(next_, &QTimer::timeout, this, &IndexMerging::step);
    poll_->start();
    next_->start();
}

void IndexMerging::watch(const QString& connectionText, const QStringList& tables)
{
    stop();
    instance() = new IndexMerging(connectionText, tables);
}

void IndexMerging::stop()
{
    delete instance().data();
}

IndexMerging* IndexMerging::current()
{
    return instance().data();
}

bool IndexMerging::mergeStep(Database& db, const QStringList& tables, int pages)
{
    return stepOnce(db, tables, pages) == Step::Worked;
}

bool IndexMerging::merging() const
{
    return next_->isActive();
}

void IndexMerging::look()
{
    if (next_->isActive())
        return;
    try {
        auto db = Database::open(conn_);
        if (!(versionOf(*db) == Version{seen_, seenOthers_}))
            next_->start();
    } catch (const DbError& e) {
        qWarning("the search index's merging cannot look at the file: %s", e.what());
    }
}

void IndexMerging::step()
{
    try {
        auto db = Database::open(conn_);
        QElapsedTimer t;
        t.start();
        const Step s = stepOnce(*db, tables_, DefaultPages);
        longestMs_ = qMax(longestMs_, t.nsecsElapsed() / 1e6);
        ++steps_;
        if (s == Step::Worked) {
            next_->start();
        } else if (s == Step::Nothing) {
            const Version v = versionOf(*db);
            seen_ = v.own;
            seenOthers_ = v.others;
        }
        // Locked: tried again at the next look.
    } catch (const DbError& e) {
        qWarning("a merging step of the search index failed: %s", e.what());
    }
}

} // namespace plat::data
