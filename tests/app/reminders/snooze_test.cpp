// The pop-up's snooze: frm_Pause opened modally from a fired reminder.
#include "reminder_fixture.h"

#include "app/common/guard.h"
#include "app/reminders/frm_Pause.h"
#include "platform/data/storage/database.h"
#include "platform/forms/picture.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTest>

using namespace reminder_tests;
namespace texts = reminders::texts;
namespace dialogs = plat::dialogs;

namespace {

// Every test drives frm_Pause through the pop-up of a reminder fired with the fixture's clock.
class Snooze : public ReminderTest {
protected:
    // Fires a reminder of the given time and returns its pop-up.
    frm_Reminder_On* fired(qint64& id, const QString& time, const QString& type = QStringLiteral("EDay"))
    {
        // The clock is moved to the given minute plus 5 seconds before the reminder is stored. The
        // date is set to today as well, so a Once reminder is due at the same tick.
        clock.set(QDateTime(plat::today(), QTime::fromString(time, "hh:mm")).addSecs(5));
        id = add(Pair().Type(type).Date(today()).Time(time));
        tick();
        // Returns null when the tick fired nothing.
        return lastPopup();
    }

    // Clicks the pop-up's snooze picture and runs `inDialog` on the dialog it opens.
    void snooze(frm_Reminder_On* popup, const std::function<void(frm_Pause*)>& inDialog)
    {
        // The work is queued before the click because cmd_Pause_Click opens frm_Pause modally and
        // does not return until the dialog closes; the queued lambda runs inside that modal loop.
        soon([&] {
            const auto open = plat::forms::instances("frm_Pause");
            ASSERT_FALSE(open.isEmpty());
            auto* d = static_cast<frm_Pause*>(open.back());
            ASSERT_TRUE(d->isShownModal());
            inDialog(d);
            // A dialog that is still open after inDialog, for example after a refused save, is
            // cancelled so the modal loop ends and the click returns.
            if (!d->isUnloaded())
                d->cmd_Cancel_Click();
        });
        popup->cmd_Pause_Click();
        settle();
    }
};

} // namespace

TEST_F(Snooze, SaveMovesTheScheduledTimeInBothRowsAndClosesThePopUp)
{
    qint64 id = 0;
    QPointer<frm_Reminder_On> popup = fired(id, "08:30");
    ASSERT_TRUE(popup);
    // Seven minutes later the new time, 08:30 + 10 = 08:40, is still to come, so it counts from
    // the scheduled time.
    clock.advanceSecs(7 * 60); // the delay counts from the scheduled time, not from the click
    snooze(popup, [&](frm_Pause* d) {
        EXPECT_EQ(d->reminderId, QString::number(id));
        EXPECT_EQ(d->frame.LCaption->text(), texts::PauseCaption);
        EXPECT_FALSE(d->frame.cmd_Exit);
        EXPECT_EQ(d->Label29->text(), texts::PauseFrame);
        EXPECT_EQ(d->Label1->text(), texts::PauseLabel);
        EXPECT_EQ(d->Label2->text(), texts::Minutes);
        EXPECT_EQ(d->T1->text(), "10");
        d->cmd_Save->click();
    });
    EXPECT_TRUE(popup.isNull() || popup->isUnloaded());
    const auto def = definition(id);
    EXPECT_EQ(def["R_Time"], "08:40");
    EXPECT_EQ(def["R_Hour"], "08");
    EXPECT_EQ(def["R_Min"], "40");
    EXPECT_EQ(def["R_Pause"], "10");
    // Both rows go back to R_Complete "0" and ON, so the reminder can fire again today at its new
    // time.
    EXPECT_EQ(def["Count"], "0");
    EXPECT_EQ(def["State"], "ON");
    EXPECT_EQ(def["R_Complete"], "0");
    EXPECT_EQ(state(id)["State"], "ON");
    EXPECT_EQ(state(id)["R_Complete"], "0");
}

TEST_F(Snooze, ASnoozedOneTimeReminderComesBackAtItsNewTime)
{
    qint64 id = 0;
    QPointer<frm_Reminder_On> popup = fired(id, "10:30", "Once");
    ASSERT_TRUE(popup);
    // Firing a one-time reminder turns its state OFF; saving the snooze turns it back ON.
    EXPECT_EQ(state(id)["State"], "OFF");
    snooze(popup, [](frm_Pause* d) {
        d->T1->selectAll();
        QTest::keyClicks(d->T1, "2.5");
        d->cmd_Save->click();
    });
    EXPECT_EQ(definition(id)["R_Time"], "10:32") << "30 + 2.5 rounds to the even 32";
    EXPECT_EQ(definition(id)["R_Pause"], "2.5") << "the delay as typed";
    EXPECT_EQ(state(id)["State"], "ON");

    // At 10:31:05 it is not yet due. At 10:32:05 it fires, and the one-time reminder goes OFF
    // again.
    clock.advanceSecs(60);
    tick();
    EXPECT_TRUE(popups().isEmpty());
    clock.advanceSecs(60);
    tick();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(lastPopup()->reminderId(), QString::number(id));
    EXPECT_EQ(state(id)["State"], "OFF");
}

