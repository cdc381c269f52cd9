// The main window's jobs, each on its own: the lock's idle count, the prayer
// announcer, the message poll and the tray icon.
#include "main_window.h"

#include "app/frm_Azan.h"
#include "app/main_texts.h"
#include "app/messaging/frm_Msg_View.h"
#include "fake_tray.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"

#include <QSignalSpy>

using namespace maintest;
using namespace plat;

namespace {

// Runs each job of the main window on its own, with no window open; the folder, clock and settings
// come from MainWindowTest.
class MainJobs : public MainWindowTest {
protected:
    // Parent of every job under test, so each job goes when the fixture does.
    QObject owner;
};

TEST_F(MainJobs, TheLockTellsWhenTheIdleTimeHasPassed)
{
    ProgramLock lock(&owner);
    QSignalSpy due(&lock, &ProgramLock::due);
    setSetting("Auto_Lock", true);
    setSetting("Time_Lock", 2);
    // The job reads the settings row only here, so the settings written just before count only
    // through this call.
    lock.configure(common::SettingRow::read());
    ASSERT_TRUE(lock.TLock->isEnabled());
    // Two minutes of Time_Lock give 2 × 60 = 120 seconds.
    EXPECT_EQ(lock.lockSeconds(), 120);

    modMain.Idle_Count = 0;
    // From an idle count of 0, 119 ticks leave the lock one tick short; the 120th raises due once.
    for (int i = 0; i < 119; ++i)
        lock.TLock->fire();
    EXPECT_EQ(due.count(), 0);
    lock.TLock->fire();
    EXPECT_EQ(due.count(), 1);
    // Once due, the timer is off, so no second signal follows; the idle count is left at 0.
    EXPECT_FALSE(lock.TLock->isEnabled());
    EXPECT_EQ(modMain.Idle_Count, 0);

    setSetting("Auto_Lock", false);
    lock.configure(common::SettingRow::read());
    EXPECT_FALSE(lock.TLock->isEnabled());
}

TEST_F(MainJobs, TheAnnouncerNamesThePlaceItWasHandedAtTheDueSecond)
{
    PrayerAnnouncer announcer(&owner);
    announcer.load();
    setSetting("Ogat_City", QStringLiteral("مشهد"));
    // The place is taken from the setting as stored at this call.
    announcer.setPlace(readPrayerPlace());
    EXPECT_EQ(announcer.place(), (PrayerPlace{QStringLiteral("مشهد"), {59.6, 36.3}, true}));

    // Without a day there are no times; today's at Mashhad are five.
    for (const QString& t : announcer.times())
        EXPECT_TRUE(t.isEmpty());
    announcer.setDay(clock.now().date());
    // Index 2 is the noon time, the one announced with the Zohr text.
    const QTime noon = QTime::fromString(announcer.times()[2], "HH:mm:ss");
    ASSERT_TRUE(noon.isValid());

    // One second before noon a tick announces nothing; 1.2 s later the clock has passed noon and
    // the tick opens the pop-up.
    clock.set(QDateTime(clock.now().date(), noon.addSecs(-1)));
    announcer.tick();
    EXPECT_FALSE(forms::find<frm_Azan>());
    clock.advanceMs(1200);
    announcer.tick();
    frm_Azan* popUp = forms::find<frm_Azan>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->LAzan->text(), mainTexts::AzanZohr + QStringLiteral("مشهد"));
    popUp->unload();
}

TEST_F(MainJobs, ThePollPopsEachUnreadMessageOfTheUserUpOnce)
{
    // The poll looks for the messages of modMain.User_ID; of the three rows only the first is
    // unread and his.
    modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, M_State, Matn) VALUES (?, 0, 'a'), (?, 1, 'read'), "
                            "(?, 0, 'someone else')",
                            {modMain.User_ID, modMain.User_ID, modMain.User_ID.toInt() + 100});
    MessagePoll poll(&owner);
    poll.open(modMain.Con_Phone);
    poll.start();
    EXPECT_TRUE(poll.TMessage->isEnabled());
    // A second tick finds the same unread message and adds no pop-up.
    poll.TMessage->fire();
    poll.TMessage->fire();
    EXPECT_EQ(forms::instances("frm_Msg_View").size(), 1);
    poll.stop();
    EXPECT_FALSE(poll.TMessage->isEnabled());
}

TEST_F(MainJobs, TheTrayIconGoesWhereANotificationAreaIs)
{
    // Static so it outlives the icon that shares it; reset at each run.
    static FakeTray tray; // outlives the job, which holds it to the end
    tray = FakeTray();
    tray.area = false;
    MainTray icon(&owner);
    icon.Tray = com::ComPtr<rerizez::_Tray>::share(&tray);
    // With no area the icon is not shown; the same call adds it once an area exists.
    EXPECT_FALSE(icon.lookForArea());
    EXPECT_FALSE(icon.shown());
    tray.area = true;
    EXPECT_TRUE(icon.lookForArea());
    EXPECT_TRUE(icon.shown());
    EXPECT_TRUE(tray.added);
    icon.release();
    EXPECT_TRUE(tray.calls.contains("Remove"));
    EXPECT_FALSE(icon.shown());
}

} // namespace
