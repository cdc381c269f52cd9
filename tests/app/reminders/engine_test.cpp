// The reminder engine on the main window's TReminder, driven tick by tick
// with a stopped clock.
#include "reminder_fixture.h"

#include "app/common/guard.h"
#include "app/reminders/reminder_engine.h"
#include "app/reminders/reminder_rules.h"
#include "platform/core/paths.h"
#include "platform/core/persian_text.h"
#include "platform/data/storage/database.h"
#include "platform/forms/picture.h"

#include <QApplication>
#include <QMap>
#include <QSet>
#include <QPointer>
#include <QTest>

using namespace reminder_tests;
namespace texts = reminders::texts;

namespace {

// Engine fixture. Every test adds rows, then calls tick with the clock stopped, and reads the
// pop-ups, both tables and the played sounds.
class Engine : public ReminderTest {
protected:
    // Closes the pop-ups shown modally as they come, from inside their loops,
    // noting their reminders in `seen`, until `count` have closed; `before`
    // runs just before each closes.
    void closeModalPopupsSoon(int count, std::function<void()> before = {})
    {
        // The closure is kept in a member so it can queue itself again through soon. A local
        // std::function would be gone before the queued call ran.
        closeNext_ = [this, count, before] {
            frm_Reminder_On* p = lastPopup();
            // Only pop-ups shown modally are closed here. Modeless ones are left for the test to
            // inspect.
            if (p && p->isShownModal()) {
                seen << p->reminderId();
                if (before)
                    before();
                p->cmd_Exit_Click();
            }
            // seen keeps growing across calls and is never cleared here. The closure re-queues
            // until it holds `count` ids, polling again whenever no modal pop-up is open yet.
            if (seen.size() < count)
                soon(closeNext_);
        };
        soon(closeNext_);
    }

    // Ids of the pop-ups closed by closeModalPopupsSoon, in the order they closed.
    QStringList seen;

private:
    std::function<void()> closeNext_;
};

// A window shown modally while the engine ticks.
class frm_Probe : public plat::forms::Form {
public:
    // An empty form. Shown with showModal, it puts the program into a modal state while a tick
    // runs.
    frm_Probe() : Form(QStringLiteral("frm_Probe")) {}
};

} // namespace

TEST_F(Engine, EachKindFiresOnItsDayInItsMinuteAndRecordsTheFiringInBothRows)
{
    // Weekdays index 3 names the fixture's Tuesday, and index 0 another day.
    const QString tuesday = texts::Weekdays.at(3);
    const struct {
        Pair pair;
        bool due;
    } cases[] = {
        {Pair().Type("Once").Date("1402/05/17"), true},
        {Pair().Type("Once").Date("1402/05/18"), false},
        {Pair().Type("EDay"), true},
        {Pair().Type("EDay").Time("10:31"), false},
        {Pair().Type("EDay").Time("10:3"), false},
        {Pair().Type("EWeek").Weekday(tuesday), true},
        {Pair().Type("EWeek").Weekday(texts::Weekdays.at(0)), false},
        {Pair().Type("EMonth").Month("17"), true},
        {Pair().Type("EMonth").Month("7"), false},
        {Pair().Type("EDay").Complete("1402/05/17"), false},
        {Pair().Type("EDay").Complete("1402/05/16"), true},
        {Pair().Type("EDay").State("OFF"), false},
        {Pair().Type("EDay").NoState(), false},
        {Pair().Type("EDAY"), false},
    };
    // Each row is tested alone. It is added, ticked once and then deleted from both tables. A due
    // row gives exactly one modeless pop-up and one sound, and today's date in R_Complete of both
    // rows. It also turns State OFF for Once and leaves it ON for the recurring kinds. A row that
    // is not due changes nothing.
    for (const auto& c : cases) {
        const qint64 id = add(c.pair);
        const auto before = definition(id);
        const int sounds = soundsPlayed();
        tick();
        SCOPED_TRACE(qPrintable(c.pair.type + " " + c.pair.time + " " + c.pair.date + c.pair.weekday + c.pair.month
                                + " " + c.pair.state + " " + c.pair.complete));
        if (!c.due) {
            EXPECT_TRUE(popups().isEmpty());
            EXPECT_EQ(definition(id), before);
            EXPECT_EQ(soundsPlayed(), sounds);
        } else {
            ASSERT_EQ(popups().size(), 1);
            EXPECT_EQ(lastPopup()->reminderId(), QString::number(id));
            EXPECT_TRUE(lastPopup()->isVisible());
            EXPECT_FALSE(lastPopup()->isShownModal());
            const QString stateAfter = c.pair.type == "Once" ? "OFF" : "ON";
            EXPECT_EQ(definition(id)["State"], stateAfter);
            EXPECT_EQ(definition(id)["R_Complete"], "1402/05/17");
            EXPECT_EQ(state(id)["State"], stateAfter);
            EXPECT_EQ(state(id)["R_Complete"], "1402/05/17");
            EXPECT_EQ(soundsPlayed(), sounds + 1);
            EXPECT_EQ(shell.playedSounds.last(), plat::programPath("\\Database\\Sound\\Reminder.wav"));
            // A second tick in the same minute must not fire the row again.
            tick();
            EXPECT_EQ(popups().size(), 1) << "once a day";
            lastPopup()->cmd_Exit_Click();
        }
        // Both tables are cleared and the queue settled, so the next case starts with no rows and
        // no open pop-up.
        folder.phone()->execute("DELETE FROM tbl_Reminder");
        folder.setting()->execute("DELETE FROM tbl_Reminder");
        settle();
    }
}