TEST_F(Snooze, ALateSnoozeCountsFromItsMomentAndTheReminderComesBackThen)
{
    const QDate day = plat::today();
    const QString tuesday = texts::Weekdays.at(3);
    const struct {
        const char* type;
        const char* scheduled;
        const char* now;
        const char* delay;
        const char* moved;
        int days; // the day it comes back, after the scheduled day
    } cases[] = {
        {"Once", "10:00", "10:05", "10", "10:10", 0},
        {"Once", "10:00", "10:15", "10", "10:25", 0},
        {"Once", "23:55", "23:56", "10", "00:05", 1},
        {"EWeek", "23:55", "23:56", "10", "00:05", 1},
        {"Once", "01:41", "01:43", "1", "01:44", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.scheduled + " snoozed at " + c.now + " by " + c.delay);
        const auto at = [&](const char* hhmm, int days, int secs) {
            return QDateTime(day.addDays(days), QTime::fromString(hhmm, "hh:mm").addSecs(secs));
        };
        clock.set(at(c.scheduled, 0, 5));
        const qint64 id = add(Pair().Type(c.type).Date(today()).Weekday(tuesday).Time(c.scheduled));
        tick();
        QPointer<frm_Reminder_On> popup = lastPopup();
        ASSERT_TRUE(popup);
        clock.set(at(c.now, 0, 20));
        snooze(popup, [&](frm_Pause* d) {
            d->T1->selectAll();
            QTest::keyClicks(d->T1, c.delay);
            d->cmd_Save->click();
        });
        ASSERT_TRUE(popup.isNull() || popup->isUnloaded());
        EXPECT_EQ(definition(id)["R_Time"], c.moved);
        EXPECT_EQ(state(id)["State"], "ON");

        // 55 seconds before the new minute is the previous minute at :05; the next check falls 5
        // seconds into the new minute itself.
        clock.set(at(c.moved, c.days, -55));
        tick();
        EXPECT_TRUE(popups().isEmpty()) << "not before its minute";
        clock.set(at(c.moved, c.days, 5));
        tick();
        ASSERT_EQ(popups().size(), 1) << "it comes back";
        EXPECT_EQ(lastPopup()->reminderId(), QString::number(id));
        EXPECT_FALSE(lastPopup()->LDue->isVisible()) << "on time";
        lastPopup()->cmd_Exit_Click();
        settle();
        // Both tables are emptied so that the next case's tick sees only its own reminder.
        folder.phone()->execute("DELETE FROM tbl_Reminder");
        folder.setting()->execute("DELETE FROM tbl_Reminder");
    }
}

TEST_F(Snooze, CancelAndEscapeWriteNothingAndKeepThePopUp)
{
    qint64 id = 0;
    QPointer<frm_Reminder_On> popup = fired(id, "10:30");
    const auto before = definition(id);
    QPointer<frm_Pause> first;
    snooze(popup, [&](frm_Pause* d) {
        first = d;
        d->T1->selectAll();
        QTest::keyClicks(d->T1, "45");
        d->cmd_Cancel->click();
    });
    ASSERT_TRUE(popup && !popup->isUnloaded());
    snooze(popup, [&](frm_Pause* d) {
        EXPECT_NE(d, first.data()) << "a fresh dialog";
        // The box shows its default of 10 again, not the 45 typed into the cancelled dialog.
        EXPECT_EQ(d->T1->text(), "10");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(d, &esc);
        EXPECT_TRUE(d->isUnloaded());
    });
    ASSERT_TRUE(popup && !popup->isUnloaded()) << "Escape cancels";
    EXPECT_EQ(definition(id), before);
    // R_Complete still holds the date written when the reminder fired, because Cancel and Escape
    // write nothing.
    EXPECT_EQ(state(id)["R_Complete"], today());
}

TEST_F(Snooze, ADelayThatIsNoDelayIsRefusedAndChangesNeitherRow)
{
    qint64 id = 0;
    QPointer<frm_Reminder_On> popup = fired(id, "10:30");
    const auto def = definition(id), st = state(id);
    // 30 + 32738 = 32768, which passes the limit that snooze enforces on the stored minute plus
    // the delay.
    for (const char* typed : {"", "abc", "-5", "5min", "32738"}) { // 30 + 32738 passes 32767
        snooze(popup, [&](frm_Pause* d) {
            d->T1->clear();
            QTest::keyClicks(d->T1, typed);
            script.answerBox(dialogs::texts::OkCaption);
            d->cmd_Save->click();
            // Each refusal shows DelayInvalid, which the script answers. The dialog stays open and
            // the helper then cancels it.
            ASSERT_FALSE(script.shown().isEmpty());
            EXPECT_EQ(script.shown().back().prompt, texts::DelayInvalid) << typed;
            EXPECT_FALSE(d->isUnloaded()) << typed;
        });
        ASSERT_TRUE(popup && !popup->isUnloaded()) << typed;
    }
    EXPECT_EQ(definition(id), def);
    EXPECT_EQ(state(id), st);
}

