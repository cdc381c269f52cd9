// The main window's load and activation: place, password page, today's
// values and their change at midnight, the occasion panel, the prayer times
// and their announcement pop-up.
#include "main_window.h"

#include "app/frm_Azan.h"
#include "app/main_texts.h"
#include "app/mdDate.h"
#include "app/week_strip.h"
#include "platform/core/units.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "platform/forms/pages.h"

#include <QRegularExpression>

using namespace maintest;
using namespace plat;

namespace {

const QString Tehran = QStringLiteral("تهران");

QStringList times()
{
    const auto& t = plat::forms::find<frm_Main>()->Announcer->times();
    return QStringList(t.begin(), t.end());
}

bool allTimes(const QStringList& t)
{
    static const QRegularExpression re(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
    for (const QString& s : t)
        if (!re.match(s).hasMatch())
            return false;
    return true;
}

class MainLoad : public MainWindowTest {};

} // namespace

TEST(MainPlacement, TheBarAlongTheRightEdgeOfTheFreeArea)
{
    // The figures of a 1024 x 768 screen.
    const MainPlacement p = MainPlacementFor(QRectF(0, 0, 15360, 11520));
    EXPECT_EQ(p.window, QRectF(10750, 0, 4605, 11090));
    EXPECT_EQ(p.stabHeight, 6840);
    // A panel of 600 twips at the top and one of 900 at the right.
    const MainPlacement q = MainPlacementFor(QRectF(0, 600, 15360 - 900, 11520 - 600));
    EXPECT_EQ(q.window, QRectF(15360 - 900 - 4610, 600, 4605, 11520 - 600 - 430));
    EXPECT_EQ(q.stabHeight, 11520 - 600 - 4680);
}

TEST_F(MainLoad, StartsOnThePasswordPageWithTodaysValues)
{
    setSetting("Color_Theme", 0x000040C0); // not the design colour
    frm_Main* w = open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->STab->currentPage(), 0);

    const QRectF area = plat::forms::desktopAreaTw();
    const QRectF g = forms::geometryTw(w);
    EXPECT_NEAR(g.right(), area.right() - 5, 15);
    EXPECT_NEAR(g.top(), area.top(), 15);
    EXPECT_NEAR(g.height(), area.height() - 430, 15);
    EXPECT_NEAR(forms::geometryTw(w->STab).height(), area.height() - 4680, 15);

    // Only the about button, no search, no lock picture; the poll and the
    // automatic lock are off, the announcements and the reminder engine run.
    for (auto* b : w->findChildren<forms::XPButton*>())
        EXPECT_EQ(b->isEnabled(), b == w->cmd_About) << b->objectName().toStdString();
    EXPECT_FALSE(w->TFind->isEnabled());
    EXPECT_EQ(w->TFind->text(), mainTexts::FindPlaceholder);
    EXPECT_TRUE(w->TFind->font().italic());
    EXPECT_FALSE(w->cmd_Lock->isVisible());
    EXPECT_TRUE(w->TOgat->isEnabled());
    EXPECT_TRUE(w->TReminder->isEnabled());
    EXPECT_FALSE(w->Lock->TLock->isEnabled());
    EXPECT_FALSE(w->Poll->TMessage->isEnabled());

    // The picker shows the first user, and the current user row is his.
    EXPECT_EQ(w->DCombo->text(), folder.values().firstUserName);
    EXPECT_EQ(w->Users->recordset()->value("U_Name").toString(), folder.values().firstUserName);

    // Today, from the program's clock.
    const TodayTexts t = TodayTextsOf(clock.now().date());
    EXPECT_EQ(w->T1->text(), t.T1);
    EXPECT_EQ(w->TShamsi->text(), "03/15");
    EXPECT_EQ(w->LDate->text(), t.LDate);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(w->W[k]->text(), t.captions[k]);
    const qint64 theme = folder.setting()->scalar("SELECT Color_Theme FROM tbl_Setting").toLongLong();
    EXPECT_EQ(w->W[t.position - 1]->palette().color(QPalette::Window), storedColor(theme));
    EXPECT_EQ(w->frame.S1->backColor(), theme);
    EXPECT_EQ(w->cmd_Min->backColor(), theme);

    // The place and its five times, computed by the load.
    EXPECT_EQ(w->Announcer->place(), (PrayerPlace{Tehran, {51.39, 35.69}, true}));
    EXPECT_TRUE(allTimes(times())) << times().join(' ').toStdString();
    EXPECT_EQ(w->Lock->lockSeconds(), 60);

    // The COM objects; the offscreen desktop has no notification area.
    EXPECT_TRUE(w->Announcer->Prayer_Calc);
    EXPECT_TRUE(w->TrayIcon->Tray);
    EXPECT_FALSE(w->TrayIcon->shown());
}