TEST_F(Engine, OneFiringPerTickInIdOrderAndNothingCaughtUpLater)
{
    // a and b are both due at 10:30. `later` is due at 10:31, and the daily row at 10:29 is
    // already past.
    const qint64 a = add(Pair());
    const qint64 b = add(Pair());
    const qint64 later = add(Pair().Time("10:31"));
    add(Pair().Type("EDay").Time("10:29")); // its minute has passed: never caught up

    // One firing per tick, lowest id first. So a fires at 10:30:05, b at 10:30:15, and the third
    // tick adds nothing, leaving two pop-ups.
    tick();
    EXPECT_EQ(lastFired(), QString::number(a));
    EXPECT_EQ(state(b)["R_Complete"], "0") << "the second due row waits for the next tick";
    clock.advanceSecs(10);
    tick();
    EXPECT_EQ(lastFired(), QString::number(b));
    clock.advanceSecs(10);
    tick();
    EXPECT_EQ(popups().size(), 2);
    // At 10:31 only `later` fires. The 10:29 row stays unfired.
    clock.set(tuesday(10, 31));
    tick();
    EXPECT_EQ(lastFired(), QString::number(later));
    clock.advanceSecs(10);
    tick();
    EXPECT_EQ(popups().size(), 3);
}

TEST_F(Engine, ADailyReminderFiresAgainTheNextDayAndAStateRowWithoutDefinitionIsSkipped)
{
    // A state row with no definition is skipped without error, so the due definition still fires.
    add(Pair().NoDefinition());
    const qint64 id = add(Pair());
    tick();
    EXPECT_EQ(lastFired(), QString::number(id));
    lastPopup()->cmd_Exit_Click();
    EXPECT_EQ(definition(id)["R_Complete"], "1402/05/17") << "closing the pop-up writes nothing";

    // A day later the same daily row is due again. Its state row then records the new date.
    clock.advanceDays(1);
    tick();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(state(id)["R_Complete"], "1402/05/18");
}

TEST_F(Engine, WeeklyAndMonthlyFollowTheTicksOwnDateInAProgramLeftRunningForDays)
{
    // The main window was loaded on Tuesday 1402/05/17; the program keeps running.
    const qint64 weekly = add(Pair().Type("EWeek").Weekday(texts::Weekdays.at(4))); // Wednesday
    // Neither the weekday nor day 18 matches the load day, so the first tick shows nothing.
    const qint64 monthly = add(Pair().Type("EMonth").Month("18"));
    tick();
    EXPECT_TRUE(popups().isEmpty());

    // One day on, both match. They fire on consecutive ticks in id order, so the engine must use
    // each tick's own date, not the date the window loaded.
    clock.advanceDays(1);
    tick();
    EXPECT_EQ(lastFired(), QString::number(weekly));
    clock.advanceSecs(10);
    tick();
    EXPECT_EQ(lastFired(), QString::number(monthly));
    EXPECT_EQ(state(monthly)["R_Complete"], "1402/05/18");
}

