// Login, the rights table of the toolbar, the lock and the automatic lock.
#include "main_window.h"

#include "app/frm_Azan.h"
#include "app/main_texts.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/dialogs/texts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"

#include <QPointer>

using namespace maintest;
using namespace plat;

namespace {

// Adds to the shared window fixture one helper that reads which toolbar controls are enabled, so a
// test can check the whole effect of the rights as a single list.
class MainLogin : public MainWindowTest {
protected:
    // The names of the toolbar controls that are enabled.
    static QStringList enabledControls(frm_Main* w)
    {
        QStringList out;
        // The names are read in this fixed order, so the result keeps that order and can be
        // compared with lists written the same way. Each name must be an existing child widget,
        // because the result of findChild is used without a check.
        for (const char* name : {"cmd_Add", "cmd_Contact", "TFind", "cmd_Export", "cmd_Fax", "cmd_Setting",
                                 "cmd_Reminder", "cmd_Message", "cmd_Tools", "cmd_Need", "cmd_About"})
            if (w->findChild<QWidget*>(name)->isEnabled())
                out << name;
        return out;
    }
};

} // namespace

// The password is checked only on Return. A wrong one shows a single error box and leaves the
// window on the password page with no user set and the typed text selected for retyping.
TEST_F(MainLogin, WrongPasswordShowsTheMessageAndKeepsTheTextSelected)
{
    frm_Main* w = open();
    // Any text that is not the first user's empty password is a wrong password here.
    QTest::keyClicks(w->txtPass, "ab");
    EXPECT_TRUE(script.shown().isEmpty()) << "other keys only type";
    EXPECT_EQ(w->txtPass->text(), "ab");

    // Queues the answer for the error box before the key that raises it.
    script.answerBox(dialogs::texts::OkCaption);
    QTest::keyClick(w->txtPass, Qt::Key_Return);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, mainTexts::WrongPassword);
    EXPECT_EQ(script.shown()[0].title, dialogs::texts::ErrorTitleBlanksBefore);
    EXPECT_EQ(script.shown()[0].buttons, QStringList{dialogs::texts::OkCaption});
    EXPECT_EQ(w->txtPass->text(), "ab");
    EXPECT_EQ(w->txtPass->selectedText(), "ab");
    EXPECT_EQ(w->STab->currentPage(), 0);
    EXPECT_TRUE(modMain.User_ID.isEmpty());
    EXPECT_EQ(w->DCombo->text(), folder.values().firstUserName);
    EXPECT_TRUE(w->isEnabled());
}

// Inserts two reminders in the reverse of their date order, so the first row after login shows
// whether the list was read again and sorted by date.
TEST_F(MainLogin, LoginOpensTheReminderPageAndStartsTheSession)
{
    folder.phone()->execute("INSERT INTO tbl_Reminder (Subject_V, State, R_Date) VALUES (' later', 'ON', '1403/05/01'), "
                            "(' sooner', 'OFF', '1403/04/01')");
    frm_Main* w = open();
    // A nonzero idle count is set beforehand, so the zero checked below shows that the login reset
    // it.
    modMain.Idle_Count = 30;
    loginFirstUser(w);

    EXPECT_TRUE(script.shown().isEmpty());
    // Page 2 is the reminder page that a successful login opens.
    EXPECT_EQ(w->STab->currentPage(), 2);
    EXPECT_EQ(modMain.User_Name, folder.values().firstUserName);
    EXPECT_EQ(modMain.User_ID, folder.phone()->scalar("SELECT ID FROM tbl_User WHERE U_Name = ?",
                                                      {folder.values().firstUserName}).toString());
    EXPECT_EQ(w->Users->recordset()->recordCount(), 1);
    EXPECT_TRUE(w->cmd_Lock->isVisible());
    EXPECT_TRUE(w->txtPass->text().isEmpty());
    EXPECT_TRUE(w->Poll->TMessage->isEnabled());
    EXPECT_FALSE(w->Lock->TLock->isEnabled()) << "no automatic lock in the new settings";
    EXPECT_EQ(modMain.Idle_Count, 0);
    // The lock length is already set even though the timer stays stopped.
    EXPECT_EQ(w->Lock->lockSeconds(), 60);
    // The reminders were read again, by date.
    EXPECT_EQ(w->Reminder->recordset()->recordCount(), 2);
    w->Reminder->recordset()->moveFirst();
    EXPECT_EQ(w->Reminder->recordset()->value("Subject_V").toString(), " sooner");
}

