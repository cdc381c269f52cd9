#pragma once
// The message poll: every five seconds while a user is logged in, reads the
// logged-in user's unread messages and pops each one up once in this run
// (frm_Msg_View::popUp).
//
//   poll->open(modMain.Con_Phone);   // the contacts database in use
//   poll->start(); ... poll->stop(); // the login and the lock
//
// A tick that finds the file locked by another PC waits only a moment, says
// nothing and leaves the messages to the next tick; any other failure of the
// reading goes to the timer's caller.
#include <QObject>
#include <QSet>
#include <QString>

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Timer;
}

// False while another PC holds the contacts file (found after a moment's
// wait): a timer's tick then leaves its look at the file to a later one.
bool contactsFileFree();

class MessagePoll : public QObject {
    Q_OBJECT

public:
    explicit MessagePoll(QObject* parent);

    plat::forms::Timer* TMessage = nullptr;  // 5 s, while logged in
    plat::data::DataControl* Message = nullptr; // the unread messages (Con_Phone)

    void open(const QString& connection);
    // Lets go of the reading (a restore replaces the file).
    void close();
    void start();
    void stop();
    // One tick.
    void poll();

private:
    QSet<qint64> announced_; // the messages popped up in this run
};
