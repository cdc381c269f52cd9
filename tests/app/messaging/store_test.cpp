// The writes of the message tables: a send lands on both sides or on
// neither, drafts are rewritten in place, deletes go by ID, and the mark of
// a received message is taken once.
#include "message_fixture.h"

#include "app/messaging/message_store.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"

using namespace message_tests;
using namespace messaging;

namespace {

class Store : public MessageTest {
protected:
    // The logged-in fixture user, as the sender the store functions take.
    User sender() const { return {me.id, me.name}; }

    // Runs f and gives the refusal it throws, if any.
    template <class F>
    static std::optional<Refusal> refusalOf(F&& f)
    {
        // Only Refused is caught. A DbError escapes and fails the test, which is why the failing
        // writes below use EXPECT_THROW instead.
        try {
            f();
        } catch (const Refused& r) {
            return r.reason();
        }
        // A call that returns normally gives nullopt, so comparing it with any Refusal fails.
        return std::nullopt;
    }
};

} // namespace

TEST_F(Store, ASendWritesTheSenderAndTheRecipientRowWithOneStamp)
{
    const Person b = addUser("بهرام");
    const qint64 id = sendNew(messageDatabase(), sender(), b.id, "سلام");

    const QVariantMap sent = row(kSentTable, id);
    EXPECT_EQ(sent["ID1"], QVariant(me.id));
    // Both rows take one stamp from the stopped clock, the date and the time each with a leading
    // blank.
    EXPECT_EQ(sent["S_Date"], " 1402/05/17");
    EXPECT_EQ(sent["S_Time"], " 10:30:05");
    EXPECT_EQ(sent["Girande"], " بهرام");
    EXPECT_EQ(sent["Frestande"], QString(u' ' + me.name));
    EXPECT_EQ(sent["Matn"], "سلام");
    EXPECT_EQ(sent["Draft"], false);

    ASSERT_EQ(count(kReceiveTable), 1);
    const QVariantMap got = row(kReceiveTable, lastId(kReceiveTable));
    EXPECT_EQ(got["ID1"], QVariant(b.id));
    EXPECT_EQ(got["R_Date"], " 1402/05/17");
    EXPECT_EQ(got["R_Time"], " 10:30:05");
    EXPECT_EQ(got["Frestande"], QString(u' ' + me.name));
    EXPECT_EQ(got["Girande"], " بهرام");
    EXPECT_EQ(got["Matn"], "سلام");
    // The new received row belongs to the recipient through ID1 and starts unread with M_State 0.
    EXPECT_EQ(got["M_State"], QVariant(qint64(0)));
}

TEST_F(Store, TextsAreStoredExactlyOnBothSides)
{
    const Person b = addUser("Bahram");
    const QString texts[] = {
        "it's 100% \"done\"",
        "<b>bold</b> & <i>",
        QStringLiteral("\u200Fسلام\u200E abc \u200Cها"),
        "  leading and trailing blanks  ",
        "two\nlines\r\nand a tab\t.",
        QString(100000, QChar(u'ش')),
    };
    for (const QString& text : texts) {
        const qint64 id = sendNew(messageDatabase(), sender(), b.id, text);
        // The comparison is exact: quotes, markup, direction marks, blanks, tabs and CRLF must all
        // come back unchanged.
        EXPECT_EQ(row(kSentTable, id)["Matn"].toString(), text) << text.left(40).toStdString();
        EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable))["Matn"].toString(), text);
    }
}

TEST_F(Store, TheRecipientIsTheUserPickedAlsoWhenTwoShareAName)
{
    addUser("رضا");
    const Person second = addUser("رضا");
    // The recipient goes by ID, so the second of two users with one name gets the row.
    sendNew(messageDatabase(), sender(), second.id, "x");
    EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable))["ID1"], QVariant(second.id));

    // Renamed after the pick: both rows name him as he is called now.
    folder.phone()->execute("UPDATE tbl_User SET U_Name = 'رضا رضايي' WHERE ID = ?", {second.id});
    // sendNew takes only the ID, so both rows get the name as it reads in tbl_User at the time of
    // the send.
    const qint64 id = sendNew(messageDatabase(), sender(), second.id, "y");
    EXPECT_EQ(row(kSentTable, id)["Girande"], " رضا رضايي");
    EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable))["Girande"], " رضا رضايي");
}