TEST_F(MainLoad, OccasionPanelFollowsTheSettingAndTodaysRows)
{
    folder.phone()->execute("DELETE FROM tbl_Shamsi");
    folder.phone()->execute("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('03/15', 'first'), ('03/15', 'second')");
    frm_Main* w = open();
    const double stab = forms::geometryTw(w->STab).height();
    EXPECT_TRUE(w->PMonasebat->isVisibleTo(w->STab->page(2)));
    EXPECT_EQ(w->LMonasebat->text(), "first");
    EXPECT_NEAR(forms::geometryTw(w->R_DataGrid).height(), stab - 1490, 15);
    EXPECT_NEAR(forms::geometryTw(w->PMonasebat).top(), stab - 1490 + 80, 15);

    setSetting("Monasebat_View", false);
    notify(common::Change::Occasions);
    EXPECT_FALSE(w->PMonasebat->isVisibleTo(w->STab->page(2)));
    EXPECT_NEAR(forms::geometryTw(w->R_DataGrid).height(), stab - 18, 15);
}

TEST_F(MainLoad, NoOccasionTodayKeepsThePanelHidden)
{
    folder.phone()->execute("DELETE FROM tbl_Shamsi");
    frm_Main* w = open();
    EXPECT_FALSE(w->PMonasebat->isVisibleTo(w->STab->page(2)));
    EXPECT_EQ(w->LMonasebat->text(), QString());
}

TEST_F(MainLoad, MidnightMovesTodayForwardForTheStripTheTimesAndTheEngine)
{
    folder.phone()->execute("DELETE FROM tbl_Shamsi");
    folder.phone()->execute("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('03/16', 'tomorrow')");
    clock.set(QDateTime(QDate(2024, 6, 4), QTime(23, 59, 59, 500)));
    frm_Main* w = open();
    const QStringList before = times();
    EXPECT_FALSE(w->PMonasebat->isVisibleTo(w->STab->page(2)));

    // The first tick of the reminder engine's timer in the new day moves it.
    clock.advanceMs(600);
    ASSERT_TRUE(w->TReminder->fire());

    const TodayTexts t = TodayTextsOf(QDate(2024, 6, 5));
    EXPECT_EQ(w->T1->text(), t.T1);
    EXPECT_EQ(w->TShamsi->text(), "03/16");
    EXPECT_EQ(w->LDate->text(), t.LDate);
    EXPECT_EQ(w->W[t.position - 1]->palette().color(QPalette::WindowText), Qt::white);
    EXPECT_EQ(w->W[t.position - 2]->palette().color(QPalette::WindowText), Qt::black);
    EXPECT_TRUE(w->PMonasebat->isVisibleTo(w->STab->page(2)));
    EXPECT_EQ(w->LMonasebat->text(), "tomorrow");
    EXPECT_TRUE(allTimes(times()));
    EXPECT_NE(times(), before) << "the times of the new day";
}

TEST_F(MainLoad, PrayerPopupOpensAtTheComputedSecondAndClosesAfterFortySeconds)
{
    frm_Main* w = open();
    const QTime zohr = QTime::fromString(w->Announcer->times()[2], "HH:mm:ss");
    ASSERT_TRUE(zohr.isValid());
    modMain.Idle_Count = 5;

    clock.set(QDateTime(clock.now().date(), zohr.addSecs(-1)));
    w->TOgat->fire();
    EXPECT_FALSE(forms::find<frm_Azan>());

    clock.advanceMs(1200);
    w->TOgat->fire();
    frm_Azan* a = forms::find<frm_Azan>();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->LAzan->text(), mainTexts::AzanZohr + Tehran);
    const QRectF area = plat::forms::desktopAreaTw();
    EXPECT_NEAR(forms::geometryTw(a).left(), area.right() - 4560, 15);
    EXPECT_NEAR(forms::geometryTw(a).top(), area.bottom() - 1350, 15);
    EXPECT_TRUE(a->TExit->isEnabled());
    EXPECT_EQ(a->TExit->interval(), 40000);
    EXPECT_TRUE(shell.playedSounds.isEmpty()) << "the pop-up plays no sound";

    // The next ticks announce nothing more; the pop-up goes after 40 s.
    clock.advanceSecs(1);
    w->TOgat->fire();
    EXPECT_EQ(forms::find<frm_Azan>(), a);
    a->TExit->fire();
    EXPECT_FALSE(forms::find<frm_Azan>());
    EXPECT_EQ(modMain.Idle_Count, 5) << "announcements are no user action";
}

// The announcement box of the settings switches this PC's pop-ups off and on,
// as stored at the moment; a moment passed while off is not announced later.
TEST_F(MainLoad, TheAnnouncementSettingSwitchesThePopupsOffAndOn)
{
    frm_Main* w = open();
    const QStringList t = times();
    const auto reach = [&](int moment) {
        clock.set(QDateTime(clock.now().date(), QTime::fromString(t[moment], "HH:mm:ss").addSecs(-1)));
        w->TOgat->fire();
        clock.advanceMs(1200);
        w->TOgat->fire();
    };
    setSetting("Elame_Azan", false);
    notify(common::Change::Announcement);
    reach(2);
    EXPECT_FALSE(forms::find<frm_Azan>()) << "off";
    setSetting("Elame_Azan", true);
    notify(common::Change::Announcement);
    clock.advanceSecs(5);
    w->TOgat->fire();
    EXPECT_FALSE(forms::find<frm_Azan>()) << "the moment passed while off stays unannounced";
    reach(3);
    ASSERT_TRUE(forms::find<frm_Azan>()) << "on again";
    EXPECT_EQ(forms::find<frm_Azan>()->LAzan->text(), mainTexts::AzanGorob + Tehran);
}