TEST_F(Engine, ThePopUpShowsTheReminderAndAOneTimeFiringRefreshesTheMainList)
{
    const qint64 id = add(Pair().Type("Once").Date("1402/05/17").Subject("تماس با دفتر").Text("پرونده شماره ۱۲"));
    main->refreshReminders();
    ASSERT_TRUE(main->Reminder->recordset()->find("ID", id));
    EXPECT_EQ(main->Reminder->recordset()->value("State"), "ON");
    // The pop-up shows the kind, the time, the subject and the text.
    tick();
    frm_Reminder_On* p = lastPopup();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->LDay->text(), texts::ViewOnce);
    EXPECT_EQ(p->Label2->text(), "10:30");
    EXPECT_EQ(p->Subject->text(), "تماس با دفتر");
    EXPECT_EQ(p->Text->text(), "پرونده شماره ۱۲");
    EXPECT_EQ(p->frame.LCaption->text(), texts::PopupCaption);
    EXPECT_EQ(p->cmd_Pause->toolTip(), texts::PauseToolTip);
    auto* list = main->Reminder->recordset();
    ASSERT_TRUE(list->find("ID", id));
    // Turning a one-time reminder OFF must show up in the main list at once.
    EXPECT_EQ(list->value("State"), "OFF") << "the pop-up refreshed the main window's list";

    // Closing refreshes it again: a change made meanwhile shows.
    folder.phone()->execute("UPDATE tbl_Reminder SET Subject_V = ' x' WHERE ID = ?", {id});
    p->cmd_Exit_Click();
    list->moveFirst();
    ASSERT_TRUE(list->find("ID", id));
    EXPECT_EQ(list->value("Subject_V"), " x");
}

// Another program holds the file as the user closes the pop-up: the list it
// reads again is not read.
TEST_F(Engine, AReminderListThatCannotBeReadIsToldAndReadAgainAtTheNextTick)
{
    // The one-time reminder fires and leaves its pop-up open.
    const qint64 id = add(Pair().Type("Once").Date("1402/05/17"));
    tick();
    QPointer<frm_Reminder_On> p = lastPopup();
    ASSERT_TRUE(p);
    auto* list = main->Reminder->recordset();
    ASSERT_TRUE(list->find("ID", id));

    // With a 50 ms busy timeout, the locked read fails quickly instead of waiting.
    folder.phone()->setBusyTimeout(50);
    auto other = plat::data::Database::openSeparate(modMain.Con_Local_Phone);
    // An exclusive transaction on a second connection holds the phone database, so the list read
    // on closing the pop-up fails.
    other->execute("BEGIN EXCLUSIVE");
    other->execute("UPDATE tbl_Reminder SET Subject_V = ' x' WHERE ID = ?", {id});
    script.answerBox(plat::dialogs::texts::OkCaption);
    QTest::mouseClick(p->frame.cmd_Exit, Qt::LeftButton);
    settle();
    EXPECT_TRUE(!p || p->isUnloaded());
    ASSERT_EQ(script.shown().size(), 1) << "the user is told";
    EXPECT_EQ(script.shown()[0].prompt, common::DataFailure);
    // After the failure the list is closed or empty. Rows read before the failure are not shown as
    // current.
    EXPECT_EQ(list->isOpen() ? list->recordCount() : 0, 0) << "no rows of before are shown as now";

    // Once the lock is released, the next tick reads the list again and shows the committed
    // change, without a second message.
    other->execute("COMMIT");
    other.reset();
    tick();
    ASSERT_TRUE(list->isOpen()) << "the next tick reads the list";
    ASSERT_TRUE(list->find("ID", id));
    EXPECT_EQ(list->value("Subject_V"), " x");
    EXPECT_EQ(script.shown().size(), 1);
}

TEST_F(Engine, TwoPopUpsOfOneMinuteStandApartEachInSight)
{
    // Two rows due in one minute fire on two ticks. Their pop-ups must not overlap.
    add(Pair());
    add(Pair());
    tick();
    clock.advanceSecs(10);
    tick();
    const auto open = popups();
    ASSERT_EQ(open.size(), 2);
    EXPECT_TRUE(open[0]->isVisible() && open[1]->isVisible());
    EXPECT_FALSE(open[0]->geometry().intersects(open[1]->geometry()));
}