TEST_F(Store, ASendThatCannotWriteBothRowsWritesNeither)
{
    const Person b = addUser("بهرام");
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {b.id});
    // A recipient deleted before the send gives RecipientGone, and neither row is written.
    EXPECT_EQ(refusalOf([&] { sendNew(messageDatabase(), sender(), b.id, "x"); }), Refusal::RecipientGone);
    EXPECT_EQ(count(kSentTable), 0);
    EXPECT_EQ(count(kReceiveTable), 0);

    const Person c = addUser("کاوه");
    refuse("INSERT", kReceiveTable);
    // A failing receive insert throws, and the sent insert is undone with it, so a send lands on
    // both sides or on neither.
    EXPECT_THROW(sendNew(messageDatabase(), sender(), c.id, "x"), plat::data::DbError);
    EXPECT_EQ(count(kSentTable), 0) << "no sent row without its receive row";
    EXPECT_EQ(count(kReceiveTable), 0);
}

TEST_F(Store, ADraftKeepsOnlyTheSenderRowUntilItIsSent)
{
    const Person b = addUser("بهرام");
    const Person c = addUser("کاوه");
    clock.set(QDateTime(QDate(2023, 8, 8), QTime(9, 0, 0)));
    // A new draft has Draft true, a null Frestande and no receive row, stamped with the clock at
    // save.
    const qint64 id = saveNewDraft(messageDatabase(), me.id, {b.id, b.name}, "پيش");
    QVariantMap d = row(kSentTable, id);
    EXPECT_EQ(d["Draft"], true);
    EXPECT_FALSE(d["Frestande"].isValid()) << "a draft has no sender name";
    EXPECT_EQ(d["Girande"], " بهرام");
    EXPECT_EQ(d["S_Time"], " 09:00:00");
    EXPECT_EQ(count(kReceiveTable), 0);

    clock.set(QDateTime(QDate(2023, 8, 9), QTime(9, 15, 0)));
    // saveDraft rewrites the same row in place with the new recipient, text and stamp; the sender
    // name stays null.
    saveDraft(messageDatabase(), id, me.id, {c.id, c.name}, "پيش نويس");
    d = row(kSentTable, id);
    EXPECT_EQ(d["Girande"], " کاوه");
    EXPECT_EQ(d["Matn"], "پيش نويس");
    EXPECT_EQ(d["S_Date"], " 1402/05/18");
    EXPECT_EQ(d["S_Time"], " 09:15:00");
    EXPECT_FALSE(d["Frestande"].isValid());
    EXPECT_EQ(count(kReceiveTable), 0);

    clock.set(QDateTime(QDate(2023, 8, 9), QTime(11, 0, 0)));
    // sendDraft turns the draft row into the sent row, naming the sender, and adds one receive row
    // with the same stamp. It may also change the recipient, here from the one saved last back to
    // the first.
    sendDraft(messageDatabase(), id, sender(), b.id, "نهايي");
    d = row(kSentTable, id);
    EXPECT_EQ(d["Draft"], false);
    EXPECT_EQ(d["Frestande"], QString(u' ' + me.name));
    EXPECT_EQ(d["Girande"], " بهرام");
    EXPECT_EQ(d["Matn"], "نهايي");
    EXPECT_EQ(d["S_Time"], " 11:00:00");
    EXPECT_EQ(count(kSentTable), 1) << "the draft row became the sent row";
    ASSERT_EQ(count(kReceiveTable), 1);
    const QVariantMap got = row(kReceiveTable, lastId(kReceiveTable));
    EXPECT_EQ(got["ID1"], QVariant(b.id));
    EXPECT_EQ(got["Matn"], "نهايي");
    EXPECT_EQ(got["R_Time"], " 11:00:00");
}

TEST_F(Store, ADraftThatVanishedOrWasSentElsewhereIsRefusedAndNothingIsWritten)
{
    const Person b = addUser("بهرام");
    const qint64 deleted = keep(me, b.name, "a", true);
    folder.phone()->execute("DELETE FROM tbl_Message_Sent WHERE ID = ?", {deleted});
    const qint64 sentElsewhere = keep(me, b.name, "b", false);
    const qint64 someoneElses = keep(b, me.name, "c", true);

    // Three IDs are none of the caller's open drafts: one deleted, one already sent, one another
    // user's draft. Both sending and saving give DraftGone, and the rows that remain keep their
    // text.
    for (qint64 id : {deleted, sentElsewhere, someoneElses}) {
        EXPECT_EQ(refusalOf([&] { sendDraft(messageDatabase(), id, sender(), b.id, "new"); }), Refusal::DraftGone)
            << id;
        EXPECT_EQ(refusalOf([&] { saveDraft(messageDatabase(), id, me.id, {b.id, b.name}, "new"); }),
                  Refusal::DraftGone)
            << id;
    }
    EXPECT_EQ(count(kReceiveTable), 0);
    EXPECT_EQ(row(kSentTable, sentElsewhere)["Matn"], "b");
    EXPECT_EQ(row(kSentTable, someoneElses)["Matn"], "c");

    // A recipient deleted meanwhile: no send, no draft saved again, no new
    // draft; the draft stays as it was.
    const qint64 draft = keep(me, b.name, "d", true);
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {b.id});
    const int sentRows = count(kSentTable);
    // The draft itself is fine here; only the recipient is gone. All three writes give
    // RecipientGone, add no row and leave the draft untouched.
    EXPECT_EQ(refusalOf([&] { sendDraft(messageDatabase(), draft, sender(), b.id, "new"); }),
              Refusal::RecipientGone);
    EXPECT_EQ(refusalOf([&] { saveDraft(messageDatabase(), draft, me.id, {b.id, b.name}, "new"); }),
              Refusal::RecipientGone);
    EXPECT_EQ(refusalOf([&] { saveNewDraft(messageDatabase(), me.id, {b.id, b.name}, "new"); }),
              Refusal::RecipientGone);
    EXPECT_EQ(row(kSentTable, draft)["Draft"], true);
    EXPECT_EQ(row(kSentTable, draft)["Matn"], "d");
    EXPECT_EQ(count(kSentTable), sentRows);
    EXPECT_EQ(count(kReceiveTable), 0);
}

