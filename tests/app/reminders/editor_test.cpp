// The reminder editor: frm_Add_Reminder and frm_Edit_Reminder.
#include "reminder_fixture.h"

#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/updown.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace reminder_tests;
namespace texts = reminders::texts;
namespace dialogs = plat::dialogs;
using Kind = reminders::ReminderEditor::Kind;

namespace {

// Fixture for both reminder forms. It builds on ReminderTest, whose stopped clock, database
// folder, scripted dialogs and main window every test here uses. The helpers wrap the forms' own
// entry points, so each test drives them the way the program does.
class Editor : public ReminderTest {
protected:
    // Shows the add form through the platform's form registry and returns the instance registered
    // there. Callers assert it is non-null before using it.
    frm_Add_Reminder* openNew()
    {
        plat::forms::show<frm_Add_Reminder>();
        return plat::forms::find<frm_Add_Reminder>();
    }

    // Shows the editor of a stored reminder modally, as the main window's
    // list does, and runs `inside` while it is open.
    void edit(qint64 id, const std::function<void(frm_Edit_Reminder*)>& inside)
    {
        // The checks are queued with soon before openFor is called. The edit form is shown
        // modally, and the queued callback is how the test reaches the window while it is open.
        soon([&] {
            auto* w = plat::forms::find<frm_Edit_Reminder>();
            // The window must be the one openFor showed, shown modally and carrying the requested
            // id as text.
            ASSERT_TRUE(w && w->isShownModal());
            EXPECT_EQ(w->reminderId, QString::number(id));
            inside(w);
            // `inside` may already have closed the window through a save or a Yes to delete.
            // Otherwise it is unloaded here so that the modal show ends and edit can return.
            if (!w->isUnloaded())
                w->unload();
        });
        // Reminder ids reach the form as text, so the id is turned into a string here, the same
        // way the check above compares it.
        frm_Edit_Reminder::openFor(QString::number(id));
        settle();
    }

    // Moving the focus out of a box is what triggers the clamping tested below.
    static void leave(QWidget* box) { testsupport::leave(box); }
    // Replaces the box's whole text instead of appending to it.
    static void type(QLineEdit* box, const QString& text) { testsupport::retype(box, text); }

    // Takes the highest ID in the phone database's tbl_Reminder as the row just saved. This holds
    // only while new rows get larger ids than older ones.
    qint64 lastId() { return folder.phone()->scalar("SELECT max(ID) FROM tbl_Reminder").toLongLong(); }

    void expectListed(qint64 id, bool listed)
    {
        // The main window's reminder list is searched from its first record. Otherwise an earlier
        // find could leave the cursor past the row and report it missing.
        auto* list = main->Reminder->recordset();
        list->moveFirst();
        EXPECT_EQ(list->find("ID", id), listed);
    }
};

} // namespace

TEST_F(Editor, ANewReminderStartsAsOneTimeTodayAtTheCurrentMinute)
{
    // With the clock at 09:05, the hour and minute boxes, both spinners and the joined T4 must all
    // show that time. T3 must show the clock's date.
    clock.set(tuesday(9, 5));
    auto* w = openNew();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->frame.LCaption->text(), texts::AddCaption);
    EXPECT_TRUE(w->Opt1->isChecked());
    EXPECT_EQ(w->Opt1->text(), texts::OptOnce);
    EXPECT_EQ(w->T3->text(), "1402/05/17");
    EXPECT_TRUE(w->T3->isVisibleTo(w) && w->T3->isEnabled());
    EXPECT_FALSE(w->Cbo->isVisibleTo(w));
    EXPECT_EQ(w->LReminder->text(), texts::DateLabel);
    EXPECT_EQ(w->THour->text(), "09");
    EXPECT_EQ(w->TMin->text(), "05");
    EXPECT_EQ(w->T4->text(), "09:05");
    EXPECT_EQ(w->UD1->value(), 9);
    EXPECT_EQ(w->UD2->value(), 5);
    // Save starts disabled. The next keystrokes go into the text box T2 only, proving the subject
    // is not required.
    EXPECT_FALSE(w->cmd_Save->isEnabled());

    // Any typing counts as user activity, so the idle counter set to 7 must drop to 0.
    modMain.Idle_Count = 7;
    QTest::keyClicks(w->T2, "only text");
    EXPECT_EQ(modMain.Idle_Count, 0);
    EXPECT_TRUE(w->cmd_Save->isEnabled()) << "a text alone is enough";
    w->cmd_Save->click();
    EXPECT_FALSE(plat::forms::find<frm_Add_Reminder>()) << "saved and closed";
    const qint64 id = lastId();
    const auto def = definition(id);
    // An empty subject is stored in Subject_V as a single space. A subject "x" would be stored as
    // " x", as the next test checks.
    EXPECT_EQ(def["Subject_V"], " ");
    EXPECT_EQ(def["Matn"], "only text");
    EXPECT_EQ(def["R_Date"], "1402/05/17");
    EXPECT_EQ(def["R_Time"], "09:05");
    EXPECT_EQ(state(id)["State"], "ON");
    expectListed(id, true);
}

