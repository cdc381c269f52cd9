#include "app/message_poll.h"

#include "app/messaging/frm_Msg_View.h"
#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/forms/builders.h"
#include "platform/forms/timer.h"

using namespace plat;

namespace {

// How long a message poll waits for a file that another PC holds locked.
constexpr int kPollWaitMs = 100;

} // namespace

bool contactsFileFree()
{
    // A look of the program's own: a moment's wait for another PC's lock at most.
    try {
        auto db = data::Database::open(modMain.Con_Phone);
        const data::QuietWait shortWait(*db, kPollWaitMs);
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const data::DbError& e) {
        return e.kind() != data::ErrorKind::Busy; // another failure is the work's to report
    }
    return true;
}

MessagePoll::MessagePoll(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("MessagePoll"));
    TMessage = forms::named(new forms::Timer(this, 5000, false), QStringLiteral("TMessage"));
    Message = forms::named(new data::DataControl(this), QStringLiteral("Message"));
    connect(TMessage, &forms::Timer::tick, this, &MessagePoll::poll);
}

void MessagePoll::open(const QString& connection)
{
    Message->setConnectionString(connection);
}

void MessagePoll::close()
{
    Message->recordset()->close();
}

void MessagePoll::start()
{
    TMessage->setEnabled(true);
}

void MessagePoll::stop()
{
    TMessage->setEnabled(false);
}

void MessagePoll::poll()
{
    // The poll is the program's own work: a tick that finds the file locked by
    // another PC waits only a moment, says nothing and leaves the messages to
    // the next tick, so the window never freezes; what the user starts keeps
    // the long wait.
    try {
        const data::QuietWait shortWait(*data::Database::open(modMain.Con_Phone), kPollWaitMs);
        Message->setRecordSource(QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE M_State = 0 AND ID1 = ?"),
                                 {modMain.User_ID});
        Message->refresh();
    } catch (const data::DbError& e) {
        if (e.kind() == data::ErrorKind::Busy)
            return;
        throw;
    }
    data::Recordset* rs = Message->recordset();
    if (rs->recordCount() == 0)
        return;
    rs->moveFirst();
    while (!rs->eof()) {
        // A message whose pop-up could not mark it read is still announced once.
        const qint64 id = rs->value(QStringLiteral("ID")).toLongLong();
        if (!announced_.contains(id)) {
            announced_.insert(id);
            frm_Msg_View::popUp(id);
        }
        rs->moveNext();
    }
}
