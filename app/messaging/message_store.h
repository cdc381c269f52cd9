#pragma once
// The writes of the message tables (tbl_Message_Sent, the sender's copies and
// the drafts; tbl_Message_Receive, the recipients' copies), all in the
// contacts database in use.
//
//   auto db = messaging::messageDatabase();
//   messaging::sendNew(db, {userId, userName}, picked.id, text);   // both rows, or neither
//   messaging::sendDraft(db, draftId, {userId, userName}, picked.id, text);
//   messaging::deleteMessage(db, messaging::Side::Received, id, userId);
//
// A send writes the sender's row and the recipient's row in one transaction.
// The recipient is read again by ID inside that transaction, so the receive
// row's ID1 and both rows' Girande always name one existing user; a draft is
// addressed the same way, and a recipient deleted since the pick is refused
// for a draft as for a send. Dates, times and names are stored with a leading
// blank; the text as typed.
//
// Refused (below) means nothing was written and the user must act; any other
// failure comes as plat::data::DbError, also with nothing written.
#include <QDateTime>
#include <QString>

#include <memory>
#include <stdexcept>

namespace plat::data {
class Database;
}

namespace messaging {

// The contacts database in use (Con_Phone): both message tables live there.
std::shared_ptr<plat::data::Database> messageDatabase();

// A user as messages name him: tbl_User's ID and U_Name.
struct User {
    qint64 id = 0;
    QString name;
};

// When a row is written, as the tables keep it: " yyyy/mm/dd" (Shamsi) and
// " hh:mm:ss" (24-hour clock).
struct Stamp {
    QString date;
    QString time;
};
Stamp stampOf(const QDateTime& moment);

enum class Refusal {
    RecipientGone, // the picked user was deleted after the pick
    DraftGone,     // the draft was deleted, or sent, meanwhile
};

class Refused : public std::runtime_error {
public:
    explicit Refused(Refusal reason);
    Refusal reason() const { return reason_; }

private:
    Refusal reason_;
};

using Db = std::shared_ptr<plat::data::Database>;

// Sends a new message from `sender` to the user `recipientId`. Returns the ID
// of the sender's new row.
qint64 sendNew(const Db& db, const User& sender, qint64 recipientId, const QString& text);

// Keeps a new draft for `senderId`, addressed to the user `recipient.id` (by
// the name he bears now): the sender's row only, with no Frestande and no
// receive row. Returns its ID.
qint64 saveNewDraft(const Db& db, qint64 senderId, const User& recipient, const QString& text);

// Sends the sender's draft `draftId`: the draft row becomes the sent row in
// place (new recipient, text, Frestande and stamp) and the recipient's row
// is added, in one transaction.
void sendDraft(const Db& db, qint64 draftId, const User& sender, qint64 recipientId, const QString& text);

// Saves the draft `draftId` of `senderId` again with a new recipient, text and stamp.
void saveDraft(const Db& db, qint64 draftId, qint64 senderId, const User& recipient, const QString& text);

enum class Side {
    Received, // tbl_Message_Receive: the Inbox
    Sent,     // tbl_Message_Sent: the Sent and Draft folders
};

// Deletes the row `id` of `ownerId` on one side; the other side's copy stays.
// A row that is already gone counts as deleted.
void deleteMessage(const Db& db, Side side, qint64 id, qint64 ownerId);

// Marks the received message `id` as announced (M_State 1) when it is still
// unread. True when this call marked it.
bool markRead(const Db& db, qint64 id);

} // namespace messaging
