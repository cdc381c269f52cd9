/*
 * Carries out each message write as parameterized SQL on the handle from messageDatabase. Each
 * send or draft save opens a Transaction, reads the recipient's name again by ID, stamps with one
 * stampOf of the current time, writes, and commits only as its last step. Deletes and markRead are
 * single statements with no transaction. Refused reports why a write was abandoned before its
 * commit.
 */
#include "app/messaging/message_store.h"

#include "app/mdDate.h"
#include "app/modMain.h"
#include "platform/core/clock.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/transaction.h"

namespace messaging {

using plat::data::Database;
using plat::data::Transaction;

namespace {

QString blankThen(const QString& s)
{
    // Example: "Ali" becomes " Ali". Dates, times and names are all stored with this leading
    // blank.
    return QStringLiteral(" ") + s;
}

// The recipient's name as it stands now, read inside the caller's transaction.
QString recipientName(const Db& db, qint64 recipientId)
{
    const QVariant name = db->scalar(QStringLiteral("SELECT U_Name FROM tbl_User WHERE ID = ?"), {recipientId});
    // An invalid result means no tbl_User row has this ID. The throw happens before any insert or
    // update in the callers, so the commit is never reached.
    if (!name.isValid())
        throw Refused(Refusal::RecipientGone);
    return name.toString();
}

void addReceived(const Db& db, const User& sender, const User& recipient, const QString& text, const Stamp& s)
{
    db->execute(QStringLiteral("INSERT INTO tbl_Message_Receive (ID1, R_Date, R_Time, Frestande, Girande, Matn, M_State)"
                               " VALUES (?, ?, ?, ?, ?, ?, 0)"),
                {recipient.id, s.date, s.time, blankThen(sender.name), blankThen(recipient.name), text});
}

qint64 lastId(const Db& db)
{
    // SQLite's last inserted row ID. It must be read right after the sender-side insert, because a
    // later insert would replace it.
    return db->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

} // namespace

Db messageDatabase()
{
    return Database::open(modMain.Con_Phone);
}

Stamp stampOf(const QDateTime& moment)
{
    // The date goes through ToShamsi and the time uses the 24-hour HH:mm:ss pattern. Each is
    // stored with a leading blank.
    return {blankThen(ToShamsi(moment.date(), 0)), blankThen(moment.time().toString(QStringLiteral("HH:mm:ss")))};
}

Refused::Refused(Refusal reason)
    : std::runtime_error(reason == Refusal::RecipientGone ? "the recipient no longer exists"
                                                          : "the draft no longer exists"),
      reason_(reason)
{
}

qint64 sendNew(const Db& db, const User& sender, qint64 recipientId, const QString& text)
{
    Transaction tx({db});
    const User recipient{recipientId, recipientName(db, recipientId)};
    // One stamp is taken per write. In a send, the sender's row and the recipient's row therefore
    // carry the same date and time.
    const Stamp s = stampOf(plat::now());
    db->execute(QStringLiteral("INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Frestande, Matn, Draft)"
                               " VALUES (?, ?, ?, ?, ?, ?, 0)"),
                {sender.id, s.date, s.time, blankThen(recipient.name), blankThen(sender.name), text});
    // This is read before addReceived runs, so the returned ID is the sender's row and not the
    // receive row.
    const qint64 id = lastId(db);
    addReceived(db, sender, recipient, text, s);
    tx.commit();
    return id;
}

qint64 saveNewDraft(const Db& db, qint64 senderId, const User& recipient, const QString& text)
{
    Transaction tx({db});
    // The caller's recipient.name is not stored. The name read here is the one written, and a
    // missing user throws RecipientGone.
    const QString name = recipientName(db, recipient.id);
    const Stamp s = stampOf(plat::now());
    db->execute(QStringLiteral("INSERT INTO tbl_Message_Sent (ID1, S_Date, S_Time, Girande, Matn, Draft)"
                               " VALUES (?, ?, ?, ?, ?, 1)"),
                {senderId, s.date, s.time, blankThen(name), text});
    const qint64 id = lastId(db);
    tx.commit();
    return id;
}

void sendDraft(const Db& db, qint64 draftId, const User& sender, qint64 recipientId, const QString& text)
{
    Transaction tx({db});
    const User recipient{recipientId, recipientName(db, recipientId)};
    const Stamp s = stampOf(plat::now());
    // The WHERE clause matches only a row that belongs to this sender and is still a draft. A
    // draft already sent elsewhere (Draft = 0) or deleted changes nothing.
    const int changed = db->execute(
        QStringLiteral("UPDATE tbl_Message_Sent SET S_Date = ?, S_Time = ?, Girande = ?, Frestande = ?, Matn = ?,"
                       " Draft = 0 WHERE ID = ? AND ID1 = ? AND Draft = 1"),
        {s.date, s.time, blankThen(recipient.name), blankThen(sender.name), text, draftId, sender.id});
    // The recipient was checked first, so a deleted recipient is reported even when the draft is
    // also gone.
    if (changed == 0)
        throw Refused(Refusal::DraftGone);
    // The receive row is added only after the draft turned into a sent row, inside the same
    // transaction.
    addReceived(db, sender, recipient, text, s);
    tx.commit();
}

void saveDraft(const Db& db, qint64 draftId, qint64 senderId, const User& recipient, const QString& text)
{
    Transaction tx({db});
    const QString name = recipientName(db, recipient.id);
    const Stamp s = stampOf(plat::now());
    const int changed = db->execute(
        QStringLiteral("UPDATE tbl_Message_Sent SET S_Date = ?, S_Time = ?, Girande = ?, Matn = ?"
                       " WHERE ID = ? AND ID1 = ? AND Draft = 1"),
        {s.date, s.time, blankThen(name), text, draftId, senderId});
    if (changed == 0)
        throw Refused(Refusal::DraftGone);
    tx.commit();
}

void deleteMessage(const Db& db, Side side, qint64 id, qint64 ownerId)
{
    // There is no transaction and the changed count is ignored. Deleting a row that no longer
    // exists ends without an error.
    db->execute(side == Side::Received ? QStringLiteral("DELETE FROM tbl_Message_Receive WHERE ID = ? AND ID1 = ?")
                                       : QStringLiteral("DELETE FROM tbl_Message_Sent WHERE ID = ? AND ID1 = ?"),
                {id, ownerId});
}

bool markRead(const Db& db, qint64 id)
{
    // The M_State = 0 condition makes only the first call report true. A second call on the same
    // ID changes nothing and returns false.
    return db->execute(QStringLiteral("UPDATE tbl_Message_Receive SET M_State = 1 WHERE ID = ? AND M_State = 0"),
                       {id}) > 0;
}

} // namespace messaging
