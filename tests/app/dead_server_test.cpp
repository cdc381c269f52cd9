// The server file on a share that stops answering (every call of the engine
// on the file waits until it answers again): the start, the main window's
// timers, a command of the user's, and the way back when it answers again.
// Nothing of the window's thread ever meets the silent share.
#include "main_window.h"

#include "app/common/guard.h"
#include "app/contacts/contact_index.h"
#include "app/contacts_file.h"
#include "app/frm_About.h"
#include "app/frm_Azan.h"
#include "app/frm_Splash.h"
#include "app/main_texts.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/single_instance.h"
#include "app/start.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/search/index_merging.h"
#include "platform/dialogs/texts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "support/dead_share.h"
#include "support/temp_dir.h"
#include "support/ui.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

using namespace maintest;
using namespace plat;

namespace {

// The longest the event loop stood still while it lives, and whether the
// wait cursor showed meanwhile.
class Stillness {
public:
    Stillness()
    {
        QObject::connect(&probe_, &QTimer::timeout, [this] {
            longest_ = qMax(longest_, since_.restart());
            const QCursor* c = QGuiApplication::overrideCursor();
            waitCursor_ = waitCursor_ || (c && c->shape() == Qt::WaitCursor);
        });
        since_.start();
        probe_.start(10);
    }
    qint64 longest() const { return qMax(longest_, since_.elapsed()); }
    bool sawWaitCursor() const { return waitCursor_; }

private:
    QTimer probe_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    bool waitCursor_ = false;
};

// A copy of this PC's contacts file on a share of its own.
class DeadServer : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        folder.phone()->backupTo(server);
        contactsFile::setNoAnswerLimitForTests(1000);
    }
    void TearDown() override
    {
        share.answerAgain();
        data::IndexMerging::stop();
        contactsFile::setNoAnswerLimitForTests(0);
        programInstance().release();
        MainWindowTest::TearDown();
    }
    QString serverText() const { return data::connectionText(server, ServerDbPassword()); }
    // Another PC writes to the server file.
    void onTheServer(const QString& sql, const QVariantList& params = {})
    {
        testsupport::programConnection(serverText())->execute(sql, params);
    }

    testsupport::TempDir away;
    testsupport::DeadShare share{away.path()};
    const QString server = away.file("rurar-phone.mdb");
};

} // namespace

// The server does not answer at the start: the count waits at 80, the splash
// paints and says that it waits for the server; at the limit it says that the
// server does not answer and goes on with the local file. When the server
// answers later, the main window says once that a new start would use it.
TEST_F(DeadServer, TheSplashPaintsWhileItWaitsAndGoesOnWithTheLocalFile)
{
    setSetting("R_Network", true);
    setSetting("Server_Path", server);
    share.stopAnswering();
    Main();
    QPointer<frm_Splash> s = forms::find<frm_Splash>();
    ASSERT_TRUE(s);
    for (int i = 0; i < 100 && !s->waitingForServer(); ++i)
        s->Timer->isEnabled() ? s->Timer->fire() : s->Timer1->fire();
    ASSERT_TRUE(s->waitingForServer());
    EXPECT_EQ(s->PB->value(), 80);
    EXPECT_EQ(s->Label1->text(), frm_Splash::kWaitingForServer);

    script.answerBox(1);
    QElapsedTimer waited;
    waited.start();
    {
        const Stillness stillness;
        ASSERT_TRUE(testsupport::waitUntil([&] { return !s->waitingForServer(); }));
        EXPECT_LT(stillness.longest(), 300) << "the splash stood still";
    }
    EXPECT_GE(waited.elapsed(), 900);
    EXPECT_LT(waited.elapsed(), 3000);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().last().prompt, frm_Splash::kServerNoAnswer);
    EXPECT_EQ(modMain.Con_Phone, modMain.Con_Local_Phone);
    EXPECT_EQ(s->Label1->text(), QStringLiteral("...لطفا چند لحظه صبر کنيد"));
    while (s && !s->isUnloaded() && s->Timer1->isEnabled())
        s->Timer1->fire();
    frm_Main* w = forms::find<frm_Main>();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(ended, 0);

    // The server answers again: the open left behind ends on its own thread,
    // and the main window says once that the next start uses the server.
    share.answerAgain();
    script.answerBox(1);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        w->TOgat->fire();
        return script.shown().size() == 2;
    }));
    EXPECT_EQ(script.shown().last().prompt, mainTexts::ServerAnswersNow);
    for (int i = 0; i < 3; ++i)
        w->TOgat->fire();
    testsupport::settle();
    EXPECT_EQ(script.shown().size(), 2) << "told once";
    EXPECT_EQ(share.windowThreadCalls(), 0);
}

