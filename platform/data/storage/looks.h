#pragma once
// Looks at a database file from a thread and a connection of their own, so
// that the thread that asks (the window's) never waits for the file: neither
// for another connection's lock nor for a share that stops answering.
//
//   plat::data::Looks looks(Con_Phone, 100);   // a look waits 100 ms at most for a lock
//   auto t = looks.look<int>(this, [](const Db& db) { return db->scalar("SELECT count(*) FROM tbl_User").toInt(); },
//                            [this](int& n) { ... },                        // here, from the event loop
//                            [this](std::exception_ptr failure) { ... });   // a DbError; Busy: the file was held
//   looks.await(t, 150);                       // or at once, when it comes within 150 ms
//   if (looks.answers(10000, true) == Looks::Answer::NoAnswer) ...   // a look of its own
//
// The looks run one after another, in the order asked, each under a QuietWait
// (database.h). Their thread is never joined: a look that waits for a share
// without end keeps it, the looks after it wait their turn, and all of them
// come when the share answers again. `then` or `failed` runs once, on the
// thread that asked, unless `context` or the Looks is gone by then. A look's
// function runs and is let go on the looks' thread: it must hold nothing of
// the asking thread's but values. The connection is opened at the first look;
// after a failure other than a lock it is opened anew at the next.
#include "platform/data/storage/database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace plat::data {

class Database;

class Looks : public QObject {
    Q_OBJECT

public:
    using Db = std::shared_ptr<Database>;
    using Ticket = quint64;

    // `judge`: the judge of the file's schema for the looks' connection
    // (Database::setSchemaJudge()).
    Looks(const QString& connectionText, int lockWaitMs, QObject* parent = nullptr,
          SchemaJudge judge = {});
    ~Looks() override;

    QString connectionText() const { return connectionText_; }

    template <class T>
    Ticket look(QObject* context, std::function<T(const Db&)> read, std::function<void(T&)> then,
                std::function<void(std::exception_ptr)> failed = {})
    {
        return queue(
            [read = std::move(read)](const Db& db) { return std::any(read(db)); }, context,
            [then = std::move(then), failed = std::move(failed)](std::any& value, std::exception_ptr failure) {
                if (!failure)
                    then(*std::any_cast<T>(&value));
                else if (failed)
                    failed(failure);
            });
    }
    // Waits up to `ms` for the look's outcome (without running the event
    // loop) and hands it over at once; false when it has not come.
    bool await(Ticket ticket, int ms);
    // True while the look has not been handed over.
    bool waiting(Ticket ticket) const { return waiting_.count(ticket) > 0; }
    // True while the look has not come back; one that has come is handed over now.
    bool pending(Ticket ticket) { return waiting(ticket) && !await(ticket, 0); }

    enum class Answer {
        Read,     // the file answered
        Busy,     // it answered, held by another connection
        Failed,   // it answered with another failure (missing, unreadable)
        NoAnswer, // nothing came within the limit
    };
    // Whether the file answers a look now: what a look told in the last
    // moment, else the outcome of a look of its own, waited for up to
    // `limitMs` (counted from when that look was asked, so that once the file
    // has been silent that long, asking again tells so at once). With
    // `showWaiting`, the wait cursor shows and the event loop runs (but for
    // the user's input) while it waits beyond a moment.
    Answer answers(int limitMs, bool showWaiting);

    // Milliseconds the look under way has been running (0 when none).
    qint64 lookUnderWayMs() const;

private:
    struct State;
    using Read = std::function<std::any(const Db&)>;
    using Deliver = std::function<void(std::any&, std::exception_ptr)>;
    struct Waiting {
        QPointer<QObject> context;
        Deliver deliver;
    };

    Ticket queue(Read read, QObject* context, Deliver deliver);
    void handOver();
    void deliver(Ticket ticket, std::any& value, std::exception_ptr failure);

    QString connectionText_;
    std::shared_ptr<State> state_;
    std::map<Ticket, Waiting> waiting_;
    QTimer handOver_;
};

} // namespace plat::data