TEST_F(MainLogin, ThePickerChoosesFromTheListAndAgreesWithTheUserRow)
{
    // A second user, so the picker holds two names and each password must be checked against the
    // row of the name that was picked.
    addUser(QStringLiteral("علی"), "x", allRights());
    frm_Main* w = open();
    EXPECT_FALSE(w->DCombo->isEditable()) << "a typed name that names no user cannot be logged in";

    // The second user's password is checked against his own row.
    pick(w, QStringLiteral("علی"));
    // Picking a name also moves the Users recordset onto that user's row.
    EXPECT_EQ(w->Users->recordset()->value("U_Name").toString(), QStringLiteral("علی"));
    script.answerBox(dialogs::texts::OkCaption);
    // The empty text is the first user's password, so this user's login must fail with one box.
    w->txtPass->setText(QString());
    QTest::keyClick(w->txtPass, Qt::Key_Return);
    EXPECT_EQ(script.shown().size(), 1) << "the first user's password is not his";
    login(w, QStringLiteral("علی"), "x");
    EXPECT_EQ(modMain.User_Name, QStringLiteral("علی"));

    // Locked again: every user is listed, and the picker and the row agree.
    w->lockProgram();
    EXPECT_EQ(w->DCombo->count(), 2);
    EXPECT_EQ(w->DCombo->text(), w->Users->recordset()->value("U_Name").toString());

    // Picking on the password page, then an automatic lock refills the picker:
    // they still agree.
    setSetting("Auto_Lock", true);
    setSetting("Time_Lock", 1);
    notify(common::Change::Lock);
    pick(w, QStringLiteral("علی"));
    for (int i = 0; i < 60; ++i)
        w->Lock->TLock->fire();
    EXPECT_EQ(w->DCombo->text(), w->Users->recordset()->value("U_Name").toString());
}

TEST_F(MainLogin, RightsTableEnablesEachControlByItsRights)
{
    struct Case {
        QStringList rights;
        QStringList enabled;
    };
    // Each right enables only its own controls. The three fax rights each enable cmd_Fax, P_Detail
    // enables both cmd_Contact and TFind, and cmd_About is enabled in every case, even with no
    // rights.
    const Case cases[] = {
        {{}, {"cmd_About"}},
        {{"C_Add"}, {"cmd_Add", "cmd_About"}},
        {{"P_Detail"}, {"cmd_Contact", "TFind", "cmd_About"}},
        {{"P_Export"}, {"cmd_Export", "cmd_About"}},
        {{"F_Send"}, {"cmd_Fax", "cmd_About"}},
        {{"F_Recive"}, {"cmd_Fax", "cmd_About"}},
        {{"F_View"}, {"cmd_Fax", "cmd_About"}},
        {{"S_Window"}, {"cmd_Setting", "cmd_About"}},
        {{"R_Add"}, {"cmd_Reminder", "cmd_About"}},
        {{"M_Window"}, {"cmd_Message", "cmd_About"}},
        {{"P_Tools"}, {"cmd_Tools", "cmd_About"}},
        {{"P_Need"}, {"cmd_Need", "cmd_About"}},
        // rights that no toolbar control needs
        {{"C_Edit", "R_Edit", "P_User", "P_Lock"}, {"cmd_About"}},
    };
    const int id = addUser("u", "pw", {});
    frm_Main* w = open();
    // Each round logs in, so the rights are read anew, and then locks, which returns to the
    // password page for the next round.
    for (const Case& c : cases) {
        setRights(id, c.rights);
        login(w, "u", "pw");
        ASSERT_EQ(w->STab->currentPage(), 2);
        EXPECT_EQ(enabledControls(w), c.enabled) << c.rights.join(',').toStdString();
        EXPECT_TRUE(w->cmd_Lock->isVisible());
        w->lockProgram();
    }
    // No dialog is expected in any round, so every login in the loop succeeded.
    EXPECT_TRUE(script.shown().isEmpty());
}