TEST_F(Engine, WhileAWindowIsModalThePopUpIsModalAndTheTickGoesOnAfterIt)
{
    const qint64 a = add(Pair());
    const qint64 b = add(Pair());
    // createNew instead of show, so that showModal below runs its own loop and the tick happens
    // inside it.
    QPointer<frm_Probe> modal = plat::forms::createNew<frm_Probe>();
    // Each pop-up of this tick is modal; closing it lets the tick go on with the next due row.
    soon([&] {
        // Ticked while the probe is modal, each pop-up is modal too. Closing one lets the same
        // tick go on to the next due row, so a and b both fire in one tick.
        EXPECT_TRUE(plat::forms::modalOpen());
        closeModalPopupsSoon(2);
        tick();
        modal->unload();
    });
    modal->showModal();
    EXPECT_EQ(seen, (QStringList{QString::number(a), QString::number(b)}));
    EXPECT_EQ(state(a)["R_Complete"], today());
    EXPECT_EQ(state(b)["R_Complete"], today());
}

TEST_F(Engine, APopUpDueWhileAMessageBoxIsOpenIsModalAboveItAndUsable)
{
    const qint64 a = add(Pair());
    // A real message box is used here, and the queued callback runs while it is open.
    script.showReal(plat::dialogs::Script::Kind::MessageBox);
    QPointer<QWidget> box;
    soon([&] {
        box = QApplication::activeModalWidget();
        ASSERT_TRUE(box) << "the message box is open";
        closeModalPopupsSoon(1, [&] {
            // While the pop-up is open, it and not the box must be the active modal widget.
            EXPECT_EQ(QApplication::activeModalWidget(), lastPopup()) << "the pop-up takes the input, not the box";
        });
        tick();
        ASSERT_TRUE(box);
        // After the pop-up closes, the message box is again the active modal widget, and it is
        // closed here.
        EXPECT_EQ(QApplication::activeModalWidget(), box.data());
        box->close();
    });
    (void)plat::dialogs::question(main, QStringLiteral("?"));
    EXPECT_EQ(seen, QStringList{QString::number(a)});
    EXPECT_EQ(state(a)["R_Complete"], today());
}

TEST_F(Engine, AReminderFiredWhileATickWaitedIsNotFiredAgainByThatTick)
{
    const qint64 a = add(Pair());
    const qint64 b = add(Pair());
    QPointer<frm_Probe> modal = plat::forms::createNew<frm_Probe>();
    QString shown;
    soon([&] {
        soon([&] {
            shown = lastFired();
            // While a's pop-up waits, b fires elsewhere (as a second instance of the engine would).
            folder.phone()->execute("UPDATE tbl_Reminder SET R_Complete = ? WHERE ID = ?", {today(), b});
            folder.setting()->execute("UPDATE tbl_Reminder SET R_Complete = ? WHERE ID = ?", {today(), b});
            lastPopup()->cmd_Exit_Click();
        });
        tick();
        modal->unload();
    });
    modal->showModal();
    settle();
    EXPECT_EQ(shown, QString::number(a));
    // The waiting tick must see b's fresh R_Complete and skip it, so no pop-up is left after a's.
    EXPECT_TRUE(popups().isEmpty()) << "b was fired meanwhile: the waiting tick leaves it";
}

TEST_F(Engine, AFiringTheDatabaseRefusesPopsUpOnceInItsMinuteWithOneErrorBox)
{
    const qint64 id = add(Pair().Type("Once").Date("1402/05/17"));
    // Writes to the setting database are refused, so recording the firing fails.
    refuseWrites(folder.setting());
    int modalPopups = 0;
    std::function<void()> closeModal = [&] {
        if (frm_Reminder_On* p = lastPopup(); p && p->isShownModal()) {
            ++modalPopups;
            p->cmd_Exit_Click();
        }
    };
    // The queued answer closes the error box.
    script.answerBox(1);
    // Every tick of the minute, as the timer gives them.
    for (int second = 5; second < 60; second += 10) {
        soon(closeModal);
        tick();
        settle();
        clock.advanceSecs(10);
    }
    // Despite the failed write, the reminder pops up only once in its minute and gives one error
    // box. The definition stays ON and unfired, and the timer stays enabled.
    EXPECT_EQ(modalPopups, 1) << "one pop-up in the minute, on the modal road";
    ASSERT_EQ(script.shown().size(), 1) << "one error box";
    EXPECT_EQ(script.shown()[0].prompt, texts::FiringNotSaved);
    EXPECT_EQ(definition(id)["State"], "ON") << "the definition half was rolled back";
    EXPECT_EQ(definition(id)["R_Complete"], "0");
    EXPECT_EQ(state(id)["R_Complete"], "0");
    EXPECT_TRUE(main->TReminder->isEnabled());
}

