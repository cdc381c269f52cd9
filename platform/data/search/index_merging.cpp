#include "platform/data/search/index_merging.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/sql_text.h"
#include "platform/data/storage/statement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace plat::data {

namespace {

// Pieces of one level merged together; the engine merges sixteen in a write.
constexpr int kPiecesPerMerge = 8;
// Pieces of the smallest level, at most, before a batch is taken in: a batch
// adds one or two (the engine's sixteenth would merge the level in the write).
constexpr int kSmallestLevelAtMost = 12;
// How often the file is looked at.
constexpr int kLookMs = 250;
// What a step's work may take: its pages or rows are halved when it took
// longer, and grow again while steps take less than half of it. (A batch's
// commit, the file's syncs, comes on top, as for any write.)
constexpr int kStepBudgetMs = 10;
constexpr int kFewestPages = 4;
constexpr int kFirstPages = 16;
constexpr int kFewestRows = 8;
constexpr int kFirstRows = 32;
// The pause after a step, at least, and a few times the step: a writer that
// waited for a step (tens of milliseconds at most) tries for the lock every few
// milliseconds (database.cpp), well within it. A writer that waits longer
// waits for another connection's write, and no step is taken then: the file
// is not quiet, or the step finds it locked and gives up.
constexpr int kGapMs = 50;
// Under writes that never pause (several PCs saving steadily) the file is
// never quiet at a look: a step is taken all the same, a second after the last
// one at the soonest, once the queue holds kQueueLong rows or none was taken
// for kStepUnderWritesMs (without a queue: every second). So the queue stays
// short at any rate of writes the file bears, and a writer meets a step seldom.
constexpr int kStepAtLeastEveryMs = 1000;
constexpr int kStepUnderWritesMs = 8000;
constexpr qint64 kQueueLong = 128;
// Such a step waits this long for its turn, between two of the writers' writes.
constexpr int kTurnMs = 100;
constexpr int kGapPerStepMs = 4;
// The merging's own page cache (KiB): it reads the pieces it merges, little else.
constexpr int kCacheKiB = 8 * 1024;
// How long a stop waits for a step under way to end.
constexpr int kStopWaitMs = 500;

// The one instance, a child of the application (it goes with it).
QPointer<IndexMerging>& instance()
{
    static QPointer<IndexMerging> i;
    return i;
}

enum class Step { Merged, TookIn, Nothing, Locked };

// Changes whenever another connection, of this process or another, commits.
qint64 versionOf(Database& db)
{
    return db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

// True when a batch may be taken in: the smallest level of every table has room.
bool roomOnTheSmallestLevel(Database& db, const IndexFeed& feed)
{
    for (const FullTextTable& t : feed.tables)
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE level = 0")
                          .arg(detail::quoteIdent(t.name + QStringLiteral("_segdir"))))
                .toInt()
            > kSmallestLevelAtMost)
            return false;
    return true;
}

// Takes up to `rows` queued rows into the index, in one transaction: each
// row's old values out (the index reads them from its own copy), the copy made
// anew from the source, the new values in. Every write is of one row with its
// values given, in the order of the keys: a statement of several rows would
// make the engine write the full-text tables' pending terms out as a piece of
// their own before it, and so would a key lower than the last. False when
// nothing waits.
bool takeInQueued(Database& db, const IndexFeed& feed, int rows)
{
    const QString key = detail::quoteIdent(feed.key);
    const QString queue = detail::quoteIdent(feed.queue);
    const QString values = detail::quoteIdent(feed.values);
    std::vector<qint64> keys;
    {
        detail::Stmt next(db.handle(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT %3").arg(key, queue).arg(rows),
                          detail::Ctx::Read);
        while (next.step())
            keys.push_back(sqlite3_column_int64(next.get(), 0));
    }
    if (keys.empty())
        return false;
    QStringList all;
    for (const FullTextTable& t : feed.tables)
        all << t.columns;
    auto marks = [](qsizetype n) { return QStringList(n, QStringLiteral("?")).join(u','); };
    auto statement = [&db](const QString& sql) {
        return std::make_unique<detail::Stmt>(db.handle(), sql, detail::Ctx::Write);
    };
    std::vector<std::unique_ptr<detail::Stmt>> leave, enter;
    for (const FullTextTable& t : feed.tables) {
        leave.push_back(statement(QStringLiteral("DELETE FROM %1 WHERE docid = ?").arg(detail::quoteIdent(t.name))));
        enter.push_back(statement(QStringLiteral("INSERT INTO %1 (docid, %2) VALUES (%3)")
                                      .arg(detail::quoteIdent(t.name), detail::quoteIdents(t.columns),
                                           marks(t.columns.size() + 1))));
    }
    const auto forget = statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(values, key));
    const auto keep = statement(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                                    .arg(values, key, detail::quoteIdents(all), marks(all.size() + 1)));
    const auto unqueue = statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(queue, key));
    detail::Stmt read(db.handle(),
                      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(detail::quoteIdents(all), detail::quoteIdent(feed.source), key),
                      detail::Ctx::Read);
    // Writes one row: its key, then `count` values of the source's row from its column `from`.
    auto write = [&read](detail::Stmt& s, qint64 k, int from = 0, int count = 0) {
        s.reset();
        sqlite3_bind_int64(s.get(), 1, k);
        for (int c = 0; c < count; ++c)
            sqlite3_bind_value(s.get(), c + 2, sqlite3_column_value(read.get(), from + c));
        s.step();
        s.reset();
    };
    for (const qint64 k : keys) {
        for (auto& s : leave)
            write(*s, k);
        write(*forget, k);
        read.reset();
        read.bindAll({qlonglong(k)});
        if (read.step()) {
            write(*keep, k, 0, int(all.size()));
            int from = 0;
            for (size_t t = 0; t < feed.tables.size(); ++t) {
                const int n = int(feed.tables[t].columns.size());
                write(*enter[t], k, from, n);
                from += n;
            }
        }
        read.reset();
        write(*unqueue, k);
    }
    return true;
}

