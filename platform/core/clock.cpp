/*
 * Routes now() and today() through one process-wide clock pointer, which falls back to a static
 * system clock while nothing is installed. A FakeClock installs itself when it is built and keeps
 * the clock it displaced. Its time is a base value, plus the real time measured since the last
 * set() while it is running.
 */
#include "platform/core/clock.h"

namespace plat {

namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock systemClock;
Clock* current = nullptr;

} // namespace

QDateTime now()
{
    return (current ? current : &systemClock)->now();
}

QDate today()
{
    return now().date();
}

Clock* setClock(Clock* clock)
{
    Clock* old = current;
    current = clock;
    return old;
}

FakeClock::FakeClock(const QDateTime& start, bool running) : base_(start), running_(running)
{
    since_.start();
    previous_ = setClock(this);
}

FakeClock::~FakeClock()
{
    // Put back what was there before, unless another clock replaced this one.
    if (current == this)
        setClock(previous_);
}

QDateTime FakeClock::now() const
{
    return running_ ? base_.addMSecs(since_.elapsed()) : base_;
}

void FakeClock::set(const QDateTime& t)
{
    base_ = t;
    since_.restart();
}

void FakeClock::advanceMs(qint64 ms)
{
    set(now().addMSecs(ms));
}

void FakeClock::advanceDays(int days)
{
    set(now().addDays(days));
}

void FakeClock::setRunning(bool running)
{
    set(now());
    // set(now()) first fixes the shown time, so stopping or starting the clock makes no jump.
    running_ = running;
}

} // namespace plat
