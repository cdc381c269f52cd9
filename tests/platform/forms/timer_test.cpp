// The window timer never re-enters a running tick.
#include "probe.h"

#include "platform/forms/timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace plat::forms;
using namespace formtest;

namespace {

// Runs the event loop until a timer of `intervalMs` started now has ticked
// `times` times: a timer of that interval running meanwhile has had its chances.
void runTicks(int intervalMs, int times)
{
    QEventLoop loop;
    QTimer reference;
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&] {
        if (++ticks == times)
            loop.quit();
    });
    reference.start(intervalMs);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(Timer, ATickThatWaitsInANestedLoopIsNotReentered)
{
    Timer t(nullptr, 1, true);
    int started = 0;
    int running = 0;
    int maxRunning = 0;
    QObject::connect(&t, &Timer::tick, [&] {
        ++started;
        ++running;
        maxRunning = std::max(maxRunning, running);
        if (started == 1) {
            // Like a tick that shows a modal box: a nested loop while the
            // timer's own ticks fall due.
            EXPECT_FALSE(t.fire()) << "a tick asked for while one runs does not start";
            runTicks(1, 10);
        }
        --running;
    });
    QElapsedTimer clock;
    clock.start();
    while (started < 3 && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_GE(started, 3) << "ticks come again once the long one returned";
    EXPECT_EQ(maxRunning, 1);
}

TEST(Timer, FireRunsATickAndFailuresDoNotStopTheTimer)
{
    Timer t;
    int ticks = 0;
    QObject::connect(&t, &Timer::tick, [&] {
        if (++ticks == 1)
            throw std::runtime_error("write refused");
    });
    EXPECT_TRUE(t.fire());
    EXPECT_TRUE(t.fire());
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(t.isTicking());
}

TEST(Timer, EnabledAndIntervalDecideWhetherItTicks)
{
    struct Case {
        int interval;
        bool enabled;
        bool ticks;
    };
    for (const Case c : {Case{5, true, true}, Case{5, false, false}, Case{0, true, false}}) {
        Timer t(nullptr, c.interval, c.enabled);
        int ticks = 0;
        QObject::connect(&t, &Timer::tick, [&] { ++ticks; });
        runTicks(5, 4);
        EXPECT_EQ(ticks > 0, c.ticks) << "interval " << c.interval << " enabled " << c.enabled;
    }
}

TEST(Timer, UnloadingItsWindowOrDiscardingItAfterAFailedLoadStopsIt)
{
    unloadEverything();
    auto* w = instance<ProbeA>();
    auto* t = new Timer(w, 1000, true);
    w->unload();
    EXPECT_FALSE(t->isEnabled());

    // A window whose load failed is discarded: its timers must not tick while
    // the caller shows the failure in a box (a nested loop).
    QPointer<Failing> failing = createNew<Failing>();
    QPointer<Timer> ticking = new Timer(failing, 1, true);
    int ticks = 0;
    QObject::connect(ticking, &Timer::tick, [&] { ++ticks; });
    EXPECT_THROW(failing->show(), std::runtime_error);
    ASSERT_TRUE(ticking);
    EXPECT_FALSE(ticking->isEnabled());
    runTicks(1, 10); // the box's loop
    EXPECT_EQ(ticks, 0);
    unloadEverything();
}
