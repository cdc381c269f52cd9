#include "platform/data/index_merging.h"

#include "platform/data/database.h"
#include "platform/data/sql_text.h"
#include "platform/data/statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <chrono>

namespace plat::data {

namespace {

// Pieces of one level merged together; the engine merges sixteen in a write.
constexpr int kPiecesPerMerge = 8;
// How often the file is looked at.
constexpr int kLookMs = 250;
// What a step may take: its pages are halved when it took longer, and grow
// again while steps take less than half of it.
constexpr int kStepBudgetMs = 10;
constexpr int kFewestPages = 4;
constexpr int kFirstPages = 16;
// The pause after a step, at least: longer than the longest pause of a writer
// between two tries for the lock (database.cpp), and a few times the step.
constexpr int kGapMs = 150;
constexpr int kGapPerStepMs = 4;
// The merging's own page cache (KiB): it reads the pieces it merges, little else.
constexpr int kCacheKiB = 8 * 1024;

// The one instance, a child of the application (it goes with it).
QPointer<IndexMerging>& instance()
{
    static QPointer<IndexMerging> i;
    return i;
}

enum class Step { Worked, Nothing, Locked };

// Changes whenever another connection, of this process or another, commits.
qint64 versionOf(Database& db)
{
    return db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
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
    : QObject(QCoreApplication::instance()), conn_(connectionText), tables_(tables)
{
    worker_ = std::thread([this] { run(); });
}

IndexMerging::~IndexMerging()
{
    {
        const std::lock_guard<std::mutex> lock(m_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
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

bool IndexMerging::pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void IndexMerging::run()
{
    bool complained = false;
    auto complain = [&complained](const char* what, const DbError& e) {
        if (!complained)
            qWarning("the search index's merging %s: %s", what, e.what());
        complained = true;
    };
    std::shared_ptr<Database> db;
    try {
        db = Database::openSeparate(conn_);
        db->executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKiB));
    } catch (const DbError& e) {
        complain("cannot open the file", e);
        pending_ = false;
        return;
    }
    // Neither a look nor a step waits for another connection's lock.
    const QuietWait noWait(*db, 0);
    qint64 seen = -1; // the file's version at the last look
    int pages = kFirstPages;
    while (pause(kLookMs)) {
        try {
            // Written by another connection since the last look (or locked for
            // a write now): that writer may go on, the steps wait for a quiet look.
            const qint64 v = versionOf(*db);
            if (v != seen) {
                seen = v;
                pending_ = true;
                continue;
            }
            if (!pending_)
                continue;
            for (;;) {
                QElapsedTimer t;
                t.start();
                const Step s = stepOnce(*db, tables_, pages);
                const qint64 us = t.nsecsElapsed() / 1000;
                ++steps_;
                if (us > longestUs_)
                    longestUs_ = us;
                if (us > kStepBudgetMs * 1000)
                    pages = qMax(kFewestPages, pages / 2);
                else if (us < kStepBudgetMs * 500)
                    pages = qMin(int(DefaultPages), pages + pages / 2 + 1);
                if (s == Step::Nothing)
                    pending_ = false;
                if (s != Step::Worked)
                    break;
                if (!pause(qMax<int>(kGapMs, int(kGapPerStepMs * us / 1000))))
                    return;
                const qint64 now = versionOf(*db);
                if (now != seen) {
                    seen = now;
                    break;
                }
            }
        } catch (const DbError& e) {
            if (e.kind() == ErrorKind::Busy) {
                seen = -1;
                continue;
            }
            complain("failed", e);
            pending_ = false;
        }
    }
}

} // namespace plat::data