// One step; `workUs` tells how long its work took. Another connection's lock
// means no step now, after `waitMs` at most.
Step stepOnce(Database& db, const IndexFeed& feed, int pages, int rows, qint64& workUs, int waitMs = 0)
{
    QElapsedTimer work;
    work.start();
    if (db.transaction())
        return Step::Locked;
    const QuietWait wait(db, waitMs);
    Step result = Step::Nothing;
    try {
        if (!feed.queue.isEmpty()) {
            db.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
            try {
                work.start();
                // The schema as judged, while the lock keeps it so.
                db.judgeSchema();
                if (feed.ready && !feed.ready(db)) {
                    // What the judge took out stays out; the tables are built again.
                    db.executeScript(QStringLiteral("COMMIT"));
                    return Step::Nothing;
                }
                const bool took = roomOnTheSmallestLevel(db, feed) && takeInQueued(db, feed, rows);
                workUs = work.nsecsElapsed() / 1000;
                db.executeScript(took ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
                if (took)
                    return Step::TookIn;
            } catch (...) {
                if (!sqlite3_get_autocommit(db.handle()))
                    db.executeScript(QStringLiteral("ROLLBACK"));
                throw;
            }
        }
        work.start();
        for (const FullTextTable& t : feed.tables) {
            const int before = sqlite3_total_changes(db.handle());
            db.execute(QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(detail::quoteIdent(t.name)),
                       {QStringLiteral("merge=%1,%2").arg(pages).arg(kPiecesPerMerge)});
            // A merge that did something changes more than the one row of the command.
            if (sqlite3_total_changes(db.handle()) - before >= 2)
                result = Step::Merged;
        }
        workUs = work.nsecsElapsed() / 1000;
    } catch (const DbError& e) {
        if (e.kind() == ErrorKind::Busy)
            return Step::Locked;
        throw;
    }
    return result;
}

} // namespace

IndexFeed::IndexFeed(const QStringList& tableNames)
{
    for (const QString& t : tableNames)
        tables.push_back({t, {}, IndexKind::Contains});
}

struct IndexMerging::State {
    QString conn;
    IndexFeed feed;
    std::mutex m;
    std::condition_variable wake;
    bool stopping = false;
    bool finished = false; // the thread has let go of the file
    std::atomic<bool> pending{true};
    std::atomic<qint64> longestUs{0};
    std::atomic<int> steps{0};

    // Waits `ms` unless stopped meanwhile; false when stopped.
    bool pause(int ms)
    {
        std::unique_lock<std::mutex> lock(m);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }
    void run();
};

IndexMerging::IndexMerging(const QString& connectionText, const IndexFeed& feed)
    : QObject(QCoreApplication::instance()), state_(std::make_shared<State>())
{
    state_->conn = connectionText;
    state_->feed = feed;
    std::thread([s = state_] {
        s->run();
        {
            const std::lock_guard<std::mutex> lock(s->m);
            s->finished = true;
        }
        s->wake.notify_all();
    }).detach();
}

IndexMerging::~IndexMerging()
{
    std::unique_lock<std::mutex> lock(state_->m);
    state_->stopping = true;
    state_->wake.notify_all();
    // A step ends within tens of milliseconds; one that waits longer waits for
    // a share that does not answer, and its thread ends when it can.
    state_->wake.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return state_->finished; });
}

