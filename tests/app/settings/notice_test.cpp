// What the settings window stores reaches the open main window at once, by
// notice: the user works on in another window, so the main window is not
// activated when the settings close.
#include "app/frm_About.h"
#include "app/frm_Main.h"
#include "app/prayer_announcer.h"
#include "app/program_lock.h"
#include "app/settings/settings_cities.h"
#include "platform/core/clock.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"
#include "platform/forms/textboxes.h"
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
    ASSERT_EQ(main->T3->text(), QStringLiteral("تهران"));

    w->selectPage(3);
    w->Cities->CboCity->setCurrentIndex(w->Cities->CboCity->findText(QStringLiteral("مشهد")));
    QStringList previewed;
    for (const auto* l : w->Cities->L)
        previewed << l->text();
    closeSettings(w);

    EXPECT_EQ(main->T3->text(), QStringLiteral("مشهد"));
    EXPECT_EQ(main->Announcer->city(), QStringLiteral("مشهد"));
    EXPECT_DOUBLE_EQ(main->T4->text().toDouble(), 59.60);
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

} // namespace
