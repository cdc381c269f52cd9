#pragma once
// The program's clock: the one source of "now" and "today" for every window,
// the reminder engine and the prayer-time announcements.
//
// By default it reads the system clock. A test installs a FakeClock, which
// holds a fixed time, moves when told to, or runs on from a chosen start.
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// Local date and time of the clock in use.
QDateTime now();
// The date part of now().
QDate today();

// Installs `clock` (not owned) as the clock in use and returns the one it
// replaces; nullptr puts the system clock back.
Clock* setClock(Clock* clock);

// A clock for tests. It installs itself when made and puts the previous clock
// back when it is destroyed.
//   stopped (the default): now() stays where set() or advance() put it;
//   running: now() moves on with real time from the last set().
class FakeClock final : public Clock {
public:
    explicit FakeClock(const QDateTime& start, bool running = false);
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    QDateTime now() const override;

    void set(const QDateTime& t);
    void advanceMs(qint64 ms);
    void advanceSecs(qint64 secs) { advanceMs(secs * 1000); }
    void advanceDays(int days);
    // Stops or starts the clock at the time it shows now.
    void setRunning(bool running);
    bool isRunning() const { return running_; }

private:
    QDateTime base_;
    bool running_ = false;
    QElapsedTimer since_;
    Clock* previous_ = nullptr;
};

} // namespace plat
