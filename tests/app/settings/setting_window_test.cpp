// The settings window: its load, pages, rights, options and close.
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Contacts.h"
#include "app/frm_Main.h"
#include "platform/data/widgets/data_grid.h"
#include "app/settings/settings_texts.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/storage/database.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/xpbutton.h"
#include "app/settings/settings_occasions.h"
#include "settings_fixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>

using settingstest::SettingsTest;
using testsupport::click;
using testsupport::type;
namespace tx = settings::texts;


// The window reads its row at load, so everything is set beforehand. Page 0 opens with its
// selector LK bold, and the texts come back verbatim with quotes and percent signs.
TEST_F(SettingsTest, LoadShowsTheRowOnPageZero)
{
    setSetting("C_Sex", false);
    setSetting("R_Header", "سربرگ 'ما' 100%");
    setSetting("Time_Lock", 7);
    auto* w = open();
    EXPECT_EQ(w->XTab->currentPage(), 0);
    EXPECT_TRUE(w->LK->font().bold());
    EXPECT_FALSE(w->LN->font().bold());
    EXPECT_TRUE(columnBox(w, "Check3")->isChecked());
    EXPECT_FALSE(columnBox(w, "Check5")->isChecked()) << "C_Sex";
    EXPECT_TRUE(w->Occasions->Check14->isChecked()) << "Monasebat_View";
    EXPECT_FALSE(w->Display->Auto_Lock->isChecked());
    EXPECT_EQ(w->Display->txtTime->text(), "7");
    EXPECT_EQ(w->Network->T10->text(), "سربرگ 'ما' 100%");
    EXPECT_EQ(w->Network->T9->text(), folder.values().firstUserName);
    EXPECT_EQ(w->General->DCombo->currentText(), folder.values().firstUserName);
    EXPECT_TRUE(w->General->txtPass->text().isEmpty());
    EXPECT_EQ(w->General->txtPass->echoMode(), QLineEdit::Password);
    // Editing and deleting a group wait for a group to be picked.
    EXPECT_FALSE(w->General->cmd_Edit->isEnabled()) << "no group picked";
    EXPECT_FALSE(w->General->cmd_Del->isEnabled());
}

// Each selector moves XTab to its page; PK comes last and brings it back to 0.
TEST_F(SettingsTest, SelectorsChooseThePages)
{
    auto* w = open();
    const std::pair<QWidget*, int> clicks[] = {{w->LN, 1}, {w->PM, 2}, {w->LO, 3}, {w->PP, 4}, {w->PK, 0}};
    for (const auto& [selector, page] : clicks) {
        click(selector);
        EXPECT_EQ(w->XTab->currentPage(), page);
    }
}

// Each right of the settings window and what it enables; a user with every
// right but one finds exactly that one's control disabled.
TEST_F(SettingsTest, RightsGateTheirControls)
{
    using common::Right;
    // Maps each right to the object name of the control it gates. The size check below fails when
    // the window gates a right this table lacks.
    const std::pair<Right, const char*> expected[] = {
        {Right::P_Group, "fram_Group"},   {Right::P_User, "fram_User"},     {Right::P_Backup, "cmd_Backup"},
        {Right::P_Restore, "cmd_Restore"}, {Right::P_Skin, "fram_Skin"},    {Right::P_Lock, "fram_Lock"},
        {Right::P_Column, "fram_Col"},    {Right::P_Monasebat, "PM"},       {Right::P_Ogat, "PO"},
        {Right::P_Network, "fram_Network"}, {Right::P_Print, "fram_Print"},
    };
    const qint64 id = addUser("رضا");
    loginAs(id);
    for (const auto& [withheld, control] : expected) {
        const QString right = common::fieldOf(withheld);
        QStringList granted = allRights();
        granted.removeAll(right);
        setRights(id, granted);
        // Opened anew each round, because the rights are read when the window loads.
        auto* w = open();
        ASSERT_EQ(w->RightsTable().size(), std::size(expected));
        for (const auto& [r, name] : expected) {
            auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr) << name;
            // isEnabledTo(parentWidget) looks at the control itself, so a disabled ancestor frame
            // does not fail its children too.
            EXPECT_EQ(c->isEnabledTo(c->parentWidget()), r != withheld) << right.toStdString() << " / " << name;
        }
        // Unloading and settling lets the next open build a fresh window with the new rights.
        w->unload();
        testsupport::settle();
    }
}

TEST_F(SettingsTest, WithoutTheOccasionsRightItsPageCannotBeChosen)
{
    // Only P_Network: the occasions selector is refused and page 0 stays, while page 4 opens with
    // only its network part enabled.
    const qint64 id = addUser("رضا", {"P_Network"});
    loginAs(id);
    auto* w = open();
    click(w->LM);
    click(w->PO);
    EXPECT_EQ(w->XTab->currentPage(), 0);
    click(w->LP);
    EXPECT_EQ(w->XTab->currentPage(), 4);
    EXPECT_TRUE(w->Network->fram_Network->isEnabled());
    EXPECT_FALSE(w->Network->fram_Print->isEnabled());
}

