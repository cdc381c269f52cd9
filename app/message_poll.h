#pragma once
// The message poll: every five seconds while a user is logged in, reads the
// logged-in user's unread messages and pops each one up once in this run
// (frm_Msg_View::popUp); one whose pop-up could not read it comes again at the
// next tick.
//
//   poll->open(modMain.Con_Phone);   // the contacts database in use
//   poll->start(); ... poll->stop(); // the login and the lock
//
// The reading is a look on a thread of its own (contacts_file.h): the tick
// waits a moment at most for it, and a look that comes later pops its
// messages up when it comes. A look that finds the file locked by another PC
// says nothing and leaves the messages to the next tick, and so does a tick
// while the last look has not come back (a server that does not answer);
// another failure is logged.
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace plat::data {
class Database;
class DataControl;
} // namespace plat::data
namespace plat::forms {
class Timer;
}

class MessagePoll : public QObject {
    Q_OBJECT

public:
    explicit MessagePoll(QObject* parent);

    plat::forms::Timer* TMessage = nullptr;  // 5 s, while logged in
    plat::data::DataControl* Message = nullptr; // the unread messages, as the last look found them

    void open(const QString& connection);
    // Lets go of the reading (a restore replaces the file).
    void close();
    void start();
    void stop();
    // One tick.
    void poll();

private:
    void announce(const std::shared_ptr<plat::data::Database>& found);

    QSet<qint64> announced_; // the messages popped up in this run
    quint64 look_ = 0;       // the last look (plat::data::Looks::Ticket)
    int round_ = 0;          // counts the stops: a look from before one finds nothing to announce
};
