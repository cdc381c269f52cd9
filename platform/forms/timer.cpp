#include "platform/forms/timer.h"

#include "platform/forms/form.h"

#include <QPointer>
#include <QtDebug>

#include <exception>

namespace plat::forms {

Timer::Timer(QObject* parent, int intervalMs, bool enabled) : QObject(parent), interval_(intervalMs), enabled_(enabled)
{
    // Ticks come at their interval, not up to 5% later (the splash's hundred steps
    // of 30 ms would otherwise take up to 150 ms longer).
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
    restart();
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    restart();
}

void Timer::setEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    restart();
}

void Timer::restart()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

bool Timer::fire()
{
    if (inTick_)
        return false;
    inTick_ = true;
    KeepAlive keep(parent());
    QPointer<Timer> self(this);
    try {
        emit tick();
    } catch (const std::exception& e) {
        qCritical("timer %s: tick failed: %s", qPrintable(objectName()), e.what());
    } catch (...) {
        qCritical("timer %s: tick failed", qPrintable(objectName()));
    }
    if (self)
        inTick_ = false;
    return true;
}

} // namespace plat::forms