TEST_F(Editor, SaveStoresTheKindsFieldsInBothRows)
{
    // One case per kind. listIndex is the combo entry to pick, and -1 means the kind shows no
    // list. The expected date, weekday and month are what the definition row must hold afterwards.
    const struct {
        Kind kind;
        int listIndex;
        const char* type;
        QString viewType;
        QString date;
        QString weekday;
        QString month;
    } cases[] = {
        {Kind::Once, -1, "Once", texts::ViewOnce, "1402/06/01", {}, {}},
        {Kind::EDay, -1, "EDay", texts::ViewEDay, "1402/05/17", {}, {}},
        {Kind::EWeek, 3, "EWeek", texts::ViewEWeek, "1402/05/17", texts::Weekdays.at(3), {}},
        {Kind::EMonth, 30, "EMonth", texts::ViewEMonth, "1402/05/17", {}, "31"},
    };
    // Each pass opens a fresh add form and saves one reminder, so after the loop both tables hold
    // four rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto* w = openNew();
        ASSERT_TRUE(w);
        w->T1->setText("جلسه هفتگي");
        w->T2->setPlainText("اتاق ۲");
        QRadioButton* opts[] = {w->Opt1, w->Opt2, w->Opt3, w->Opt4};
        // The four radios follow the kind's numeric order, so the kind's value minus one picks
        // Opt1 to Opt4.
        opts[int(c.kind) - 1]->click();
        w->T3->setText("1402/06/01"); // shown, and stored only for a one-time reminder
        if (c.listIndex >= 0)
            w->Cbo->setCurrentIndex(c.listIndex);
        // Typing 8 and leaving the box pads the hour to "08". The minute stays at the default 30
        // from the clock, giving "08:30".
        type(w->THour, "8");
        leave(w->THour);
        w->cmd_Save->click();
        ASSERT_FALSE(plat::forms::find<frm_Add_Reminder>());

        const qint64 id = lastId();
        const auto def = definition(id);
        EXPECT_EQ(def["Subject"], "جلسه هفتگي");
        // Subject_V stores the subject with one leading space added.
        EXPECT_EQ(def["Subject_V"], " جلسه هفتگي");
        EXPECT_EQ(def["Matn"], "اتاق ۲");
        EXPECT_EQ(def["R_Type"], c.type);
        EXPECT_EQ(def["View_Type"], c.viewType);
        EXPECT_EQ(def["R_Date"], c.date);
        EXPECT_EQ(def["Weekday"].toString(), c.weekday);
        // For EMonth, index 30 is the last of the 31 entries, so the stored month is "31". For
        // EWeek, index 3 stores the fourth weekday name.
        EXPECT_EQ(def["R_Month"].toString(), c.month);
        EXPECT_EQ(def["R_Hour"], "08");
        EXPECT_EQ(def["R_Min"], "30");
        EXPECT_EQ(def["R_Time"], "08:30");
        // A new reminder starts with Count 0, State ON, R_Complete 0 and R_Pause 10. The creator
        // is the logged-in user.
        EXPECT_EQ(def["Count"], "0");
        EXPECT_EQ(def["State"], "ON");
        EXPECT_EQ(def["R_Complete"], "0");
        EXPECT_EQ(def["R_Pause"], "10");
        EXPECT_EQ(def["U_Creator"], "مدير");
        // The state row in the setting database must mirror the definition's State and R_Complete.
        const auto st = state(id);
        EXPECT_EQ(st["State"], "ON");
        EXPECT_EQ(st["R_Complete"], "0");
        expectListed(id, true);
    }
    // Four saves must leave exactly four rows in each table, so definition and state rows stay
    // paired one to one.
    EXPECT_EQ(definitions(), 4);
    EXPECT_EQ(states(), 4);
}

