/*
 * Runs reads of a database on a detached worker thread with its own connection, so the asking
 * thread never blocks on the file. queue() appends a job under the mutex and wakes the worker,
 * which runs jobs in order and pushes each outcome to a shared deque. The asking thread takes
 * outcomes either through the handOver timer every 10 ms or at once through await(), and deliver()
 * runs the callback only while the ticket is waiting and its context lives. answers() reuses a
 * recent answer or queues a ping job, whose result is kept apart from the outcomes.
 */
#include "platform/data/storage/looks.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace plat::data {

namespace {

// What a look told counts for so long; a look under way so long makes it count no more.
constexpr qint64 kFreshMs = 250;
// Used by answers() and await(): once the look under way has run past this, a fresh last answer no
// longer counts and await() stops waiting.
constexpr qint64 kStuckMs = 200;
// A wait for the file's answer shows the wait cursor after a moment.
constexpr int kMomentMs = 30;
// How often the asking thread looks for outcomes to hand over.
constexpr int kHandOverMs = 10;
// The looks' own page cache (KiB): they read a few rows.
constexpr int kCacheKiB = 2048;

// Steady clock, so the ages measured here never jump with the wall clock; only differences of its
// values are used.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Held by shared_ptr by both the Looks and the worker thread, so it outlives the Looks; the fields
// from m on are read and written only under m.
struct Looks::State {
    struct Job {
        Ticket ticket = 0;
        Read read;
        // A ping's result goes to pingDone and pingAnswer, never to outcomes, so no callback is
        // run for it.
        bool ping = false;
    };
    struct Outcome {
        Ticket ticket = 0;
        std::any value;
        std::exception_ptr failure;
    };

    QString conn;
    int waitMs = 0;
    SchemaJudge judge;

    std::mutex m;
    std::condition_variable work; // the looks' thread waits for a look
    std::condition_variable came; // the asking thread waits for an outcome
    std::deque<Job> jobs;
    std::deque<Outcome> outcomes;
    bool stopping = false;
    Ticket last = 0;
    qint64 startedMs = 0;   // when the look under way began; 0: none
    qint64 answeredMs = -1; // when a look last came back
    Answer lastAnswer = Answer::NoAnswer;
    Ticket ping = 0;        // the look of answers() asked and not come yet
    qint64 pingAskedMs = 0;
    Ticket pingDone = 0;    // the last of them that came
    Answer pingAnswer = Answer::NoAnswer;

    bool hasOutcome(Ticket t) const
    {
        for (const Outcome& o : outcomes)
            if (o.ticket == t)
                return true;
        return false;
    }

    // The looks' thread: one look after another until the Looks is gone.
    static void run(const std::shared_ptr<State>& s)
    {
        Db db;
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(s->m);
                // Stopping wins over queued jobs, and the destructor clears jobs as well, so none
                // start after it.
                s->work.wait(lock, [&] { return s->stopping || !s->jobs.empty(); });
                if (s->stopping)
                    break;
                job = std::move(s->jobs.front());
                s->jobs.pop_front();
                // Set under the lock before the read; answers() and await() compare it with the
                // clock to judge whether the worker is stuck.
                s->startedMs = nowMs();
            }
            std::any value;
            std::exception_ptr failure;
            Answer answer = Answer::Read;
            try {
                if (!db) {
                    db = Database::openSeparate(s->conn);
                    db->executeScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKiB));
                    if (s->judge.judge)
                        db->setSchemaJudge(s->judge);
                }
                const QuietWait shortWait(*db, s->waitMs);
                value = job.read(db);
            } catch (const DbError& e) {
                failure = std::current_exception();
                answer = e.kind() == ErrorKind::Busy ? Answer::Busy : Answer::Failed;
                if (e.kind() != ErrorKind::Busy)
                    db.reset(); // opened anew at the next look (a share that came back)
            } catch (...) {
                failure = std::current_exception();
                answer = Answer::Failed;
            }
            // Dropped here, outside the lock, so whatever the read captured is destroyed on the
            // worker thread.
            job.read = nullptr;
            {
                const std::lock_guard<std::mutex> lock(s->m);
                s->startedMs = 0;
                s->answeredMs = nowMs();
                s->lastAnswer = answer;
                if (job.ping) {
                    s->pingDone = job.ticket;
                    s->pingAnswer = answer;
                    // Clearing ping lets the next answers() that finds no fresh answer queue a new
                    // ping.
                    if (s->ping == job.ticket)
                        s->ping = 0;
                } else {
                    s->outcomes.push_back({job.ticket, std::move(value), failure});
                }
            }
            // Both await() and answers() wait on came, each for its own condition, so every waiter
            // is woken.
            s->came.notify_all();
        }
    }
};

Looks::Looks(const QString& connectionText, int lockWaitMs, QObject* parent, SchemaJudge judge)
    : QObject(parent), connectionText_(connectionText), state_(std::make_shared<State>())
{
    state_->conn = connectionText;
    state_->waitMs = lockWaitMs;
    state_->judge = std::move(judge);
    handOver_.setInterval(kHandOverMs);
    connect(&handOver_, &QTimer::timeout, this, &Looks::handOver);
    // Never joined: the lambda's copy of state_ keeps State alive until run() returns after
    // stopping.
    std::thread([s = state_] { State::run(s); }).detach();
}