// The rights are read when told that they changed: an activation alone
// reads nothing, and the window need not be activated for the notice.
TEST_F(MainLogin, ANoticeWithdrawsRightsAndANewLoginCarriesNothingOver)
{
    const int a = addUser("a", "1", allRights());
    addUser("b", "2", {"P_Need"});
    frm_Main* w = open();
    login(w, "a", "1");
    // With every right, all eleven controls that enabledControls reads are enabled.
    EXPECT_EQ(enabledControls(w).size(), 11);

    // Takes away the rights behind cmd_Add, cmd_Contact and TFind, and keeps the one behind
    // cmd_Need.
    QStringList fewer = allRights();
    fewer.removeAll("C_Add");
    fewer.removeAll("P_Detail");
    setRights(a, fewer);
    activate(w);
    EXPECT_TRUE(w->cmd_Add->isEnabled()) << "the activation read nothing";
    notify(common::Change::Rights);
    EXPECT_FALSE(w->cmd_Add->isEnabled());
    EXPECT_FALSE(w->cmd_Contact->isEnabled());
    EXPECT_FALSE(w->TFind->isEnabled());
    EXPECT_TRUE(w->cmd_Need->isEnabled());

    w->lockProgram();
    login(w, "b", "2");
    // The second user's single right is all that counts, so nothing enabled for the first user
    // carries over past the lock.
    EXPECT_EQ(enabledControls(w), (QStringList{"cmd_Need", "cmd_About"}));
}

TEST_F(MainLogin, LockUnloadsEveryOtherWindowInItsOrderAndKeepsTheReminderPopups)
{
    // Stubs stand in for each window in the lock's order, so the log records the order of unloads.
    // frm_Azan and frm_About stay real, because their closing is checked by looking them up.
    for (const QString& name : ProgramLock::LockOrder())
        if (name != "frm_Azan" && name != "frm_About")
            registerStub(name);
    registerStub("frm_Other"); // a window the lock's order does not name

    frm_Main* w = open();
    loginFirstUser(w);
    // Turns the automatic lock on, so the lock must be seen to stop its timer.
    setSetting("Auto_Lock", true);
    notify(common::Change::Lock);
    ASSERT_TRUE(w->Lock->TLock->isEnabled());

    for (const char* name : {"frm_Setting", "frm_Contacts", "frm_Add", "frm_Reminder_On", "frm_Other"})
        forms::instanceByName(name)->show();
    frm_Azan::announce(2, QStringLiteral("تهران"));
    forms::instanceByName("frm_About")->show();
    // The pointers become null if a pop-up is deleted, so the checks below can tell a deleted
    // pop-up from one that is still shown.
    QList<QPointer<forms::Form>> popups;
    // Each createNewByName call makes a separate instance, so there are two message pop-ups and a
    // reminder pop-up apart from the shared frm_Reminder_On shown above.
    for (const char* name : {"frm_Reminder_On", "frm_Pause", "frm_Msg_View", "frm_Msg_View"}) {
        forms::Form* f = forms::createNewByName(name);
        f->show();
        popups << f;
    }
    const QString user = modMain.User_ID;
    // Clears the log, so it holds only what the lock itself does.
    Stub::log().clear();

    w->lockProgram();

    // The named windows unload in the lock's order, and frm_Other, which the order does not name,
    // unloads last. The shared frm_Reminder_On unloads once, while its separately created pop-up
    // is kept.
    QStringList unloads = Stub::log().filter(":unload");
    EXPECT_EQ(unloads, (QStringList{"frm_Add:unload", "frm_Contacts:unload", "frm_Msg_View:unload",
                                    "frm_Msg_View:unload", "frm_Reminder_On:unload", "frm_Setting:unload",
                                    "frm_Other:unload"}));
    EXPECT_FALSE(forms::find<frm_Azan>());
    EXPECT_FALSE(forms::findByName("frm_About"));
    EXPECT_TRUE(popups[0] && popups[0]->isVisible()) << "a fired reminder's pop-up stays";
    EXPECT_TRUE(popups[1] && popups[1]->isVisible()) << "and its snooze dialog";
    EXPECT_TRUE(!popups[2] || popups[2]->isUnloaded()) << "every new-message pop-up goes";
    EXPECT_TRUE(!popups[3] || popups[3]->isUnloaded());

    EXPECT_EQ(w->STab->currentPage(), 0);
    EXPECT_EQ(enabledControls(w), QStringList{"cmd_About"});
    EXPECT_EQ(w->TFind->text(), mainTexts::FindPlaceholder);
    EXPECT_FALSE(w->cmd_Lock->isVisible());
    EXPECT_FALSE(w->Poll->TMessage->isEnabled());
    EXPECT_FALSE(w->Lock->TLock->isEnabled());
    EXPECT_EQ(modMain.User_ID, user) << "kept until the next login";
    // After the lock the picker holds only the one user of a fresh folder.
    EXPECT_EQ(w->DCombo->count(), 1);
    EXPECT_EQ(w->DCombo->text(), folder.values().firstUserName);
}