TEST_F(Editor, TheKindsShowTheDateBoxOrTheirList)
{
    auto* w = openNew();
    // A daily reminder keeps the date box visible but disabled, because it stores today's date
    // whatever the box holds.
    w->Opt2->click();
    EXPECT_TRUE(w->T3->isVisibleTo(w));
    EXPECT_FALSE(w->T3->isEnabled());
    EXPECT_FALSE(w->Cbo->isVisibleTo(w));
    // Weekly hides the date box and fills the combo with the 7 weekday names, starting on the
    // first.
    w->Opt3->click();
    EXPECT_FALSE(w->T3->isVisibleTo(w));
    EXPECT_TRUE(w->Cbo->isVisibleTo(w));
    EXPECT_EQ(w->LReminder->text(), texts::WeekLabel);
    ASSERT_EQ(w->Cbo->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->Cbo->itemText(i), texts::Weekdays.at(i));
    EXPECT_EQ(w->Cbo->currentIndex(), 0);
    // Monthly reuses the same combo, refilled with the day numbers 1 to 31.
    w->Opt4->click();
    EXPECT_EQ(w->LReminder->text(), texts::DayLabel);
    ASSERT_EQ(w->Cbo->count(), 31);
    EXPECT_EQ(w->Cbo->itemText(0), "1");
    EXPECT_EQ(w->Cbo->itemText(30), "31");
    EXPECT_FALSE(w->T3->isEnabled());
    // Back to one-time, the date box is shown and editable again and the list is hidden.
    w->Opt1->click();
    EXPECT_TRUE(w->T3->isVisibleTo(w) && w->T3->isEnabled());
    EXPECT_FALSE(w->Cbo->isVisibleTo(w));
    EXPECT_EQ(w->LReminder->text(), texts::DateLabel);
}

TEST_F(Editor, HourAndMinuteAreClampedOnLeavingAndFollowTheSpinners)
{
    // Each typed value is clamped when the box loses focus. Hour 25 becomes 23, -3 becomes 00,
    // minute 75 becomes 59 and -1 becomes 00. T4 follows each change, ending at "00:00".
    auto* w = openNew(); // 10:30
    modMain.Idle_Count = 7;
    type(w->THour, "25");
    EXPECT_EQ(modMain.Idle_Count, 0) << "typing is a user action";
    leave(w->THour);
    EXPECT_EQ(w->THour->text(), "23");
    EXPECT_EQ(w->T4->text(), "23:30");
    type(w->THour, "-3");
    leave(w->THour);
    EXPECT_EQ(w->THour->text(), "00");
    type(w->TMin, "75");
    leave(w->TMin);
    EXPECT_EQ(w->TMin->text(), "59");
    type(w->TMin, "-1");
    leave(w->TMin);
    EXPECT_EQ(w->TMin->text(), "00") << "0, then 00 as the spinner moved from 59 to 0";
    EXPECT_EQ(w->T4->text(), "00:00");

    modMain.Idle_Count = 7;
    // The spinner is first set to 9, so stepUp shows "10" and stepDown returns to "09". The minute
    // is still 00 from above, so T4 reads "10:00" and then "09:00".
    w->UD1->setValue(9);
    w->UD1->stepUp();
    EXPECT_EQ(w->THour->text(), "10");
    EXPECT_EQ(w->T4->text(), "10:00");
    w->UD1->stepDown();
    EXPECT_EQ(w->THour->text(), "09");
    EXPECT_EQ(w->T4->text(), "09:00");
    // One step of the minute spinner moves T4 from "09:00" to "09:01".
    w->UD2->stepUp();
    EXPECT_EQ(w->T4->text(), "09:01");
    EXPECT_EQ(modMain.Idle_Count, 7) << "the spinners leave the idle count";

    // Save brings a box that still has the focus into range too.
    QTest::keyClicks(w->T1, "x");
    // The window is shown and made active so that setFocus takes effect. Otherwise hasFocus below
    // would be false and the save would not be the case under test.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->TMin->setFocus();
    type(w->TMin, "99");
    ASSERT_TRUE(w->TMin->hasFocus());
    // The minute box never lost focus with "99" in it. The save clamps it to 59 and stores
    // "09:59".
    w->cmd_Save->click();
    EXPECT_EQ(definition(lastId())["R_Time"], "09:59");
}