TEST_F(Engine, RemindersWhoseMinuteCameWhileATickWaitedFireOnceEachAfterIt)
{
    // Rows are added out of time order. Firing order follows the minute each row comes due, not
    // its id.
    const qint64 a = add(Pair().Time("10:30"));
    const qint64 c = add(Pair().Time("10:32")); // still to come when the wait ends
    const qint64 b = add(Pair().Time("10:31"));
    const qint64 firedToday = add(Pair().Time("10:31").Complete("1402/05/17"));
    QPointer<frm_Probe> modal = plat::forms::createNew<frm_Probe>();
    soon([&] {
        closeModalPopupsSoon(2, [this] {
            // While a's pop-up is still open, the clock moves to 10:31:05, so b has come due when
            // the tick goes on.
            if (seen.size() == 1)
                clock.set(tuesday(10, 31, 5)); // a's pop-up waited into the next minute
        });
        tick(); // 10:30:05: a waits on the modal road, then b comes due
        modal->unload();
    });
    modal->showModal();
    settle();
    // The same tick fires a, then b. c at 10:32 stays unfired, and the row already fired today
    // keeps its date.
    EXPECT_EQ(seen, (QStringList{QString::number(a), QString::number(b)}));
    EXPECT_EQ(state(b)["R_Complete"], today());
    EXPECT_EQ(state(c)["R_Complete"], "0");
    EXPECT_EQ(state(firedToday)["R_Complete"], "1402/05/17");

    // The next ticks of the minute fire neither again; c fires in its own minute.
    clock.advanceSecs(10);
    // Another tick in 10:31 fires nothing. At 10:32, c fires on its own.
    tick();
    EXPECT_TRUE(popups().isEmpty());
    clock.set(tuesday(10, 32));
    tick();
    EXPECT_EQ(lastFired(), QString::number(c));
    EXPECT_EQ(popups().size(), 1);
}

TEST_F(Engine, OneQueryOfTheDefinitionsFindsADueRowAmongMany)
{
    // The 300 rows get times from 00:00 to 04:59, since the hour is i/60 (0 to 4) and the minute
    // is i%60.
    for (int i = 0; i < 300; ++i)
        add(Pair().Time(reminders::clockText(QTime(i / 60 % 24, i % 60))));
    add(Pair().Time("9:30").Complete("1402/05/16")); // never due at 10:30
    const qint64 due = add(Pair().Time("10:30"));
    tick();
    EXPECT_EQ(lastFired(), QString::number(due));
    auto& engine = reminders::ReminderEngine::of(*main);
    // The engine reads definitions through the phone connection and states through the setting
    // connection.
    EXPECT_EQ(engine.Reminder1->connectionString(), modMain.Con_Local_Phone);
    EXPECT_EQ(engine.Reminder_User->connectionString(), modMain.Con_Setting);
}

