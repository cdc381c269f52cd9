// The main window's commands: the toolbar, the fax-service test, the quick
// search, the grids' double-clicks, the message poll, minimise and restore,
// and the close picture.
#include "main_window.h"
#include "fake_tray.h"

#include "app/contacts/contact_index.h"
#include "app/contacts/frm_Details.h"
#include "app/frm_About.h"
#include "app/main_texts.h"
#include "app/week_strip.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/common/guard.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/search/index_merging.h"
#include "platform/dialogs/texts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "support/ui.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace maintest;
using namespace plat;

namespace {

class MainCommands : public MainWindowTest {
protected:
    frm_Main* openLoggedIn()
    {
        frm_Main* w = open();
        loginFirstUser(w);
        EXPECT_EQ(w->STab->currentPage(), 2);
        return w;
    }

    static bool shown(const char* name)
    {
        forms::Form* f = forms::findByName(name);
        return f && f->isVisible();
    }

    void addContact(const QString& full, const QString& company)
    {
        folder.phone()->execute("INSERT INTO tbl_Contacts (Full_Name, QFull_Name, Company) VALUES (?, ?, ?)",
                                {full.isNull() ? QVariant() : QVariant(full), full, company.isNull() ? QVariant() : QVariant(company)});
    }

    // The search box as the user uses it: focus, type, leave.
    static void focusFind(frm_Main* w)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(w->TFind, &in);
    }
    static void leaveFind(frm_Main* w)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(w->TFind, &out);
    }
    // Another PC takes the shared file and lets it go after `ms` (then sets
    // `released`, when given).
    static std::thread otherPcHolds(int ms, std::atomic<bool>* released = nullptr)
    {
        std::promise<void> locked;
        auto taken = locked.get_future();
        std::thread t([ms, released, locked = std::move(locked)]() mutable {
            auto db = data::Database::openSeparate(modMain.Con_Phone);
            db->execute("BEGIN EXCLUSIVE");
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            db->execute("ROLLBACK");
            if (released)
                *released = true;
        });
        taken.wait();
        return t;
    }

    static QStringList found(frm_Main* w)
    {
        QStringList names;
        data::Recordset* rs = w->Contact->recordset();
        for (int i = 0; i < rs->recordCount(); ++i) {
            const QVariant full = rs->valueAt(i, rs->fieldIndex("Full_Name"));
            names << (full.isValid() ? full.toString() : rs->valueAt(i, rs->fieldIndex("Company")).toString());
        }
        names.sort();
        return names;
    }
};

} // namespace

TEST_F(MainCommands, ToolbarOpensEachWindow)
{
    frm_Main* w = openLoggedIn();
    struct Case {
        forms::XPButton* button;
        const char* window;
    };
    const Case cases[] = {{w->cmd_Add, "frm_Add"},           {w->cmd_Contact, "frm_Contacts"},
                          {w->cmd_Export, "frm_Export"},     {w->cmd_Setting, "frm_Setting"},
                          {w->cmd_Reminder, "frm_Add_Reminder"}, {w->cmd_Message, "frm_Message"},
                          {w->cmd_Tools, "frm_Tools"},       {w->cmd_Need, "frm_Need"},
                          {w->cmd_About, "frm_About"}};
    for (const Case& c : cases) {
        modMain.Idle_Count = 9;
        c.button->click();
        EXPECT_TRUE(shown(c.window)) << c.window;
        EXPECT_EQ(modMain.Idle_Count, 0) << c.window;
        // Shown again, not a second one.
        QPointer<forms::Form> first = forms::findByName(c.window);
        c.button->click();
        EXPECT_TRUE(first && forms::findByName(c.window) == first) << c.window;
        if (c.button == w->cmd_Contact) {
            // Beside the main window.
            EXPECT_NEAR(first->geometryTw().x(), w->geometryTw().x() - 10300, 15);
        }
    }
    EXPECT_TRUE(script.shown().isEmpty()) << "every window opened";
}

TEST_F(MainCommands, FaxButtonAsksTheFaxServiceAtEveryClick)
{
    frm_Main* w = openLoggedIn();

    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Fax->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, mainTexts::NoFaxService);
    EXPECT_EQ(script.shown()[0].title, dialogs::texts::ErrorTitleBlanksBefore);
    EXPECT_EQ(script.shown()[0].buttons, QStringList{dialogs::texts::OkCaption});
    EXPECT_FALSE(forms::findByName("frm_Fax"));
    EXPECT_TRUE(w->isEnabled());

    fax.fails = true;
    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Fax->click();
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_FALSE(forms::findByName("frm_Fax"));

    fax.fails = false;
    fax.installed = true;
    w->cmd_Fax->click();
    EXPECT_TRUE(shown("frm_Fax"));
    EXPECT_EQ(fax.asked, 3);
    EXPECT_EQ(script.shown().size(), 2);
}