TEST_F(Editor, CancelLeavesNoRowInEitherTable)
{
    auto* w = openNew();
    QTest::keyClicks(w->T1, "x");
    // Cancel closes the form without writing anything.
    w->cmd_Cancel->click();
    EXPECT_FALSE(plat::forms::find<frm_Add_Reminder>());
    w = openNew();
    QTest::keyClicks(w->T1, "y");
    // The frame's exit button emits its clicked signal directly. This path must also close the
    // form without writing anything.
    w->frame.cmd_Exit->clicked();
    EXPECT_FALSE(plat::forms::find<frm_Add_Reminder>());
    EXPECT_EQ(definitions(), 0);
    EXPECT_EQ(states(), 0);
}

TEST_F(Editor, AOneTimeReminderWithoutAWholeOrPossibleDateIsRefused)
{
    // A subject is typed first so that only the date can block the save.
    auto* w = openNew();
    QTest::keyClicks(w->T1, "x");
    const struct {
        const char* date;
        const QString& prompt;
    } refused[] = {{"1402/06/__", texts::DateIncomplete}, {"1402/13/45", texts::DateInvalid},
                   {"1404/12/30", texts::DateInvalid}};
    for (const auto& r : refused) {
        const auto before = script.shown().size();
        w->T3->setText(r.date);
        // The OK answer is queued before the click, so the refusal box returns at once. Each
        // refusal adds exactly one box, keeps the window open and stores nothing.
        script.answerBox(dialogs::texts::OkCaption);
        w->cmd_Save->click();
        ASSERT_EQ(script.shown().size(), before + 1) << r.date;
        EXPECT_EQ(script.shown().last().prompt, r.prompt) << r.date;
        EXPECT_TRUE(plat::forms::find<frm_Add_Reminder>());
        EXPECT_EQ(definitions(), 0);
    }

    w->Opt2->click(); // a daily reminder stores today, whatever the box shows
    w->cmd_Save->click();
    EXPECT_EQ(definition(lastId())["R_Date"], "1402/05/17");
}

TEST_F(Editor, AFailedSaveKeepsTheWindowAndTheUsersWork)
{
    auto* w = openNew();
    w->T1->setText("نگه داشته شود");
    // Writes to the setting database are refused, so the state row cannot be stored. The
    // definition row written to the phone database must then be rolled back, and the window must
    // keep the typed subject.
    refuseWrites(folder.setting());
    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Save->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).prompt, texts::SaveFailed);
    ASSERT_TRUE(plat::forms::find<frm_Add_Reminder>());
    EXPECT_EQ(definitions(), 0) << "the definition half was rolled back";
    EXPECT_EQ(w->T1->text(), "نگه داشته شود");

    // Dropping these triggers lifts the refusal. The same click with the same typed subject then
    // saves both rows and closes the form.
    folder.setting()->executeScript("DROP TRIGGER no_insert; DROP TRIGGER no_update; DROP TRIGGER no_delete;");
    w->cmd_Save->click();
    EXPECT_FALSE(plat::forms::find<frm_Add_Reminder>());
    const qint64 id = lastId();
    EXPECT_EQ(definition(id)["Subject"], "نگه داشته شود");
    // The new state row carries the same ID as its definition row.
    EXPECT_EQ(state(id)["ID"].toLongLong(), id);
}

