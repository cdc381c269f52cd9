// The composer and the draft window: the recipient picker, the enabling
// rule, send and save-as-draft, and what a failed write keeps.
#include "message_fixture.h"

#include "app/messaging/message_texts.h"
#include "platform/dialogs/texts.h"

#include <QPointer>

using namespace message_tests;
using namespace plat;
namespace texts = messaging::texts;

namespace {

// Each test starts with two users, the fixture's own user me and the one added in SetUp, which is
// why a fresh recipient list holds two entries.
class Writer : public MessageTest {
protected:
    // Tests delete this user's row after picking it, so that a recipient vanishes between the pick
    // and the write.
    Person bahram;
    void SetUp() override { bahram = addUser("بهرام"); }

    // Later tests call forms::find to learn whether the window closed after a write.
    static frm_New_Msg* openComposer()
    {
        auto* w = forms::instance<frm_New_Msg>();
        w->show();
        return w;
    }
    // The id goes in as text. The same window object is reused, so opening another draft reloads
    // the window already in hand.
    frm_DRF_Sent* openDraft(qint64 id)
    {
        // Hidden first, so that the show activates it again.
        if (auto* shown = forms::find<frm_DRF_Sent>())
            shown->hide();
        frm_DRF_Sent::openFor(QString::number(id));
        return forms::find<frm_DRF_Sent>();
    }
    // Asserts that Send and Draft are always enabled together, so every enable check in these
    // tests covers both buttons; the result is Send's state.
    static bool canWrite(MessageWriter* w)
    {
        EXPECT_EQ(w->cmd_Sent->isEnabled(), w->cmd_Draft->isEnabled());
        return w->cmd_Sent->isEnabled();
    }
};

} // namespace

// Writing needs a picked recipient who is not oneself and a non-empty text, and a text of blanks
// counts as non-empty.
TEST_F(Writer, TheComposerWritesOnlyWithARecipientOtherThanOneselfAndAText)
{
    frm_New_Msg* w = openComposer();
    EXPECT_EQ(w->DCombo->count(), 2) << "every user, oneself included";
    EXPECT_EQ(w->DCombo->currentIndex(), -1);
    EXPECT_FALSE(canWrite(w));

    // on is the expected enabled state after the step.
    struct Step {
        QString pick; // empty: keep
        QString text;
        bool on;
    };
    const Step steps[] = {
        {"", "سلام", false},       // nobody picked
        {"بهرام", "سلام", true},
        {"", "", false},           // text cleared
        {"", "   ", true},         // blanks are text
        {me.name, "سلام", false},  // oneself
        {"بهرام", "سلام", true},
    };
    // A pick persists across steps. Each step is therefore judged against the recipient left by
    // the earlier ones: the third step keeps the second step's pick and fails only on the empty
    // text.
    for (const Step& s : steps) {
        if (!s.pick.isEmpty())
            pick(w->DCombo, s.pick);
        w->T1->setPlainText(s.text);
        EXPECT_EQ(canWrite(w), s.on) << s.pick.toStdString() << " / '" << s.text.toStdString() << "'";
    }
}

TEST_F(Writer, SendWritesBothRowsClosesAndTheCentreShowsItInItsSentFolder)
{
    frm_Message* centre = openCentre();
    centre->showFolder(messaging::Folder::Sent);
    frm_New_Msg* w = openComposer();
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("<b>سلام</b> 100% \"x\"");
    // The settle lets the composer close and the centre read its Sent list again before the
    // checks.
    w->cmd_Sent->click();
    testsupport::settle();
    EXPECT_FALSE(forms::find<frm_New_Msg>());
    // The text is stored and listed as typed, with its markup, percent sign and quotes untouched.
    EXPECT_EQ(column(centre->Sent, "Matn"), QStringList{"<b>سلام</b> 100% \"x\""});
    const QVariantMap got = row(kReceiveTable, lastId(kReceiveTable));
    EXPECT_EQ(got["ID1"], QVariant(bahram.id));
    // The sender name is written with a leading blank.
    EXPECT_EQ(got["Frestande"], QString(u' ' + me.name));
    EXPECT_EQ(got["M_State"], QVariant(qint64(0)));

    // A draft while the centre shows its Inbox: the Sent list is not read again.
    centre->showFolder(messaging::Folder::Inbox);
    w = openComposer();
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("later");
    w->cmd_Draft->click();
    // The receive table still holds only the first send's row.
    EXPECT_EQ(count(kReceiveTable), 1) << "a draft reaches nobody";
    EXPECT_EQ(row(kSentTable, lastId(kSentTable))["Draft"], true);
    // A draft's sent row gets no sender value at all.
    EXPECT_FALSE(row(kSentTable, lastId(kSentTable))["Frestande"].isValid());
    // The Sent list keeps its earlier content because the centre is showing its Inbox.
    EXPECT_EQ(column(centre->Sent, "Matn"), QStringList{"<b>سلام</b> 100% \"x\""});
}

