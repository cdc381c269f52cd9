// Work on a thread of its own: what it gives comes back on the calling thread;
// past the limit the caller hears that it did not answer and goes on, and
// what the work gives afterwards is let go on its own thread.
#include "platform/core/apart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <future>

#include <gtest/gtest.h>

namespace {

// Records the thread where its last copy goes.
struct Traced {
    std::shared_ptr<int> token;
    static Traced on(std::shared_ptr<std::atomic<QThread*>> goneOn)
    {
        return {std::shared_ptr<int>(new int(0), [goneOn](int* p) {
            *goneOn = QThread::currentThread();
            delete p;
        })};
    }
};

bool waitFor(const std::function<bool()>& holds, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!holds() && t.elapsed() < ms)
        QTest::qWait(5);
    return holds();
}

} // namespace

TEST(Apart, WhatTheWorkGivesComesBackOnTheCallingThread)
{
    QObject context;
    std::optional<plat::Apart<int>> got;
    QThread* ranOn = nullptr;
    QThread* cameOn = nullptr;
    plat::runApart<int>(
        5000, &context,
        [&ranOn] {
            ranOn = QThread::currentThread();
            return 42;
        },
        [&](plat::Apart<int> r) {
            cameOn = QThread::currentThread();
            got = std::move(r);
        });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(got->value, 42);
    EXPECT_FALSE(got->noAnswer);
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_EQ(cameOn, QThread::currentThread());

    got.reset();
    plat::runApart<int>(
        5000, &context, []() -> int { throw std::runtime_error("unreadable"); },
        [&](plat::Apart<int> r) { got = std::move(r); });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_FALSE(got->value);
    ASSERT_TRUE(got->failure);
}

// A work that never ends by itself, as an open on a share that does not
// answer: the caller keeps running its event loop and hears at the limit;
// when the work ends after all, its value goes on the work's own thread.
TEST(Apart, PastTheLimitTheCallerGoesOnAndALateValueIsLetGoWhereItWasMade)
{
    QObject context;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::optional<plat::Apart<Traced>> got;
    const auto goneOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    Traced traced = Traced::on(goneOn);
    std::atomic<bool> late{false};
    QElapsedTimer clock;
    clock.start();
    qint64 cameAt = 0;
    plat::runApart<Traced>(
        300, &context,
        [released, traced = std::move(traced)]() mutable {
            released.wait();
            return std::move(traced);
        },
        [&](plat::Apart<Traced> r) {
            cameAt = clock.elapsed();
            got = std::move(r);
        },
        [&late] { late = true; });

    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
    EXPECT_TRUE(got->noAnswer);
    EXPECT_FALSE(got->value);
    EXPECT_GE(cameAt, 300);
    EXPECT_LT(cameAt, 1000);
    EXPECT_GT(ticks, 15) << "the event loop ran while the work waited";

    release.set_value();
    ASSERT_TRUE(waitFor([&] { return late.load() && goneOn->load() != nullptr; }));
    EXPECT_NE(goneOn->load(), QThread::currentThread());
}

TEST(Apart, NothingComesBackToAContextThatIsGone)
{
    std::promise<void> release;
    auto released = release.get_future().share();
    bool came = false;
    {
        QObject context;
        plat::runApart<int>(
            5000, &context,
            [released] {
                released.wait();
                return 1;
            },
            [&](plat::Apart<int>) { came = true; });
    }
    release.set_value();
    QTest::qWait(100);
    EXPECT_FALSE(came);
}
