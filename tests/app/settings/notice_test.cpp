// What the settings window stores reaches the open main window at once, by
// notice: the user works on in another window, so the main window is not
// activated when the settings close.
#include "app/contacts/frm_Contacts.h"
#include "app/frm_About.h"
#include "app/settings/frm_Access.h"
#include "app/tools/frm_Tools.h"
#include "app/frm_Main.h"
#include "app/prayer_announcer.h"
#include "app/program_lock.h"
#include "app/settings/settings_cities.h"
#include "platform/core/clock.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"
#include "platform/forms/textboxes.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/forms/xpbutton.h"
#include "app/settings/settings_occasions.h"
#include "settings_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using settingstest::SettingsTest;
using testsupport::click;
using namespace plat;

namespace {

class Notice : public SettingsTest {
protected:
    // 15 Khordad 1403.
    Notice() : clock(QDateTime(QDate(2024, 6, 4), QTime(10, 0))) {}

    // The main window open, then another window in front of it; the settings
    // window opened from there.
    frm_Setting* openOverAnotherWindow()
    {
        main = forms::instance<frm_Main>();
        main->show();
        forms::instance<frm_About>()->show();
        testsupport::settle();
        return open();
    }
    void closeSettings(frm_Setting* w)
    {
        click(w->frame.cmd_Exit);
        testsupport::settle();
        ASSERT_FALSE(forms::find<frm_Setting>());
    }
    QStringList times() const
    {
        const auto& t = main->Announcer->times();
        return QStringList(t.begin(), t.end());
    }

    frm_Main* main = nullptr;
    plat::FakeClock clock;
};

TEST_F(Notice, TheCityChosenReachesTheMainWindowAtTheClose)
{
    auto* w = openOverAnotherWindow();
    const QStringList tehran = times();
    ASSERT_EQ(main->Announcer->city(), QStringLiteral("تهران"));

    w->selectPage(3);
    w->Cities->CboCity->setCurrentIndex(w->Cities->CboCity->findText(QStringLiteral("مشهد")));
    QStringList previewed;
    for (const auto* l : w->Cities->L)
        previewed << l->text();
    closeSettings(w);

    EXPECT_EQ(main->Announcer->place(), (PrayerPlace{QStringLiteral("مشهد"), {59.60, 36.30}, true}));
    EXPECT_NE(times(), tehran);
    EXPECT_EQ(times(), previewed) << "the times the page showed for today";
}

TEST_F(Notice, AnOccasionOfTodayShowsAtOnce)
{
    folder.phone()->execute("DELETE FROM tbl_Shamsi WHERE Date = '03/15'");
    auto* w = openOverAnotherWindow();
    ASSERT_FALSE(main->PMonasebat->isVisibleTo(main->STab->page(2)));

    w->selectPage(2);
    w->Occasions->T1->setText(QStringLiteral("03/15"));
    w->Occasions->T2->setPlainText(QStringLiteral("مناسبت امروز"));
    click(w->Occasions->cmd_Add_M);
    testsupport::settle();
    EXPECT_EQ(main->LMonasebat->text(), QStringLiteral("مناسبت امروز"));
    EXPECT_TRUE(main->PMonasebat->isVisibleTo(main->STab->page(2)));

    // The panel switched off at the close.
    w->selectPage(2);
    w->Occasions->Check14->click();
    closeSettings(w);
    EXPECT_FALSE(main->PMonasebat->isVisibleTo(main->STab->page(2)));
}

TEST_F(Notice, TheAutomaticLockAndItsTimeApplyAtTheClose)
{
    auto* w = openOverAnotherWindow();
    ASSERT_FALSE(main->Lock->TLock->isEnabled());

    w->selectPage(1);
    w->Display->Auto_Lock->click();
    w->Display->txtTime->setText(QStringLiteral("3"));
    closeSettings(w);
    EXPECT_TRUE(main->Lock->TLock->isEnabled());
    EXPECT_EQ(main->Lock->lockSeconds(), 180);
}

// Rights saved in the rights window reach every open window that follows
// them at once, none of them activated for it; an activation alone reads
// nothing.
TEST_F(Notice, RightsSavedInTheRightsWindowReachTheOpenWindowsAtOnce)
{
    auto* tools = forms::instance<frm_Tools>();
    tools->show();
    auto* w = open();
    ASSERT_TRUE(tools->cmd_R_Print->isEnabled());
    ASSERT_TRUE(w->Display->fram_Skin->isEnabled());
    const auto box = [](frm_Access* a, common::Right r) { return a->Chk[size_t(r)]; };
    bool saved = false;
    testsupport::soon([&] {
        auto* a = forms::find<frm_Access>();
        ASSERT_TRUE(a);
        box(a, common::Right::C_Print)->click();
        box(a, common::Right::P_Skin)->click();
        click(a->cmd_Save);
        saved = true;
    });
    click(w->General->cmd_Access); // the picker shows the logged-in user, the first
    testsupport::settle();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(tools->cmd_R_Print->isEnabled());
    EXPECT_FALSE(w->Display->fram_Skin->isEnabled());
    EXPECT_NE(forms::activeForm(), tools) << "told, not activated";

    // Given back by hand, the rights show only when told.
    setRights(firstUser(), allRights());
    tools->hide();
    tools->show();
    testsupport::settle();
    EXPECT_FALSE(tools->cmd_R_Print->isEnabled()) << "an activation reads nothing";
    testsupport::tellRightsChanged();
    EXPECT_TRUE(tools->cmd_R_Print->isEnabled());
}

// The columns chosen in the settings reach the open contact list at the
// close, shown and hidden; the widths stay the list's own.
TEST_F(Notice, TheColumnsChosenReachTheOpenContactListAtTheClose)
{
    setSetting("C_LName", false);
    frm_Contacts::openBeside(std::nullopt);
    auto* list = forms::find<frm_Contacts>();
    ASSERT_TRUE(list);
    list->DataGrid->setColumnWidthTwips(1, 3000);
    ASSERT_TRUE(list->DataGrid->isColumnVisible(0));
    ASSERT_FALSE(list->DataGrid->isColumnVisible(1));

    auto* w = open();
    w->selectPage(1);
    columnBox(w, "Check3")->click(); // the first name off
    columnBox(w, "Check1")->click(); // the last name on again
    closeSettings(w);
    EXPECT_FALSE(list->DataGrid->isColumnVisible(0));
    EXPECT_TRUE(list->DataGrid->isColumnVisible(1));
    EXPECT_EQ(list->DataGrid->columnWidthTwips(1), 3000);
}

} // namespace