TEST_F(Editor, EditingShowsTheStoredReminderAndSavingMakesItActiveAgain)
{
    // The stored reminder is weekly, at 8:05, already fired today, created by someone else, with
    // pause 25 and an old date.
    const qint64 id = add(Pair()
                              .Type("EWeek")
                              .Weekday(texts::Weekdays.at(5))
                              .Time("8:05")
                              .Subject("گزارش")
                              .Text("هفتگي")
                              .Complete("1402/05/17"));
    folder.phone()->execute("UPDATE tbl_Reminder SET U_Creator = 'ديگري', R_Pause = '25', R_Date = '1402/01/01'");
    // A second row makes the list actually move to `id` when the save is done.
    add(Pair()); // another reminder, so that the list has to move
    modMain.User_Name = QStringLiteral("کاربر دوم");
    main->refreshReminders();
    edit(id, [&](frm_Edit_Reminder* w) {
        EXPECT_EQ(w->frame.LCaption->text(), texts::EditCaption);
        EXPECT_EQ(w->T1->text(), "گزارش");
        EXPECT_EQ(w->T2->toPlainText(), "هفتگي");
        EXPECT_TRUE(w->Opt3->isChecked());
        EXPECT_EQ(w->Cbo->currentText(), texts::Weekdays.at(5));
        // The stored hour "8" is shown as "08" once the spinner takes the value.
        EXPECT_EQ(w->THour->text(), "08") << "the spinner moved to 8";
        EXPECT_EQ(w->TMin->text(), "05");
        EXPECT_TRUE(w->cmd_Save->isEnabled());
        EXPECT_TRUE(w->cmd_Del->isEnabled());
        w->cmd_Save->click();
        EXPECT_TRUE(w->isUnloaded());
    });
    // Saving rewrites the creator to the current user, resets the pause to 10 and sets the date to
    // today. It also clears R_Complete in both rows so the reminder can fire again.
    const auto def = definition(id);
    EXPECT_EQ(def["R_Time"], "08:05");
    EXPECT_EQ(def["Weekday"], texts::Weekdays.at(5));
    EXPECT_EQ(def["R_Date"], "1402/05/17");
    EXPECT_EQ(def["U_Creator"], "کاربر دوم");
    EXPECT_EQ(def["R_Pause"], "10");
    EXPECT_EQ(def["R_Complete"], "0");
    EXPECT_EQ(state(id)["R_Complete"], "0") << "it may fire again today";
    EXPECT_EQ(main->Reminder->recordset()->value("ID").toLongLong(), id) << "the list moved to it";
}

TEST_F(Editor, SavingAReminderWhoseStateRowIsMissingGivesItOne)
{
    // The reminder has a definition row only. Saving must create its state row, ON and not yet
    // fired, so the next tick pops it up.
    const qint64 id = add(Pair().NoState());
    edit(id, [&](frm_Edit_Reminder* w) { w->cmd_Save->click(); });
    EXPECT_EQ(state(id)["State"], "ON");
    EXPECT_EQ(state(id)["R_Complete"], "0");
    tick();
    EXPECT_EQ(popups().size(), 1) << "it fires again";
}

TEST_F(Editor, DeleteAsksAndRemovesBothRowsOnlyOnYes)
{
    const qint64 id = add(Pair());
    main->refreshReminders();
    edit(id, [&](frm_Edit_Reminder* w) {
        EXPECT_EQ(w->cmd_Del->text(), texts::DeleteReminder);
        // A No answer must close only the question, keeping the form enabled and both rows.
        script.answerBox(dialogs::texts::NoCaption);
        w->cmd_Del->click();
        EXPECT_EQ(script.shown().back().prompt, texts::DeleteQuestion);
        EXPECT_EQ(script.shown().back().title, dialogs::texts::QuestionTitleSpaced);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(w->isUnloaded());
        EXPECT_EQ(definitions(), 1);
        // A Yes answer removes both rows and unloads the form. The main list then no longer holds
        // the id.
        script.answerBox(dialogs::texts::YesCaption);
        w->cmd_Del->click();
        EXPECT_TRUE(w->isUnloaded());
    });
    EXPECT_EQ(definitions(), 0);
    EXPECT_EQ(states(), 0);
    expectListed(id, false);
}