// Rights are read at load and on the rights-changed notice only; hiding and showing the window
// rereads nothing.
TEST_F(SettingsTest, TheRightsAreReadWhenToldAndNotAtAnActivation)
{
    const qint64 id = addUser("رضا");
    loginAs(id);
    auto* w = open();
    EXPECT_TRUE(w->General->fram_User->isEnabled());
    setRights(id, {"P_Group"});
    w->hide();
    w->show();
    EXPECT_TRUE(w->General->fram_User->isEnabled()) << "an activation reads nothing";
    testsupport::tellRightsChanged();
    EXPECT_FALSE(w->General->fram_User->isEnabled());
    EXPECT_TRUE(w->General->fram_Group->isEnabled());
    // Deleted on another PC: no rights at all.
    folder.phone()->execute("DELETE FROM tbl_User WHERE ID = ?", {id});
    testsupport::tellRightsChanged();
    EXPECT_FALSE(w->General->fram_Group->isEnabled());
    EXPECT_FALSE(w->Display->fram_Skin->isEnabled());
}

// Everything is written at the close. Unticking Check5 stores C_Sex 0, and the Persian "۱۲" is
// stored as 12. Startup both sets Auto_Start and makes the shell's autostart entry.
TEST_F(SettingsTest, CloseWritesTheOptionsAndTheAutostartEntry)
{
    auto* w = open();
    click(w->LN);
    columnBox(w, "Check5")->click();
    w->Display->Auto_Lock->click();
    w->Display->txtTime->selectAll();
    type(w->Display->txtTime, "۱۲");
    w->Display->Startup->click();
    w->selectPage(4);
    type(w->Network->T11, "پايان");
    click(w->frame.cmd_Exit);
    EXPECT_FALSE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(setting("C_Sex").toInt(), 0);
    EXPECT_EQ(setting("Auto_Lock").toInt(), 1);
    EXPECT_EQ(setting("Time_Lock").toInt(), 12);
    EXPECT_EQ(setting("Auto_Start").toInt(), 1);
    EXPECT_EQ(setting("R_Foter").toString(), "پايان");
    EXPECT_TRUE(shell.autostart);

    // Off removes the entry, also when it never existed.
    shell.autostart = false;
    auto* again = open();
    again->Display->Startup->click();
    click(again->frame.cmd_Exit);
    EXPECT_EQ(setting("Auto_Start").toInt(), 0);
    EXPECT_FALSE(shell.autostart);
    EXPECT_EQ(script.pending(), 0);
}