TEST_F(Writer, TwoUsersWithOneNameStayApart)
{
    const Person second = addUser("بهرام");
    frm_New_Msg* w = openComposer();
    // With two users of one name, picking by position must send to that user's id, so the
    // recipient is resolved by id, not by the displayed text.
    pick(w->DCombo, 2); // the second بهرام
    w->T1->setPlainText("x");
    w->cmd_Sent->click();
    EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable))["ID1"], QVariant(second.id));
}

TEST_F(Writer, AFailedSendKeepsTheComposerAndItsTextAndWritesNothing)
{
    frm_New_Msg* w = openComposer();
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("متن مهم");
    // Receive inserts now fail. The sent count stays 0 below, so a failed receive write leaves no
    // sent row either.
    refuse("INSERT", kReceiveTable);
    // The answer is queued before the click, because the error box is shown during it.
    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Sent->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, texts::SendFailed);
    EXPECT_EQ(script.shown()[0].title, dialogs::texts::ErrorTitle);
    EXPECT_EQ(forms::find<frm_New_Msg>(), w);
    EXPECT_EQ(w->T1->toPlainText(), "متن مهم");
    EXPECT_EQ(w->DCombo->currentText(), "بهرام");
    EXPECT_EQ(count(kSentTable), 0);
    EXPECT_EQ(count(kReceiveTable), 0);

    // The recipient deleted after the pick: said so, the list read again, the text kept.
    folder.phone()->execute("DROP TRIGGER refuse_INSERT_tbl_Message_Receive");
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {bahram.id});
    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Sent->click();
    EXPECT_EQ(script.shown().at(1).prompt, texts::RecipientGone);
    // After the list is read again it holds only me, with nothing picked, so both buttons turn
    // off.
    EXPECT_EQ(w->DCombo->count(), 1);
    EXPECT_EQ(w->DCombo->currentIndex(), -1);
    EXPECT_FALSE(canWrite(w));
    EXPECT_EQ(w->T1->toPlainText(), "متن مهم");
    EXPECT_EQ(count(kSentTable), 0);
}

// The box answer locks the program while the box is up; the composer is gone afterwards and no
// sent row is written.
TEST_F(Writer, AFailureBoxAnsweredAfterTheLockDoesNothing)
{
    frm_Main* m = mainWindow();
    frm_New_Msg* w = openComposer();
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("x");
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {bahram.id});
    script.answerBoxWith([m](const dialogs::Box&) {
        m->lockProgram();
        return 1;
    });
    w->cmd_Sent->click();
    testsupport::settle();
    EXPECT_FALSE(forms::find<frm_New_Msg>());
    EXPECT_EQ(count(kSentTable), 0);
}

TEST_F(Writer, TheDraftWindowOpensWithTheTextAndNoRecipientAndMayWriteToItsAuthor)
{
    // keep returns the id of the stored row that openDraft then opens.
    const qint64 id = keep(me, "بهرام", "پيش نويس", true);
    frm_DRF_Sent* w = openDraft(id);
    EXPECT_EQ(w->T1->toPlainText(), "پيش نويس");
    EXPECT_EQ(w->DCombo->currentIndex(), -1);
    EXPECT_FALSE(canWrite(w));
    // Unlike the composer, the draft window allows oneself as recipient.
    pick(w->DCombo, me.name);
    EXPECT_TRUE(canWrite(w)) << "a draft may go to its own author";
    w->T1->clear();
    EXPECT_FALSE(canWrite(w));
}

TEST_F(Writer, SendingADraftTurnsItIntoTheSentRowAndDeliversIt)
{
    const qint64 id = keep(me, "کسي", "old", true);
    frm_Message* centre = openCentre();
    centre->showFolder(messaging::Folder::Draft);
    EXPECT_EQ(column(centre->Sent, "Matn"), QStringList{"old"});
    // The draft's old recipient is not preselected, so a recipient has to be picked here.
    frm_DRF_Sent* w = openDraft(id);
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("new");
    w->cmd_Sent->click();
    testsupport::settle();
    EXPECT_FALSE(forms::find<frm_DRF_Sent>());
    // Sending rewrites the draft's own row under the same id instead of adding a new one.
    const QVariantMap sent = row(kSentTable, id);
    EXPECT_EQ(sent["Draft"], false);
    EXPECT_EQ(sent["Girande"], " بهرام");
    EXPECT_EQ(sent["Frestande"], QString(u' ' + me.name));
    EXPECT_EQ(sent["Matn"], "new");
    // The time field is written with a leading blank, as the name fields are.
    EXPECT_EQ(sent["S_Time"], " 10:30:05");
    EXPECT_EQ(row(kReceiveTable, lastId(kReceiveTable))["ID1"], QVariant(bahram.id));
    // The Draft folder on screen is read again and no longer lists the sent draft.
    EXPECT_TRUE(column(centre->Sent, "Matn").isEmpty()) << "the Draft folder shown is read again";
}