TEST_F(Engine, RemindersDueWhileTheProgramWasClosedPopUpOnceAtTheNextStartSayingWhen)
{
    namespace W = texts;
    // The program last looked three weeks ago, on Tuesday 1402/04/27 at 18:00, and closed.
    clock.set(QDateTime(QDate(2023, 7, 18), QTime(18, 0, 5)));
    tick();
    delete &reminders::ReminderEngine::of(*main);

    // Each row is due at a different point, either between the last look and the start or outside
    // that span.
    const qint64 once = add(Pair().Type("Once").Date("1402/05/01").Time("12:00"));
    const qint64 daily = add(Pair().Time("08:00").Complete("1402/04/27"));
    const qint64 weekly = add(Pair().Type("EWeek").Weekday(W::Weekdays.at(1)).Time("09:00")); // Sunday
    const qint64 monthly = add(Pair().Type("EMonth").Month("10").Time("7:00"));
    const qint64 before = add(Pair().Type("Once").Date("1402/04/27").Time("17:00")); // seen while it ran
    const qint64 tomorrow = add(Pair().Type("Once").Date("1402/05/18").Time("09:00"));
    const qint64 evening = add(Pair().Time("20:00").Complete("1402/04/27"));

    // The start, on Tuesday 1402/05/17 at 10:30: the first tick.
    clock.set(tuesday(10, 30));
    // Missed reminders pop up once each and say when they were due. The one-time row gives its own
    // date. The daily row gives this morning's 08:00. The weekly row gives the past Sunday, the
    // monthly row day 10 of this month, and the evening row yesterday's 20:00.
    tick();
    QMap<QString, QString> said;
    for (plat::forms::Form* f : popups()) {
        auto* p = static_cast<frm_Reminder_On*>(f);
        EXPECT_TRUE(p->isVisible());
        EXPECT_TRUE(p->LDue->isVisible());
        said.insert(p->reminderId(), p->LDue->text());
    }
    const auto when = [](const char* date, const char* time) {
        return W::DueWhen.arg(plat::isolatedLeftToRight(date), plat::isolatedLeftToRight(time));
    };
    EXPECT_EQ(said, (QMap<QString, QString>{{QString::number(once), when("1402/05/01", "12:00")},
                                            {QString::number(daily), when("1402/05/17", "08:00")},
                                            {QString::number(weekly), when("1402/05/15", "09:00")},
                                            {QString::number(monthly), when("1402/05/10", "07:00")},
                                            {QString::number(evening), when("1402/05/16", "20:00")}}))
        << "each once, the recurring ones for their last occurrence";
    // Firing the missed ones records the occurrence shown, not today, for weekly, monthly and
    // evening. The one-time row turns OFF.
    EXPECT_EQ(state(once)["State"], "OFF");
    EXPECT_EQ(state(daily)["R_Complete"], "1402/05/17");
    EXPECT_EQ(state(weekly)["R_Complete"], "1402/05/15");
    EXPECT_EQ(definition(monthly)["R_Complete"], "1402/05/10");
    // The row due before the last look and the row due tomorrow are left alone.
    EXPECT_EQ(state(before)["State"], "ON");
    EXPECT_EQ(state(evening)["R_Complete"], "1402/05/16");
    for (plat::forms::Form* f : popups())
        static_cast<frm_Reminder_On*>(f)->cmd_Exit_Click();
    settle();

    // Then each goes on as it would have.
    clock.advanceSecs(10);
    tick();
    EXPECT_TRUE(popups().isEmpty());
    // At 20:00 the evening reminder fires on time. Its due label stays hidden.
    clock.set(tuesday(20, 0));
    tick();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(lastPopup()->reminderId(), QString::number(evening));
    EXPECT_FALSE(lastPopup()->LDue->isVisible()) << "on time";
    lastPopup()->cmd_Exit_Click();
    settle();
    // Weeks later at 09:00:05, the daily 08:00 and the one-time row dated the next day have both
    // been missed, so both pop up.
    clock.set(QDateTime(QDate(2023, 8, 9), QTime(9, 0, 5))); // the daily one's 08:00 slept through
    tick();
    QSet<QString> next;
    for (plat::forms::Form* f : popups())
        next << static_cast<frm_Reminder_On*>(f)->reminderId();
    EXPECT_EQ(next, (QSet<QString>{QString::number(daily), QString::number(tomorrow)}));
}

TEST_F(Engine, AfterAJumpOfTheClockTheMissedRemindersPopUpOnce)
{
    const qint64 noon = add(Pair().Time("12:00"));
    const qint64 later = add(Pair().Time("14:30"));
    // At 10:30 neither 12:00 nor 14:30 is due.
    tick(); // 10:30
    EXPECT_TRUE(popups().isEmpty());
    // The clock jumps to 14:00, so 12:00 was missed and pops up with its due time. The 14:30 row
    // is still ahead and stays unfired, and a further tick adds nothing.
    clock.set(tuesday(14, 0)); // the PC slept
    tick();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(lastPopup()->reminderId(), QString::number(noon));
    EXPECT_EQ(lastPopup()->LDue->text(), texts::DueWhen.arg(plat::isolatedLeftToRight("1402/05/17"),
                                                            plat::isolatedLeftToRight("12:00")));
    clock.advanceSecs(10);
    tick();
    EXPECT_EQ(popups().size(), 1) << "once";
    EXPECT_EQ(state(later)["R_Complete"], "0");
}