TEST_F(MainLoad, ALateTickStillAnnouncesAndEveryMomentHasItsText)
{
    frm_Main* w = open();
    const QStringList t = times();
    const QString moments[] = {mainTexts::AzanSobh, mainTexts::AzanTolo, mainTexts::AzanZohr, mainTexts::AzanGorob,
                               mainTexts::AzanMagreb};
    for (int i = 0; i < 5; ++i) {
        const QTime at = QTime::fromString(t[i], "HH:mm:ss");
        clock.set(QDateTime(clock.now().date(), at.addSecs(-1)));
        w->TOgat->fire();
        clock.advanceMs(2500); // the tick comes late, past the second itself
        w->TOgat->fire();
        frm_Azan* a = forms::find<frm_Azan>();
        ASSERT_TRUE(a) << i;
        EXPECT_EQ(a->LAzan->text(), moments[i] + Tehran);
        a->TExit->fire();
    }
}

TEST_F(MainLoad, ChangedCityIsSelectedAgainAndAFailedComputationLeavesNoTimes)
{
    frm_Main* w = open();
    const QStringList tehran = times();

    setSetting("Ogat_City", QStringLiteral("مشهد"));
    notify(common::Change::PrayerCity);
    EXPECT_EQ(w->Announcer->city(), QStringLiteral("مشهد"));
    EXPECT_EQ(w->Announcer->place().at, (Coordinates{59.60, 36.30}));
    EXPECT_TRUE(allTimes(times()));
    EXPECT_NE(times(), tehran);

    // In June the sun never sets near the pole: no times, and the rest of
    // the notice has been read.
    folder.phone()->execute("INSERT INTO tbl_City_Oghat (City, Tol, Arz) VALUES ('Pole', 0, 89)");
    setSetting("Ogat_City", QStringLiteral("Pole"));
    setSetting("Time_Lock", 3);
    notify(common::Change::PrayerCity | common::Change::Lock);
    EXPECT_EQ(times(), QStringList(5, QString()));
    EXPECT_EQ(w->Announcer->city(), "Pole");
    EXPECT_EQ(w->Lock->lockSeconds(), 180);

    // A city without a row: no coordinates, no times, nothing announced.
    setSetting("Ogat_City", QStringLiteral("Nowhere"));
    notify(common::Change::PrayerCity);
    EXPECT_FALSE(w->Announcer->place().at.known());
    EXPECT_EQ(times(), QStringList(5, QString()));
    clock.set(QDateTime(clock.now().date(), QTime(0, 0)));
    w->TOgat->fire();
    EXPECT_FALSE(forms::find<frm_Azan>());
}

// Coordinates an older file stores as text, with the Persian decimal point
// and Persian digits, give the same times as the numbers.
TEST_F(MainLoad, CoordinatesStoredAsPersianTextGiveTheirTimes)
{
    folder.phone()->execute("INSERT INTO tbl_City_Oghat (City, Tol, Arz) VALUES ('Text', ?, ?), ('Number', 51.39, 35.69)",
                            {QStringLiteral("۵۱٫۳۹"), QStringLiteral("35٫69")});
    setSetting("Ogat_City", QStringLiteral("Number"));
    open();
    const QStringList byNumber = times();
    ASSERT_TRUE(allTimes(byNumber));

    setSetting("Ogat_City", QStringLiteral("Text"));
    notify(common::Change::PrayerCity);
    EXPECT_EQ(times(), byNumber);
}

// The saved city is the city of exactly that name, whatever order the rows
// were stored in and whatever blanks the setting has around it; a part of a
// name, or the empty name, is no city, and nothing is announced.
TEST_F(MainLoad, TheSavedCityIsTheCityOfThatName)
{
    folder.phone()->execute("DELETE FROM tbl_City_Oghat WHERE City = ?", {Tehran});
    folder.phone()->execute("INSERT INTO tbl_City_Oghat (City, Tol, Arz) VALUES (?, 10, 20), (?, 51.39, 35.69)",
                            {Tehran + QStringLiteral(" بزرگ"), Tehran});
    frm_Main* w = open();
    EXPECT_EQ(w->Announcer->place().at, (Coordinates{51.39, 35.69}));

    const struct {
        QString setting;
        bool known;
    } cases[] = {{QStringLiteral(" تهران "), true}, {QStringLiteral("تهر"), false}, {QString(), false}};
    for (const auto& c : cases) {
        setSetting("Ogat_City", c.setting);
        notify(common::Change::PrayerCity);
        EXPECT_EQ(w->Announcer->place().at.known(), c.known) << c.setting.toStdString();
        EXPECT_EQ(allTimes(times()), c.known) << c.setting.toStdString();
        EXPECT_EQ(w->Announcer->city(), c.setting);
    }
}