double IndexMerging::longestStepMs() const
{
    return state_->longestUs / 1000.0;
}

int IndexMerging::steps() const
{
    return state_->steps;
}

bool IndexMerging::merging() const
{
    return state_->pending;
}

void IndexMerging::watch(const QString& connectionText, const IndexFeed& feed)
{
    stop();
    instance() = new IndexMerging(connectionText, feed);
}

void IndexMerging::stop()
{
    delete instance().data();
}

IndexMerging* IndexMerging::current()
{
    return instance().data();
}

bool IndexMerging::mergeStep(Database& db, const IndexFeed& feed, int pages, int rows)
{
    qint64 workUs = 0;
    const Step s = stepOnce(db, feed, pages, rows, workUs);
    return s == Step::Merged || s == Step::TookIn;
}

// Whether a step is due while others write, `sinceStepMs` after the last one.
static bool dueUnderWrites(Database& db, const IndexFeed& feed, qint64 sinceStepMs)
{
    if (sinceStepMs < kStepAtLeastEveryMs)
        return false;
    if (feed.queue.isEmpty() || sinceStepMs >= kStepUnderWritesMs)
        return true;
    return db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2)")
                         .arg(detail::quoteIdent(feed.queue))
                         .arg(kQueueLong))
               .toLongLong()
           >= kQueueLong;
}

void IndexMerging::State::run()
{
    bool complained = false;
    auto complain = [&complained](const char* what, const DbError& e) {
        if (!complained)
            qWarning("the search index's merging %s: %s", what, e.what());
        complained = true;
    };
    std::shared_ptr<Database> db;
    try {
        db = Database::openSeparate(conn);
        db->executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKiB));
        if (feed.judge.judge)
            db->setSchemaJudge(feed.judge);
    } catch (const DbError& e) {
        complain("cannot open the file", e);
        pending = false;
        return;
    }
    // Neither a look nor a step waits for another connection's lock.
    const QuietWait noWait(*db, 0);
    qint64 seen = -1; // the file's version at the last look
    int pages = kFirstPages;
    int rows = kFirstRows;
    QElapsedTimer sinceStep;
    sinceStep.start();
    while (pause(kLookMs)) {
        try {
            // Written by another connection since the last look (or locked for
            // a write now): that writer may go on, the steps wait for a quiet
            // look, or for their turn when the writes never pause.
            const qint64 v = versionOf(*db);
            if (v != seen) {
                seen = v;
                pending = true;
                if (!dueUnderWrites(*db, feed, sinceStep.elapsed()))
                    continue;
            }
            if (!pending)
                continue;
            if (feed.ready && feed.rebuild && !feed.ready(*db)) {
                // Taken out (its pieces were not the program's, or found
                // damaged): built again here, while the searches scan.
                const QuietWait longer(*db, 15000);
                feed.rebuild(*db);
                seen = -1;
                continue;
            }
            for (;;) {
                QElapsedTimer t;
                t.start();
                qint64 workUs = 0;
                // A step overdue under steady writes waits a moment for its turn.
                const bool overdue = sinceStep.elapsed() >= kStepAtLeastEveryMs;
                const Step s = stepOnce(*db, feed, pages, rows, workUs, overdue ? kTurnMs : 0);
                const qint64 us = t.nsecsElapsed() / 1000;
                if (s == Step::Locked)
                    break; // still overdue: tried again at the next look
                sinceStep.restart();
                ++steps;
                if (us > longestUs)
                    longestUs = us;
                int& amount = s == Step::TookIn ? rows : pages;
                const int fewest = s == Step::TookIn ? kFewestRows : kFewestPages;
                const int most = s == Step::TookIn ? int(DefaultRows) : int(DefaultPages);
                if (workUs > kStepBudgetMs * 1000)
                    amount = qMax(fewest, amount / 2);
                else if (workUs < kStepBudgetMs * 500)
                    amount = qMin(most, amount + amount / 2 + 1);
                if (s == Step::Nothing)
                    pending = false;
                if (s != Step::Merged && s != Step::TookIn)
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
            // The index's tables are not as the engine writes them: it is
            // built again at the next look (ready() is false then).
            if (feed.damaged && (e.kind() == ErrorKind::NotADatabase || e.kind() == ErrorKind::Sql)) {
                feed.damaged(*db, e);
                seen = -1;
                continue;
            }
            complain("failed", e);
            pending = false;
        } catch (const std::exception& e) {
            // Tried again once the file changes.
            complain("failed", DbError(ErrorKind::Sql, QString::fromUtf8(e.what())));
            pending = false;
        }
    }
}

} // namespace plat::data