TEST_F(MainCommands, QuickSearchFindsFoldedTextAndReturnsToTheReminders)
{
    addContact(QStringLiteral("علي رضايي"), QString());            // stored with Arabic yeh
    addContact(QStringLiteral("Karim O'Neil"), QString());
    addContact(QString(), QStringLiteral("شرکت كاوه"));              // Arabic kaf
    addContact(QStringLiteral("Sara"), QStringLiteral("100% Tea"));
    addContact(QStringLiteral("Reza 1400"), QString());
    frm_Main* w = openLoggedIn();
    ASSERT_TRUE(w->TFind->isEnabled());

    focusFind(w);
    EXPECT_TRUE(w->TFind->text().isEmpty());
    EXPECT_FALSE(w->TFind->font().italic());

    const std::pair<QString, QStringList> cases[] = {
        {QStringLiteral("علی"), {QStringLiteral("علي رضايي")}},         // typed with Persian yeh
        {QStringLiteral("کاوه"), {QStringLiteral("شرکت كاوه")}},         // typed with keheh
        {QStringLiteral("  O'Neil "), {"Karim O'Neil"}},                  // trimmed, the quote a plain character
        {QStringLiteral("۱۴۰۰"), {"Reza 1400"}},                          // Persian digits
        {QStringLiteral("100%"), {"Sara"}},
        {QStringLiteral("S_ra"), {"Sara"}},                                // _ is a wildcard
        {QStringLiteral("' OR 1=1 --"), {}},                               // cannot change the statement
        {QString(30000, QChar(0x4E00)), {}},                               // longer than the engine takes
        {QStringLiteral("   "), {"Karim O'Neil", "Reza 1400", "Sara", QStringLiteral("شرکت كاوه"), QStringLiteral("علي رضايي")}},
    };
    for (const auto& [text, expected] : cases) {
        w->TFind->setText(text);
        EXPECT_EQ(w->STab->currentPage(), 1) << text.toStdString();
        QStringList e = expected;
        e.sort();
        EXPECT_EQ(found(w), e) << text.toStdString();
    }
    EXPECT_TRUE(w->Contact->recordSource().startsWith("SELECT * FROM tbl_Contacts WHERE "));
    EXPECT_FALSE(w->Contact->recordSource().contains("OR 1=1")) << "the text goes in as a parameter";
    EXPECT_TRUE(script.shown().isEmpty());

    w->TFind->clear();
    EXPECT_EQ(w->STab->currentPage(), 2);
    leaveFind(w);
    EXPECT_EQ(w->TFind->text(), mainTexts::FindPlaceholder);
    EXPECT_TRUE(w->TFind->font().italic());
    EXPECT_EQ(w->STab->currentPage(), 2);

    // A lock with a search text ends on the password page with the placeholder.
    focusFind(w);
    w->TFind->setText("Sara");
    w->lockProgram();
    EXPECT_EQ(w->STab->currentPage(), 0);
    EXPECT_EQ(w->TFind->text(), mainTexts::FindPlaceholder);
    EXPECT_FALSE(w->TFind->isEnabled());
}