TEST_F(Store, SendingADraftWhoseReceiveRowFailsLeavesTheDraft)
{
    const Person b = addUser("بهرام");
    const qint64 draft = keep(me, b.name, "d", true);
    refuse("INSERT", kReceiveTable);
    // As with sendNew, the draft's change to a sent row is undone when the receive insert fails,
    // so Draft stays true and the old text stays.
    EXPECT_THROW(sendDraft(messageDatabase(), draft, sender(), b.id, "new"), plat::data::DbError);
    EXPECT_EQ(row(kSentTable, draft)["Draft"], true);
    EXPECT_EQ(row(kSentTable, draft)["Matn"], "d");
}

TEST_F(Store, DeleteRemovesOneSideByIdAndARowGoneCountsAsDeleted)
{
    const Person b = addUser("بهرام");
    sendNew(messageDatabase(), sender(), b.id, "x");
    const qint64 sent = lastId(kSentTable);
    const qint64 got = lastId(kReceiveTable);

    deleteMessage(messageDatabase(), Side::Received, got, me.id);
    // Delete matches both the ID and the owner in ID1. A call from someone other than the owner
    // removes nothing and raises nothing.
    EXPECT_EQ(count(kReceiveTable), 1) << "only the owner deletes his row";
    deleteMessage(messageDatabase(), Side::Received, got, b.id);
    EXPECT_EQ(count(kReceiveTable), 0);
    EXPECT_EQ(row(kSentTable, sent)["Matn"], "x") << "the sender's copy stays whole";
    // Deleting a row that is already gone counts as done and does not throw.
    EXPECT_NO_THROW(deleteMessage(messageDatabase(), Side::Received, got, b.id));

    deleteMessage(messageDatabase(), Side::Sent, sent, me.id);
    EXPECT_EQ(count(kSentTable), 0);
}

TEST_F(Store, AReceivedMessageIsMarkedOnce)
{
    const qint64 id = receive(me, "بهرام", "x");
    // markRead is true only for the call that moves M_State from 0 to 1. A second mark and an
    // unknown ID both give false.
    EXPECT_TRUE(markRead(messageDatabase(), id));
    EXPECT_EQ(row(kReceiveTable, id)["M_State"], QVariant(qint64(1)));
    EXPECT_FALSE(markRead(messageDatabase(), id)) << "already marked (on another PC)";
    EXPECT_FALSE(markRead(messageDatabase(), id + 1)) << "a message that is gone";
}

TEST_F(Store, SendsOfTwoPcsInterleaveAsWholePairs)
{
    const Person b = addUser("بهرام");
    // A second connection to the same file stands for the other PC.
    auto otherPc = plat::data::Database::openSeparate(modMain.Con_Phone);
    for (int i = 0; i < 5; ++i) {
        sendNew(messageDatabase(), sender(), b.id, QString("here %1").arg(i));
        sendNew(otherPc, {b.id, b.name}, me.id, QString("there %1").arg(i));
    }
    EXPECT_EQ(count(kSentTable), 10);
    EXPECT_EQ(count(kReceiveTable), 10);
    // The texts are unique, so the join pairs each sent row only with its own receive row, owned
    // by the other user. Ten pairs means every send of either PC landed whole.
    EXPECT_EQ(folder.phone()
                  ->scalar("SELECT count(*) FROM tbl_Message_Sent s JOIN tbl_Message_Receive r ON s.Matn = r.Matn"
                           " AND s.ID1 <> r.ID1")
                  .toInt(),
              10);
}