// The column page and the contact list read one list of columns: the box at
// each place of the page shows or hides the grid's column at the same place.
TEST_F(SettingsTest, EachColumnBoxShowsOrHidesItsColumnOfTheContactList)
{
    auto* w = open();
    // Box order is not name order: place 3 holds Check6 with the company caption.
    ASSERT_EQ(w->Display->ColumnBoxes.size(), 12u);
    EXPECT_EQ(w->Display->ColumnBoxes[3]->text(), contacts::texts::ShowCompany);
    EXPECT_EQ(w->Display->ColumnBoxes[3]->objectName(), "Check6");
    // Unticks the boxes at odd places; afterwards the grid must show exactly the even columns.
    for (size_t i = 1; i < w->Display->ColumnBoxes.size(); i += 2)
        w->Display->ColumnBoxes[i]->click();
    click(w->frame.cmd_Exit);
    ASSERT_FALSE(plat::forms::isLoaded<frm_Setting>());

    // Created after the close, so the list reads the columns just stored.
    auto* list = plat::forms::instance<frm_Contacts>();
    list->show();
    ASSERT_EQ(list->DataGrid->columnCount(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list->DataGrid->isColumnVisible(i), i % 2 == 0) << i;
    EXPECT_EQ(list->DataGrid->columnCaption(3), contacts::texts::ColCompany);
}

// Each bad text keeps the window open, shows BadLockMinutes, and leaves Time_Lock at its stored 1.
TEST_F(SettingsTest, BadLockMinutesAreRefusedAtTheClose)
{
    for (const char* text : {"1.5", "600", "547", "abc", "", "-1"}) {
        auto* w = open();
        w->Display->txtTime->setText(QString::fromUtf8(text));
        // The OK answer is queued before the click that shows the message box.
        script.answerBox(plat::dialogs::texts::OkCaption);
        click(w->frame.cmd_Exit);
        ASSERT_TRUE(plat::forms::isLoaded<frm_Setting>()) << text;
        EXPECT_EQ(script.shown().last().prompt, tx::BadLockMinutes);
        EXPECT_EQ(setting("Time_Lock").toInt(), 1) << text;
        w->unload();
        testsupport::settle();
    }
    // A colour stored meanwhile does not let them through.
    auto* w = open();
    w->Display->txtTime->setText("abc");
    click(w->LN);
    // A swatch click writes Color_Theme at once, yet the bad minutes still hold the close and
    // leave Time_Lock alone.
    click(w->Display->C[0]);
    script.answerBox(plat::dialogs::texts::OkCaption);
    click(w->frame.cmd_Exit);
    EXPECT_TRUE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(setting("Time_Lock").toInt(), 1);
    EXPECT_EQ(setting("Color_Theme").toLongLong(), 0x00404040);
    w->unload();
    testsupport::settle();

    // 0 keeps meaning "never", 546 is the largest.
    for (const char* text : {"0", "546"}) {
        auto* w = open();
        w->Display->txtTime->setText(QString::fromUtf8(text));
        click(w->frame.cmd_Exit);
        // The boundary values pass and are stored exactly as typed.
        EXPECT_EQ(setting("Time_Lock").toString(), QString::fromUtf8(text));
    }
}

TEST_F(SettingsTest, AStoredValueOutsideTheRangeDoesNotBlockTheClose)
{
    // A user without the lock right cannot change the box: the close keeps what is stored.
    setSetting("Time_Lock", 900);
    // P_Column only, so the lock box is disabled; the stored 900 is not checked, and the close
    // writes the unticked Check1 as C_LName 0.
    const qint64 id = addUser("رضا", {"P_Column"});
    loginAs(id);
    auto* w = open();
    columnBox(w, "Check1")->click();
    click(w->frame.cmd_Exit);
    EXPECT_FALSE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(setting("Time_Lock").toInt(), 900);
    EXPECT_EQ(setting("C_LName").toInt(), 0);
}

// Each failed write shows its own message and keeps the window open; a second close writes the
// change once the cause is gone.
TEST_F(SettingsTest, ACloseThatCannotWriteKeepsTheWindowOpen)
{
    // The autostart entry cannot be written.
    shell.autostartWritable = false;
    auto* w = open();
    w->Display->Startup->click();
    script.answerBox(plat::dialogs::texts::OkCaption);
    click(w->frame.cmd_Exit);
    EXPECT_TRUE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(script.shown().last().prompt, tx::AutostartNotSaved);
    shell.autostartWritable = true;
    click(w->frame.cmd_Exit);
    EXPECT_FALSE(plat::forms::isLoaded<frm_Setting>());

    // The row cannot be written: another PC holds the settings file locked.
    auto* again = open();
    columnBox(again, "Check1")->click();
    // A 50 ms busy timeout makes the blocked write give up soon instead of waiting out the other
    // connection.
    folder.setting()->setBusyTimeout(50);
    auto other = plat::data::Database::openSeparate(
        plat::data::connectionText(folder.settingPath(), folder.values().settingsDbPassword));
    // The exclusive transaction on a separate connection blocks the settings write until the
    // rollback.
    other->execute("BEGIN EXCLUSIVE");
    script.answerBox(plat::dialogs::texts::OkCaption);
    click(again->frame.cmd_Exit);
    other->execute("ROLLBACK");
    EXPECT_TRUE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(script.shown().last().prompt, tx::SettingsNotSaved);
    // The failed close stored nothing, yet the window kept the unticked box for the next try.
    EXPECT_EQ(setting("C_LName").toInt(), 1);
    click(again->frame.cmd_Exit);
    EXPECT_EQ(setting("C_LName").toInt(), 0) << "the change was kept for the next try";
}

TEST_F(SettingsTest, ColumnWidthsWrittenMeanwhileByTheContactListStay)
{
    auto* w = open();
    columnBox(w, "Check1")->click();
    // Written behind the open window: the close must not write its older width back.
    setSetting("C_FName_W", 2345);
    click(w->frame.cmd_Exit);
    EXPECT_FALSE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(setting("C_LName").toInt(), 0);
    EXPECT_EQ(setting("C_FName_W").toInt(), 2345);
}

// The lock unloads the settings window and each user window open over it.
TEST_F(SettingsTest, TheLockUnloadsEveryWindowOfTheSettings)
{
    auto* main = plat::forms::instance<frm_Main>();
    // Opens the settings, clicks the button, and schedules a callback that checks the named window
    // is open and then locks. Afterwards that window and the settings must both be gone.
    const auto lockWhileOpen = [&](plat::forms::XPButton* (*button)(frm_Setting*), const char* name) {
        auto* w = open();
        plat::forms::XPButton* b = button(w);
        bool ran = false;
        testsupport::soon([&] {
            EXPECT_NE(plat::forms::findByName(QString::fromLatin1(name)), nullptr) << name;
            ran = true;
            main->lockProgram();
        });
        b->click();
        testsupport::settle();
        // ran proves the lock happened while the user window was open.
        EXPECT_TRUE(ran) << name;
        EXPECT_EQ(plat::forms::findByName(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_FALSE(plat::forms::isLoaded<frm_Setting>()) << name;
    };
    lockWhileOpen([](frm_Setting* w) { return w->General->cmd_Access; }, "frm_Access");
    lockWhileOpen([](frm_Setting* w) { return w->General->cmd_U_Edit; }, "frm_User");
    lockWhileOpen([](frm_Setting* w) { return w->General->cmd_U_Add; }, "frm_New_User");

    // Pending options are dropped by the lock.
    auto* w = open();
    columnBox(w, "Check1")->click();
    main->lockProgram();
    EXPECT_FALSE(plat::forms::isLoaded<frm_Setting>());
    EXPECT_EQ(setting("C_LName").toInt(), 1);
}