TEST_F(Writer, SavingADraftAgainRestampsItAndKeepsItADraft)
{
    const qint64 id = keep(me, "کسي", "old", true);
    frm_DRF_Sent* w = openDraft(id);
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("newer");
    w->cmd_Draft->click();
    const QVariantMap d = row(kSentTable, id);
    EXPECT_EQ(d["Draft"], true);
    EXPECT_EQ(d["Girande"], " بهرام");
    EXPECT_EQ(d["Matn"], "newer");
    // Saving again restamps the date in the same blank-led form.
    EXPECT_EQ(d["S_Date"], " 1402/05/17");
    EXPECT_FALSE(d["Frestande"].isValid());
    EXPECT_EQ(count(kReceiveTable), 0);
}

TEST_F(Writer, ComingBackToTheDraftWindowKeepsWhatWasTypedAndAnotherDraftReloadsIt)
{
    const qint64 first = keep(me, "a", "first", true);
    const qint64 second = keep(me, "b", "second", true);
    frm_DRF_Sent* w = openDraft(first);
    pick(w->DCombo, "بهرام");
    w->T1->setPlainText("typed");

    // Another window comes and goes (a pop-up, a question box): the same draft.
    receive(me, "بهرام", "hi");
    poll();
    popup(0)->cmd_Exit_Click();
    testsupport::settle();
    w->hide();
    w->show();
    EXPECT_EQ(w->T1->toPlainText(), "typed");
    EXPECT_EQ(w->DCombo->currentText(), "بهرام");

    // Opening a second draft replaces the typed text and clears the pick in the same window.
    openDraft(second);
    EXPECT_EQ(w->T1->toPlainText(), "second");
    EXPECT_EQ(w->DCombo->currentIndex(), -1);
}

TEST_F(Writer, ADraftThatVanishedMeanwhileIsRefusedAndNothingIsWritten)
{
    const qint64 id = keep(me, "a", "text", true);
    frm_DRF_Sent* w = openDraft(id);
    pick(w->DCombo, "بهرام");
    // The row is deleted behind the open window, so the send finds no draft to rewrite.
    folder.phone()->execute("DELETE FROM tbl_Message_Sent WHERE ID = ?", {id});
    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Sent->click();
    EXPECT_EQ(script.shown().at(0).prompt, texts::DraftGone);
    EXPECT_EQ(count(kSentTable), 0);
    // The sent row is checked before any receive row is written.
    EXPECT_EQ(count(kReceiveTable), 0) << "no receive row without its sent row";
    EXPECT_EQ(forms::find<frm_DRF_Sent>(), w);
    EXPECT_EQ(w->T1->toPlainText(), "text");
}

// A draft, new or saved again, to a user deleted after the pick is refused as a
// send is: said so, the list read again, the text kept, nothing written.
TEST_F(Writer, ADraftToARecipientDeletedMeanwhileIsRefusedAsASendIs)
{
    const qint64 draft = keep(me, "بهرام", "old", true);
    frm_New_Msg* composer = openComposer();
    pick(composer->DCombo, "بهرام");
    composer->T1->setPlainText("new draft");
    frm_DRF_Sent* window = openDraft(draft);
    pick(window->DCombo, "بهرام");
    window->T1->setPlainText("again");
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {bahram.id});

    // QPointer turns null if the click deletes the window, so the ASSERT below fails instead of
    // touching a deleted object.
    for (QPointer<MessageWriter> w : {QPointer<MessageWriter>(composer), QPointer<MessageWriter>(window)}) {
        // The box count is taken before each click, so each pass checks exactly one new box.
        const qsizetype boxes = script.shown().size();
        script.answerBox(dialogs::texts::OkCaption);
        w->cmd_Draft->click();
        ASSERT_TRUE(w && !w->isUnloaded()) << "the window stays";
        ASSERT_EQ(script.shown().size(), boxes + 1);
        EXPECT_EQ(script.shown().last().prompt, texts::RecipientGone) << w->objectName().toStdString();
        EXPECT_EQ(w->DCombo->count(), 1) << "the list read again";
        EXPECT_FALSE(canWrite(w));
    }
    EXPECT_EQ(composer->T1->toPlainText(), "new draft");
    EXPECT_EQ(window->T1->toPlainText(), "again");
    // Only the original draft row remains, and its text is unchanged.
    EXPECT_EQ(count(kSentTable), 1);
    EXPECT_EQ(row(kSentTable, draft)["Matn"], "old");
    EXPECT_EQ(count(kReceiveTable), 0);
}