TEST_F(Editor, WithoutTheDeleteRightTheDeleteButtonIsOff)
{
    const qint64 id = add(Pair());
    // With R_Del cleared for user 1, the Delete button opens disabled.
    folder.phone()->execute("UPDATE tbl_User SET R_Del = 0 WHERE ID = 1");
    edit(id, [&](frm_Edit_Reminder* w) { EXPECT_FALSE(w->cmd_Del->isEnabled()); });
}

TEST_F(Editor, AFiringWhileEditingKeepsWhatTheUserTyped)
{
    const qint64 id = add(Pair().Subject("قديمي"));
    // The user changes the subject and the minute. The same reminder then comes due while the
    // editor is open.
    edit(id, [&](frm_Edit_Reminder* w) {
        w->T1->setText("تازه");
        type(w->TMin, "45");
        leave(w->TMin);
        // The reminder itself comes due: its pop-up opens modally over the editor.
        soon([&] {
            ASSERT_TRUE(lastPopup() && lastPopup()->isShownModal());
            lastPopup()->cmd_Exit_Click();
        });
        tick();
        settle();
        // The firing marks the state row with today's date.
        EXPECT_EQ(state(id)["R_Complete"], today());
        EXPECT_EQ(w->T1->text(), "تازه") << "activated again, the editor keeps the user's typing";
        EXPECT_EQ(w->TMin->text(), "45");
        EXPECT_TRUE(w->cmd_Del->isEnabled());
        // The save must still succeed after the firing's writes. It stores the typed subject and
        // "10:45" (hour 10 from the default) and clears R_Complete again in both rows.
        w->cmd_Save->click();
        EXPECT_TRUE(w->isUnloaded()) << "the save passed the check against the firing's writes";
    });
    const auto def = definition(id);
    EXPECT_EQ(def["Subject"], "تازه");
    EXPECT_EQ(def["R_Time"], "10:45");
    EXPECT_EQ(def["R_Complete"], "0");
    EXPECT_EQ(state(id)["R_Complete"], "0");
}

TEST_F(Editor, TheEditorReloadsWhenAFieldItShowsChangedInTheStore)
{
    const qint64 id = add(Pair().Time("11:00").Subject("قديمي"));
    // This second reminder is due at the clock's 10:30, so the tick opens its pop-up while the
    // editor stays open.
    add(Pair()); // due now: its pop-up opens over the editor
    edit(id, [&](frm_Edit_Reminder* w) {
        w->T1->setText("تازه");
        soon([&] {
            // Meanwhile the edited reminder is snoozed elsewhere.
            folder.phone()->execute(
                "UPDATE tbl_Reminder SET R_Time = '11:10', R_Hour = '11', R_Min = '10' WHERE ID = ?", {id});
            lastPopup()->cmd_Exit_Click();
        });
        tick();
        settle();
        // Because a field the editor shows changed in the store, the editor reloads. The typed
        // subject is replaced by the stored one and the time shows 11:10.
        EXPECT_EQ(w->T1->text(), "قديمي");
        EXPECT_EQ(w->TMin->text(), "10");
        EXPECT_EQ(w->T4->text(), "11:10");
    });
}

TEST_F(Editor, TheEditorOfAReminderThatIsGoneSaysSoAndCloses)
{
    // No reminder 4711 exists. openFor must show one ReminderGone box, answered OK, and leave no
    // edit form open.
    script.answerBox(dialogs::texts::OkCaption);
    frm_Edit_Reminder::openFor(QStringLiteral("4711"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().at(0).prompt, texts::ReminderGone);
    settle();
    EXPECT_FALSE(plat::forms::find<frm_Edit_Reminder>());
}