TEST_F(MainCommands, ReminderGridDoubleClickOpensTheEditorByRight)
{
    int opened = 0;
    QString seen;
    // The editor, shown modally: what it holds, then closed.
    const auto whenOpen = [&] {
        testsupport::soon([&] {
            auto* e = forms::find<frm_Edit_Reminder>();
            ASSERT_TRUE(e && e->isShownModal());
            ++opened;
            seen = e->reminderId;
            e->unload();
        });
    };
    frm_Main* w = openLoggedIn();

    w->R_DataGrid->DblClick();
    EXPECT_FALSE(forms::find<frm_Edit_Reminder>()) << "no reminder: nothing happens";

    folder.phone()->execute("INSERT INTO tbl_Reminder (Subject_V, State, R_Date) VALUES (' b', 'ON', '1403/05/01'), "
                            "(' a', 'ON', '1403/04/01')");
    w->refreshReminders();
    w->Reminder->recordset()->moveLast();
    const QString id = w->Reminder->recordset()->value("ID").toString();
    modMain.Idle_Count = 4;
    whenOpen();
    w->R_DataGrid->DblClick();
    testsupport::settle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, id);
    EXPECT_EQ(modMain.Idle_Count, 0);

    // The right withdrawn meanwhile counts at once.
    folder.phone()->execute("UPDATE tbl_User SET R_Edit = 0");
    w->R_DataGrid->DblClick();
    testsupport::settle();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(forms::find<frm_Edit_Reminder>());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(MainCommands, SearchGridDoubleClickOpensTheContactCard)
{
    addContact("Sara", QString());
    addContact("Sam", QString());
    frm_Main* w = openLoggedIn();
    focusFind(w);
    w->TFind->setText("Sa");
    ASSERT_EQ(w->Contact->recordset()->recordCount(), 2);
    w->Contact->recordset()->moveLast();
    const QString id = w->Contact->recordset()->value("ID").toString();
    w->S_DataGrid->DblClick();
    EXPECT_TRUE(shown("frm_Details"));
    auto* card = dynamic_cast<frm_Details*>(forms::findByName("frm_Details"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->contactId, id);

    card->unload();
    folder.phone()->execute("UPDATE tbl_User SET P_Detail = 0");
    w->S_DataGrid->DblClick();
    EXPECT_FALSE(forms::findByName("frm_Details"));

    w->TFind->setText("nobody");
    folder.phone()->execute("UPDATE tbl_User SET P_Detail = 1");
    w->S_DataGrid->DblClick();
    EXPECT_FALSE(forms::findByName("frm_Details")) << "an empty list opens nothing";
}

TEST_F(MainCommands, MessagePollOpensOnePopupPerUnreadMessageOnce)
{
    const auto popped = [] {
        QStringList ids;
        for (forms::Form* p : forms::instances("frm_Msg_View"))
            ids << QString::number(static_cast<frm_Msg_View*>(p)->messageId());
        return ids;
    };
    frm_Main* w = openLoggedIn();
    const QString me = modMain.User_ID;
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, M_State, Matn) VALUES (?, 0, 'a'), (?, 0, 'b'), "
                            "(?, 1, 'read'), (?, 0, 'someone else'), (?, 0, 'c')",
                            {me, me, me, me.toInt() + 100, me});
    modMain.Idle_Count = 3;
    w->Poll->TMessage->fire();
    EXPECT_EQ(popped(), (QStringList{"1", "2", "5"}));
    w->Poll->TMessage->fire();
    EXPECT_EQ(popped().size(), 3) << "each unread message pops up once";
    EXPECT_EQ(modMain.Idle_Count, 3);

    w->lockProgram();
    EXPECT_TRUE(forms::instances("frm_Msg_View").isEmpty());
    EXPECT_FALSE(w->Poll->TMessage->isEnabled());
}

TEST_F(MainCommands, AMessageWhosePopupCannotMarkItIsAnnouncedOnce)
{
    // A pop-up that leaves its message unread.
    registerStub("frm_Msg_View");
    frm_Main* w = openLoggedIn();
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, M_State) VALUES (?, 0)", {modMain.User_ID});
    w->Poll->TMessage->fire();
    EXPECT_EQ(forms::instances("frm_Msg_View").size(), 1);
    w->Poll->TMessage->fire();
    w->Poll->TMessage->fire();
    EXPECT_EQ(forms::instances("frm_Msg_View").size(), 1);
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, M_State) VALUES (?, 0)", {modMain.User_ID});
    w->Poll->TMessage->fire();
    EXPECT_EQ(forms::instances("frm_Msg_View").size(), 2) << "a new message still comes";
}