Looks::~Looks()
{
    {
        const std::lock_guard<std::mutex> lock(state_->m);
        state_->stopping = true;
        // A job already running still finishes and stores its outcome, but nothing delivers it
        // once the Looks is gone.
        state_->jobs.clear();
    }
    state_->work.notify_all();
}

Looks::Ticket Looks::queue(Read read, QObject* context, Deliver deliver)
{
    Ticket t = 0;
    {
        const std::lock_guard<std::mutex> lock(state_->m);
        // Tickets share one counter with pings, so they are unique and rising, and 0 is never
        // handed out.
        t = ++state_->last;
        state_->jobs.push_back({t, std::move(read), false});
    }
    state_->work.notify_one();
    // waiting_ is kept outside the mutex and is used only by the Looks' own methods.
    waiting_.emplace(t, Waiting{context, std::move(deliver)});
    if (!handOver_.isActive())
        handOver_.start();
    return t;
}

bool Looks::await(Ticket ticket, int ms)
{
    if (!waiting(ticket))
        return false;
    State::Outcome outcome;
    {
        std::unique_lock<std::mutex> lock(state_->m);
        // Behind a look that has waited long for the file, this one cannot come soon.
        if (state_->startedMs != 0 && nowMs() - state_->startedMs > kStuckMs)
            ms = 0;
        // With ms at 0, only an outcome already stored is taken.
        if (!state_->came.wait_for(lock, std::chrono::milliseconds(ms), [&] { return state_->hasOutcome(ticket); }))
            return false;
        for (auto it = state_->outcomes.begin(); it != state_->outcomes.end(); ++it) {
            if (it->ticket == ticket) {
                outcome = std::move(*it);
                state_->outcomes.erase(it);
                break;
            }
        }
    }
    // Called after the lock is released, so the callback may call back into the Looks.
    deliver(ticket, outcome.value, outcome.failure);
    return true;
}

void Looks::handOver()
{
    std::deque<State::Outcome> ready;
    {
        const std::lock_guard<std::mutex> lock(state_->m);
        // Takes every stored outcome at once, so the callbacks run outside the lock.
        ready.swap(state_->outcomes);
    }
    for (State::Outcome& o : ready)
        deliver(o.ticket, o.value, o.failure);
    if (waiting_.empty())
        handOver_.stop();
}

void Looks::deliver(Ticket ticket, std::any& value, std::exception_ptr failure)
{
    const auto it = waiting_.find(ticket);
    if (it == waiting_.end())
        return;
    Waiting w = std::move(it->second);
    waiting_.erase(it);
    // The context was destroyed: the outcome is dropped without a callback.
    if (!w.context)
        return;
    try {
        w.deliver(value, failure);
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception are logged and go no further; other exceptions
        // still propagate.
        qWarning("a look's outcome: %s", e.what());
    }
}

Looks::Answer Looks::answers(int limitMs, bool showWaiting)
{
    const std::shared_ptr<State> s = state_;
    Ticket ping = 0;
    qint64 deadline = 0;
    {
        const std::lock_guard<std::mutex> lock(s->m);
        const qint64 now = nowMs();
        const bool stuck = s->startedMs != 0 && now - s->startedMs > kStuckMs;
        // Example: the last look came back 100 ms ago and none has run past 200 ms, so its answer
        // is returned and nothing is queued.
        if (s->answeredMs >= 0 && now - s->answeredMs <= kFreshMs && !stuck)
            return s->lastAnswer;
        // Only one ping is outstanding at a time; a second caller waits for the same one.
        if (!s->ping) {
            s->ping = ++s->last;
            s->pingAskedMs = now;
            s->jobs.push_back({s->ping,
                               [](const Db& db) {
                                   db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
                                   return std::any();
                               },
                               true});
            s->work.notify_one();
        }
        // Example: a ping asked at 1000 with limitMs 10000, and now is 12000: the deadline is
        // max(11000, 12030) = 12030, so a silent file is reported after a 30 ms wait.
        ping = s->ping;
        // A moment at least: a look that waited past the limit may be coming now.
        deadline = qMax(s->pingAskedMs + limitMs, now + kMomentMs);
    }
    // Tickets rise, so a ping finished after this one also counts; it is evaluated under the lock
    // by wait_for.
    const auto answered = [&] { return s->pingDone >= ping; };
    auto waitFor = [&](qint64 until) {
        std::unique_lock<std::mutex> lock(s->m);
        return s->came.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(0, until - nowMs())), answered);
    };
    // With showWaiting, the first wait is at most a moment, without the cursor.
    bool came = waitFor(showWaiting ? qMin(deadline, nowMs() + kMomentMs) : deadline);
    if (!came && showWaiting && nowMs() < deadline) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        QEventLoop loop;
        QTimer look;
        look.setInterval(kHandOverMs);
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            const std::lock_guard<std::mutex> lock(s->m);
            if (answered() || nowMs() >= deadline)
                loop.quit();
        });
        look.start();
        // User input is held back while timers and painting still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QGuiApplication::restoreOverrideCursor();
        // Waits no longer: it checks the predicate once more under the lock.
        came = waitFor(nowMs());
    }
    if (!came)
        return Answer::NoAnswer;
    const std::lock_guard<std::mutex> lock(s->m);
    return s->pingAnswer;
}

qint64 Looks::lookUnderWayMs() const
{
    const std::lock_guard<std::mutex> lock(state_->m);
    return state_->startedMs ? nowMs() - state_->startedMs : 0;
}

} // namespace plat::data