TEST_F(MainLogin, AutomaticLockAfterSixtyIdleSeconds)
{
    setSetting("Auto_Lock", true);
    setSetting("Time_Lock", 1);
    frm_Main* w = open();
    // The timer already runs on the password page after the load, before anyone logs in.
    EXPECT_TRUE(w->Lock->TLock->isEnabled()) << "the load starts it on the password page";
    loginFirstUser(w);
    ASSERT_EQ(w->STab->currentPage(), 2);
    ASSERT_TRUE(w->Lock->TLock->isEnabled());

    // Each simulated second moves the fake clock forward and fires the lock timer once.
    auto idleSeconds = [&](int n) {
        for (int i = 0; i < n; ++i) {
            clock.advanceSecs(1);
            w->Lock->TLock->fire();
        }
    };
    idleSeconds(59);
    EXPECT_EQ(w->STab->currentPage(), 2);
    // A user action starts the count anew.
    QTest::mouseClick(w->R_DataGrid->viewport(), Qt::LeftButton);
    EXPECT_EQ(modMain.Idle_Count, 0);
    // 59 seconds after the reset stay below the 60 that a one-minute lock needs, and the next
    // second locks the program.
    idleSeconds(59);
    EXPECT_EQ(w->STab->currentPage(), 2);
    idleSeconds(1);
    EXPECT_EQ(w->STab->currentPage(), 0);
    EXPECT_FALSE(w->Lock->TLock->isEnabled());
    // The lock resets the count as well as stopping the timer.
    EXPECT_EQ(modMain.Idle_Count, 0);
    EXPECT_FALSE(w->cmd_Add->isEnabled());
}

TEST_F(MainLogin, NoAutomaticLockWhenItIsOffOrTheTimeIsZero)
{
    frm_Main* w = open();
    loginFirstUser(w);
    EXPECT_FALSE(w->Lock->TLock->isEnabled());

    setSetting("Auto_Lock", true);
    // A lock time of zero keeps the timer running, but the program never locks.
    setSetting("Time_Lock", 0);
    notify(common::Change::Lock);
    ASSERT_TRUE(w->Lock->TLock->isEnabled());
    EXPECT_EQ(w->Lock->lockSeconds(), 0);
    // 40000 fires are more than 32767, so the test checks that the count stops growing instead of
    // wrapping around.
    for (int i = 0; i < 40000; ++i)
        w->Lock->TLock->fire();
    EXPECT_EQ(w->STab->currentPage(), 2);
    EXPECT_EQ(modMain.Idle_Count, 32767) << "the count stops at its largest value";
}
