#include "app/message_poll.h"

#include "app/common/guard.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/contacts_file.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/looks.h"
#include "platform/data/storage/row_copy.h"
#include "platform/forms/builders.h"
#include "platform/forms/timer.h"

using namespace plat;

namespace {

const QString kUnread = QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE M_State = 0 AND ID1 = ?");

} // namespace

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
    ++round_;
}

void MessagePoll::poll()
{
    // The poll is the program's own work: its look waits only a moment for
    // another PC's lock and never holds the window; what the user starts keeps
    // the long wait.
    data::Looks& looks = contactsFile::looks();
    if (looks.pending(look_))
        return;
    const QString user = modMain.User_ID;
    const int round = round_;
    look_ = looks.look<std::shared_ptr<data::Database>>(
        this, [user](const data::Looks::Db& db) { return data::copyRows(*db, kUnread, {user}); },
        [this, user, round](std::shared_ptr<data::Database>& found) {
            if (round == round_ && user == modMain.User_ID) // not stopped meanwhile (the lock)
                announce(found);
        },
        [this](std::exception_ptr failure) { common::logUnlessHeld(this, "reading the new messages", failure); });
    looks.await(look_, contactsFile::MomentMs);
}

void MessagePoll::announce(const std::shared_ptr<data::Database>& found)
{
    Message->recordset()->open(found, data::CopiedRows);
    data::Recordset* rs = Message->recordset();
    if (rs->recordCount() == 0)
        return;
    rs->moveFirst();
    while (!rs->eof()) {
        // A message whose pop-up could not mark it read is still announced
        // once; one whose pop-up did not show is announced at the next tick.
        const qint64 id = rs->value(QStringLiteral("ID")).toLongLong();
        if (!announced_.contains(id)) {
            announced_.insert(id);
            if (!frm_Msg_View::popUp(id, found))
                announced_.remove(id);
        }
        rs->moveNext();
    }
}