// Another PC holds the shared file for a while: a poll's tick waits only a
// moment for its look and says nothing; the message comes when the other PC
// has let the file go. A command of the user waits for the file, with the
// wait cursor until it has ended.
TEST_F(MainCommands, APollThatMeetsABusyFileSkipsQuietlyWhileCommandsKeepTheLongWait)
{
    registerStub("frm_Msg_View");
    frm_Main* w = openLoggedIn();
    folder.phone()->execute("INSERT INTO tbl_Message_Receive (ID1, M_State) VALUES (?, 0)", {modMain.User_ID});
    addContact("Sam", QString());
    static QStringList said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            said << m;
    });
    std::thread otherPc = otherPcHolds(1500);
    QElapsedTimer tick;
    tick.start();
    w->Poll->TMessage->fire();
    EXPECT_LT(tick.elapsed(), 300) << "the tick did not wait for the other PC";
    EXPECT_TRUE(forms::instances("frm_Msg_View").isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    otherPc.join();
    EXPECT_EQ(folder.phone()->busyTimeout(), 15000) << "the long wait stays for the user's commands";
    w->Poll->TMessage->fire();
    EXPECT_TRUE(testsupport::waitUntil([] { return forms::instances("frm_Msg_View").size() == 1; }))
        << "the message comes once the file is free";
    qInstallMessageHandler(previous);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();

    otherPc = otherPcHolds(400);
    focusFind(w);
    w->TFind->setText("Sa");
    otherPc.join();
    EXPECT_EQ(found(w), QStringList{"Sam"});
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    testsupport::settle();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The window's timers look at the shared file without waiting for another
// PC: while it holds the file for seconds, the idle merging of the search
// index has work (the writes just made), the message poll ticks and the
// automatic lock falls due, and the window answers all the while. The lock
// comes at its time; the picker lists every user once the file is free.
TEST_F(MainCommands, TheWindowAnswersWhileAnotherPcHoldsTheFile)
{
    setSetting("Auto_Lock", true);
    setSetting("Time_Lock", 1);
    frm_Main* w = openLoggedIn();
    ASSERT_TRUE(w->Lock->TLock->isEnabled());
    forms::XPProgressBar bar;
    contacts::buildSearchIndexShowing(modMain.Con_Phone, &bar); // as the start does
    const auto stopMerging = qScopeGuard([] { data::IndexMerging::stop(); });
    ASSERT_NE(data::IndexMerging::current(), nullptr);
    for (int i = 0; i < 20; ++i)
        addContact(QStringLiteral("Sam %1").arg(i), QString());
    w->Poll->TMessage->setInterval(300);
    w->Poll->TMessage->setEnabled(true);

    addUser("دوم", "2", {});
    for (int i = 0; i < 59; ++i) // a second before the lock
        w->Lock->TLock->fire();
    std::atomic<bool> released = false;
    std::thread otherPc = otherPcHolds(3000, &released);
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceLast.restart());
    });
    sinceLast.start();
    probe.start();
    // The lock is due a second from now, the file free in three.
    EXPECT_TRUE(testsupport::waitUntil([w] { return w->STab->currentPage() == 0; }, 10000));
    EXPECT_FALSE(released) << "locked while the other PC holds the file";
    EXPECT_EQ(w->DCombo->count(), 1) << "the picker keeps the user it holds";
    EXPECT_TRUE(testsupport::waitUntil([&] { return released.load(); }, 10000));
    EXPECT_TRUE(testsupport::waitUntil([w] { return w->DCombo->count() == 2; })) << "every user, once the file is free";
    probe.stop();
    otherPc.join();
    EXPECT_LT(longest, 300) << "the window stood still for " << longest << " ms";
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(MainCommands, MinimiseWithoutANotificationAreaAndComeBack)
{
    frm_Main* w = openLoggedIn();
    ASSERT_FALSE(w->TrayIcon->shown());
    w->cmd_Contact->click();
    QPointer<forms::Form> contacts = forms::findByName("frm_Contacts");
    ASSERT_TRUE(contacts && contacts->isVisible());

    modMain.Idle_Count = 7;
    QTest::mouseClick(w->cmd_Min, Qt::LeftButton);
    EXPECT_EQ(modMain.Idle_Count, 0);
    EXPECT_TRUE(w->isMinimized()) << "minimised normally, so it can be brought back";
    EXPECT_FALSE(contacts->isVisible());

    w->Tray_LeftMouseUp();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(contacts->isVisible());

    // After a lock the contact list does not come back.
    w->lockProgram();
    QTest::mouseClick(w->cmd_Min, Qt::LeftButton);
    w->Tray_LeftMouseUp();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->STab->currentPage(), 0);
    EXPECT_FALSE(forms::findByName("frm_Contacts"));
}

// Coming back runs the activation: a day that began while the window was
// away shows at once.
TEST_F(MainCommands, ComingBackFromTheTaskBarOrTheTrayRunsTheActivation)
{
    frm_Main* w = openLoggedIn();
    // The task bar's button restores the window; the tray icon's click brings it back.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"task bar", [w] { w->setWindowState(w->windowState() & ~Qt::WindowMinimized); }},
        {"tray icon", [w] { w->Tray_LeftMouseUp(); }},
    };
    for (const auto& [road, comeBack] : roads) {
        QTest::mouseClick(w->cmd_Min, Qt::LeftButton);
        ASSERT_TRUE(w->isMinimized());
        const QDate next = clock.now().date().addDays(1);
        clock.set(QDateTime(next, QTime(0, 0, 5)));
        comeBack();
        EXPECT_FALSE(w->isMinimized()) << road;
        EXPECT_EQ(w->TShamsi->text(), TodayTextsOf(next).TShamsi) << road;
    }
}

