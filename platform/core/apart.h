#pragma once
// Work that may wait without end (a file on a share that stops answering: the
// system calls that look it up or read it block until the share comes back),
// run on a thread of its own so that the calling thread never waits for it:
//
//   plat::runApart<bool>(10000, this, [text] { return opens(text); },
//                        [this](plat::Apart<bool> r) { showResult(r.value.value_or(false)); });
//
// `done` runs once, on the calling thread and from its event loop, with what
// the work returned (or threw), or with `noAnswer` set when `limitMs` passed
// first. It does not run when `context` is gone by then. The thread is never
// joined: when it ends after the limit, what the work returned is let go on
// that thread (a connection it opened closes there) and `late`, when given,
// runs there too. So the work and `late` must hold and touch nothing of the
// caller's but values of their own (texts, flags that are safe across threads).
#include <QElapsedTimer>
#include <QObject>
#include <QtDebug>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

template <class T>
struct Apart {
    std::optional<T> value;     // what the work returned
    std::exception_ptr failure; // what it threw
    bool noAnswer = false;      // the limit passed first
};

namespace detail {

template <class T>
struct ApartState {
    std::mutex m;
    bool finished = false;
    bool abandoned = false;
    bool delivered = false;
    std::optional<T> value;
    std::exception_ptr failure;
};

// How often the calling thread looks whether the work has ended.
inline constexpr int kApartLookMs = 10;

} // namespace detail

template <class T>
void runApart(int limitMs, QObject* context, std::function<T()> work, std::function<void(Apart<T>)> done,
              std::function<void()> late = {})
{
    auto state = std::make_shared<detail::ApartState<T>>();
    std::thread([state, work = std::move(work), late = std::move(late)]() mutable {
        std::optional<T> value;
        std::exception_ptr failure;
        try {
            value.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        work = nullptr;
        bool dropped = false;
        {
            const std::lock_guard<std::mutex> lock(state->m);
            dropped = state->abandoned;
            if (!dropped) {
                state->value = std::move(value);
                state->failure = failure;
            }
            state->finished = true;
        }
        if (dropped && late && !failure)
            late();
        late = nullptr;
        // A value dropped goes here, on this thread, with `value`.
    }).detach();

    auto* look = new QTimer(context);
    look->setInterval(detail::kApartLookMs);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(look, &QTimer::timeout, context, [state, look, clock, limitMs, done = std::move(done)]() {
        Apart<T> result;
        {
            const std::lock_guard<std::mutex> lock(state->m);
            if (state->delivered || (!state->finished && clock.elapsed() < limitMs))
                return;
            state->delivered = true;
            if (state->finished) {
                result.value = std::move(state->value);
                result.failure = state->failure;
                state->value.reset();
            } else {
                state->abandoned = true;
                result.noAnswer = true;
            }
        }
        look->stop();
        look->deleteLater();
        try {
            done(std::move(result));
        } catch (const std::exception& e) {
            qWarning("work done apart: %s", e.what());
        }
    });
    look->start();
}

} // namespace plat
