/*
 * These tests check plat::FakeClock, which replaces what plat::now() and plat::today() return for
 * as long as it lives. A stopped clock holds its time and moves only through advanceSecs or
 * advanceDays. A running clock moves on with real time until setRunning(false). When a clock is
 * destroyed, the clock that was in place before it comes back, so nested clocks unwind from the
 * innermost out.
 */
#include "platform/core/clock.h"

#include <QThread>
#include <gtest/gtest.h>

TEST(Clock, FakeClockIsFixedMovesWhenToldAndRestoresTheSystemClock)
{
    const QDateTime start(QDate(2013, 3, 20), QTime(23, 59, 50));
    {
        plat::FakeClock clock(start);
        EXPECT_EQ(plat::now(), start);
        // The sleep shows that real time passing does not move a stopped fake clock.
        QThread::msleep(20);
        EXPECT_EQ(plat::now(), start);

        // Ten seconds before midnight plus 15 seconds crosses into the next day at 00:00:05, so
        // both now() and today() must roll over.
        clock.advanceSecs(15);
        EXPECT_EQ(plat::now(), QDateTime(QDate(2013, 3, 21), QTime(0, 0, 5)));
        EXPECT_EQ(plat::today(), QDate(2013, 3, 21));

        clock.advanceDays(2);
        EXPECT_EQ(plat::today(), QDate(2013, 3, 23));
    }
    // Back on the system clock.
    EXPECT_LE(qAbs(plat::now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Clock, RunningFakeClockMovesOnWithRealTime)
{
    const QDateTime start(QDate(2021, 3, 20), QTime(12, 0));
    plat::FakeClock clock(start, /*running=*/true);
    QThread::msleep(30);
    // The lower bound of 30 ms shows the clock moved with the sleep, and the loose upper bound of
    // 5 s allows for a slow machine.
    const qint64 ran = start.msecsTo(plat::now());
    EXPECT_GE(ran, 30);
    EXPECT_LT(ran, 5000);

    clock.setRunning(false);
    const QDateTime stopped = plat::now();
    QThread::msleep(20);
    // Once stopped, the clock stays at the time it held when setRunning(false) was called.
    EXPECT_EQ(plat::now(), stopped);
}

TEST(Clock, NestedFakeClocksUnwindInOrder)
{
    plat::FakeClock outer(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    {
        plat::FakeClock inner(QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
        EXPECT_EQ(plat::today(), QDate(2010, 1, 1));
    }
    EXPECT_EQ(plat::today(), QDate(2000, 1, 1));
}