// Logged in on the server file, the share stops answering. The timers go on
// and the window answers: a reminder fires, the prayer time is announced, the
// poll's ticks and a new day's look never hold the window, the automatic lock
// locks, and a click on the about button shows its window at once. When the
// share answers again, the message written meanwhile pops up, the new day's
// occasion shows and the picker lists every user again.
TEST_F(DeadServer, TheTimersGoOnAndTheWindowAnswersWhileTheServerIsSilent)
{
    modMain.Con_Phone = serverText();
    modMain.Phone_Path = server;
    setSetting("Auto_Lock", true);
    setSetting("Time_Lock", 1);
    onTheServer("DELETE FROM tbl_Shamsi");
    onTheServer("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('03/16', 'tomorrow')");
    onTheServer("INSERT INTO tbl_User (U_Name, Password) VALUES ('دوم', '')");
    frm_Main* w = open();
    loginFirstUser(w);
    ASSERT_EQ(w->STab->currentPage(), 2);
    forms::XPProgressBar bar;
    contacts::buildSearchIndexShowing(modMain.Con_Phone, &bar); // as the start does
    ASSERT_NE(data::IndexMerging::current(), nullptr);
    // A reminder of this PC, due at ten past ten.
    folder.phone()->execute("INSERT INTO tbl_Reminder (Subject, Subject_V, Matn, R_Type, View_Type, R_Time, R_Hour, "
                            "R_Min, Count, State, R_Complete, R_Pause, U_Creator) VALUES ('x', ' x', 'y', 'EDay', "
                            "'EDay', '10:10', '10', '10', '0', 'ON', '0', '10', 'x')");
    folder.setting()->execute("INSERT INTO tbl_Reminder (ID, State, R_Complete) VALUES "
                              "((SELECT max(ID) FROM tbl_Reminder), 'ON', '0')");
    const QTime zohr = QTime::fromString(w->Announcer->times()[2], "HH:mm:ss");
    ASSERT_TRUE(zohr.isValid());

    onTheServer("INSERT INTO tbl_Message_Receive (ID1, M_State, Matn) VALUES (?, 0, 'meanwhile')", {modMain.User_ID});
    share.stopAnswering();
    QTest::qWait(300); // what the last look told counts no more
    {
        const Stillness stillness;
        w->Poll->TMessage->setInterval(100);
        w->Poll->TMessage->setEnabled(true);
        QTest::qWait(400);
        EXPECT_TRUE(forms::instances("frm_Msg_View").isEmpty());

        clock.set(QDateTime(clock.now().date(), QTime(10, 10, 5)));
        w->TReminder->fire();
        EXPECT_EQ(forms::instances("frm_Reminder_On").size(), 1) << "the reminder fired";
        QTest::qWait(20);

        clock.set(QDateTime(clock.now().date(), zohr.addSecs(-1)));
        w->TOgat->fire();
        clock.advanceMs(1200);
        w->TOgat->fire();
        EXPECT_TRUE(forms::find<frm_Azan>()) << "the prayer time is announced";
        QTest::qWait(20);

        clock.set(QDateTime(QDate(2024, 6, 5), QTime(0, 0, 5)));
        w->TOgat->fire();
        EXPECT_EQ(w->TShamsi->text(), "03/16") << "the new day moves at once";
        EXPECT_FALSE(w->PMonasebat->isVisibleTo(w->STab->page(2))) << "its occasion has not come";
        QTest::qWait(20);

        for (int i = 0; i < 60; ++i)
            w->Lock->TLock->fire();
        EXPECT_EQ(w->STab->currentPage(), 0) << "locked";
        EXPECT_FALSE(w->cmd_Add->isEnabled());
        QTest::qWait(20);

        QElapsedTimer click;
        click.start();
        QTest::mouseClick(w->cmd_About, Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([] { return forms::find<frm_About>() && forms::find<frm_About>()->isVisible(); }));
        EXPECT_LT(click.elapsed(), 300);
        QTest::mouseClick(forms::find<frm_About>()->frame.cmd_Exit, Qt::LeftButton);
        QTest::qWait(300);
        EXPECT_LT(stillness.longest(), 300) << "the window stood still";
    }
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(w->DCombo->count(), 1) << "the picker keeps the user it holds";

    share.answerAgain();
    EXPECT_TRUE(testsupport::waitUntil([w] {
        w->TOgat->fire();
        return w->PMonasebat->isVisibleTo(w->STab->page(2)) && w->DCombo->count() == 2;
    }));
    EXPECT_EQ(w->LMonasebat->text(), "tomorrow");
    loginFirstUser(w);
    w->Poll->TMessage->setInterval(100);
    EXPECT_TRUE(testsupport::waitUntil([] { return forms::instances("frm_Msg_View").size() == 1; }));
    EXPECT_EQ(share.windowThreadCalls(), 0);
}

// A command of the user's against the silent server (the quick search) shows
// the wait cursor while the window paints and runs its timers, and at the
// limit says that the server does not answer; the next one says so at once.
// When the server answers again, the command works.
TEST_F(DeadServer, ACommandWaitsWithTheWaitCursorAndSaysTheServerDoesNotAnswer)
{
    modMain.Con_Phone = serverText();
    modMain.Phone_Path = server;
    onTheServer("INSERT INTO tbl_Contacts (Full_Name, QFull_Name) VALUES ('Sam', 'Sam')");
    frm_Main* w = open();
    loginFirstUser(w);
    share.stopAnswering();
    QTest::qWait(300);

    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(w->TFind, &in);
    script.answerBox(1);
    QElapsedTimer command;
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    {
        const Stillness stillness;
        command.start();
        w->TFind->setText("Sa");
        EXPECT_GE(command.elapsed(), 900);
        EXPECT_LT(command.elapsed(), 3000);
        EXPECT_TRUE(stillness.sawWaitCursor());
        EXPECT_LT(stillness.longest(), 300) << "the window painted while the command waited";
    }
    EXPECT_GT(ticks, 20) << "the timers ran";
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().last().prompt, common::ServerNoAnswer);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    script.answerBox(1);
    command.restart();
    w->TFind->setText("Sam");
    EXPECT_LT(command.elapsed(), 300) << "silent past the limit: told at once";
    EXPECT_EQ(script.shown().size(), 2);

    share.answerAgain();
    ASSERT_TRUE(testsupport::waitUntil([&] { return share.waitingCalls() == 0; }));
    w->TFind->setText("S");
    EXPECT_EQ(script.shown().size(), 2);
    ASSERT_TRUE(w->Contact->recordset()->isOpen());
    EXPECT_EQ(w->Contact->recordset()->recordCount(), 1);
    EXPECT_EQ(share.windowThreadCalls(), 0);
}