// Another PC holds the file (for twenty seconds, as a long save or a copy of
// it may): closing the about box with its picture makes the main window
// active again, which is no command of the user's. The activation reads
// nothing from the file: the window never stands still beyond a moment, says
// nothing and keeps the toolbar it showed, also once the file is free; a
// change of the rights is read when it is told.
TEST_F(MainCommands, AnActivationWhileAnotherPcHoldsTheFileReadsNothing)
{
    frm_Main* w = openLoggedIn();
    const int me = modMain.User_ID.toInt();
    ASSERT_TRUE(w->cmd_Add->isEnabled());
    const auto closeAbout = [w] {
        QTest::mouseClick(w->cmd_About, Qt::LeftButton);
        QPointer<frm_About> about = forms::find<frm_About>();
        EXPECT_TRUE(about && about->isVisible());
        if (about)
            QTest::mouseClick(about->frame.cmd_Exit, Qt::LeftButton);
    };

    setRights(me, {"P_Detail"}); // withdrawn just before, by the other PC
    std::promise<void> letGo;
    std::promise<void> taken;
    std::thread otherPc([&, done = letGo.get_future()] {
        auto db = data::Database::openSeparate(modMain.Con_Phone);
        db->execute("BEGIN EXCLUSIVE");
        taken.set_value();
        done.wait_for(std::chrono::seconds(20));
        db->execute("ROLLBACK");
    });
    taken.get_future().wait();
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    int probes = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = qMax(longest, sinceLast.restart());
        ++probes;
    });
    sinceLast.start();
    probe.start();
    closeAbout();
    EXPECT_TRUE(testsupport::waitUntil([w] { return forms::activeForm() == w; })) << "the main window was activated";
    // The activation has run: the probe's next ticks measure how long it held the window.
    const int afterActivation = probes;
    EXPECT_TRUE(testsupport::waitUntil([&] { return probes >= afterActivation + 2; }));
    probe.stop();
    EXPECT_LT(longest, 300) << "the window stood still for " << longest << " ms";
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(w->cmd_Add->isEnabled()) << "the toolbar as it was";
    letGo.set_value();
    otherPc.join();

    closeAbout();
    testsupport::settle();
    EXPECT_TRUE(w->cmd_Add->isEnabled()) << "a return reads nothing";
    notify(common::Change::Rights);
    EXPECT_FALSE(w->cmd_Add->isEnabled()) << "the withdrawn right, read when told";
    EXPECT_TRUE(w->cmd_Contact->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(MainCommands, TheNotificationAreaIsLookedForAgainWhenTheIconIsNeeded)
{
    static FakeTray tray; // outlives the window, which holds it to the end
    tray = FakeTray();
    tray.area = false;
    frm_Main* w = openLoggedIn();
    w->TrayIcon->Tray = com::ComPtr<rerizez::_Tray>::share(&tray);

    // No panel yet: the minimise picture minimises to the task bar.
    QTest::mouseClick(w->cmd_Min, Qt::LeftButton);
    EXPECT_TRUE(w->isMinimized());
    EXPECT_FALSE(w->TrayIcon->shown());
    w->setWindowState(Qt::WindowNoState);

    // The panel has started since: the icon goes there and the window hides behind it.
    tray.area = true;
    QTest::mouseClick(w->cmd_Min, Qt::LeftButton);
    EXPECT_TRUE(w->TrayIcon->shown());
    EXPECT_TRUE(tray.added);
    EXPECT_TRUE(tray.calls.contains("PopupBalloon"));
    EXPECT_FALSE(w->isVisible());
    w->TOgat->fire();
    EXPECT_FALSE(w->isVisible()) << "the icon is still there";

    // The panel goes away: the window comes back on the task bar.
    tray.area = false;
    w->TOgat->fire();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isMinimized());
    EXPECT_FALSE(w->TrayIcon->shown());
    w->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isMinimized());
}

TEST_F(MainCommands, ClosePictureEndsTheProgramAtOnce)
{
    frm_Main* w = openLoggedIn();
    w->cmd_Add->click();
    ASSERT_TRUE(shown("frm_Add"));
    modMain.Idle_Count = 11;
    QTest::mouseClick(w->frame.cmd_Exit, Qt::LeftButton);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endStatus, 0) << "the user's own end is no failure";
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(modMain.Idle_Count, 11);
    EXPECT_TRUE(shown("frm_Add")) << "no window is asked or unloaded";
}