TEST_F(Snooze, AWriteTheDatabaseRefusesLeavesBothRowsAndTheDialogOpen)
{
    qint64 id = 0;
    QPointer<frm_Reminder_On> popup = fired(id, "10:30");
    const auto def = definition(id);
    // Only the setting database refuses, so the definition write has already happened when the
    // state write fails.
    refuseWrites(folder.setting());
    snooze(popup, [&](frm_Pause* d) {
        script.answerBox(dialogs::texts::OkCaption);
        d->cmd_Save->click();
        EXPECT_EQ(script.shown().back().prompt, texts::PauseFailed);
        EXPECT_FALSE(d->isUnloaded());
    });
    EXPECT_EQ(definition(id), def) << "the definition half was rolled back";
    ASSERT_TRUE(popup && !popup->isUnloaded());
}

TEST_F(Snooze, AReminderThatCannotBeReadOpensNoDialogAndIsTold)
{
    qint64 id = 0;
    QPointer<frm_Reminder_On> popup = fired(id, "10:30");
    ASSERT_TRUE(popup);
    // The exclusive transaction on a second connection locks the phone database. The 50 ms busy
    // timeout makes the pop-up's read fail quickly instead of waiting.
    folder.phone()->setBusyTimeout(50);
    auto other = plat::data::Database::openSeparate(modMain.Con_Local_Phone);
    other->execute("BEGIN EXCLUSIVE");
    script.answerBox(dialogs::texts::OkCaption);
    bool dialogOpened = false;
    soon([&] {
        for (plat::forms::Form* d : plat::forms::instances("frm_Pause")) {
            dialogOpened = true;
            static_cast<frm_Pause*>(d)->cmd_Cancel_Click();
        }
    });
    // A real mouse click on the picture is used here rather than calling cmd_Pause_Click.
    QTest::mouseClick(popup->cmd_Pause, Qt::LeftButton);
    settle();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, common::DataFailure);
    EXPECT_FALSE(dialogOpened) << "no dialog over nothing";
    EXPECT_TRUE(popup && !popup->isUnloaded()) << "the pop-up stays";
    // Rolling back releases the lock that the other connection took.
    other->execute("ROLLBACK");
}

TEST_F(Snooze, TheSnoozeOfADeletedReminderWritesNoOtherRow)
{
    qint64 gone = 0;
    QPointer<frm_Reminder_On> popup = fired(gone, "10:30");
    const qint64 other = add(Pair().Time("11:00"));
    // The fired reminder's rows are removed from both databases while its pop-up is still open.
    folder.phone()->execute("DELETE FROM tbl_Reminder WHERE ID = ?", {gone});
    folder.setting()->execute("DELETE FROM tbl_Reminder WHERE ID = ?", {gone});
    const auto def = definition(other);
    snooze(popup, [&](frm_Pause* d) {
        QTest::keyClicks(d->T1, "10");
        script.answerBox(dialogs::texts::OkCaption);
        d->cmd_Save->click();
        EXPECT_EQ(script.shown().back().prompt, texts::ReminderGone);
    });
    EXPECT_EQ(definition(other), def);
    // One row in each table shows that the save did not insert a row for the missing ID.
    EXPECT_EQ(definitions(), 1);
    EXPECT_EQ(states(), 1);
    ASSERT_TRUE(popup && !popup->isUnloaded());
    popup->cmd_Exit_Click();
}

TEST_F(Snooze, SnoozingOneOfTwoPopUpsLeavesTheOther)
{
    const qint64 a = add(Pair());
    const qint64 b = add(Pair());
    // Two ticks within the same minute give a pop-up for each of the two identical reminders.
    tick();
    clock.advanceSecs(10);
    tick();
    ASSERT_EQ(popups().size(), 2);
    QPointer<frm_Reminder_On> first = static_cast<frm_Reminder_On*>(popups().front());
    QPointer<frm_Reminder_On> second = lastPopup();
    EXPECT_EQ(first->reminderId(), QString::number(a));
    snooze(first, [](frm_Pause* d) { d->cmd_Save->click(); });
    EXPECT_TRUE(first.isNull() || first->isUnloaded());
    ASSERT_TRUE(second && !second->isUnloaded());
    // The other reminder keeps today's date in R_Complete, which shows it was not touched.
    EXPECT_EQ(state(b)["R_Complete"], today());
    EXPECT_EQ(definition(a)["R_Time"], "10:40");
}
