// The calendar window: it opens on today in the hosted calendar control, looks
// up the occasion of every day chosen, and grows or shrinks with it.
#include "app/tools/frm_Calander.h"
#include "platform/com/client.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "tools_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace toolstest;
namespace forms = plat::forms;

namespace {

class CalendarWindow : public ToolsTest {
protected:
    frm_Calander* open()
    {
        auto* w = forms::instance<frm_Calander>();
        w->show();
        return w;
    }

    static QString selected(frm_Calander* w)
    {
        plat::com::Bstr s;
        w->Calendar->get_SelectedDate(s.out());
        return s.text();
    }

    // Chooses a month and year in the control's lists and clicks a day, as a user does.
    static void pick(frm_Calander* w, int year, int month, int day)
    {
        QWidget* cal = w->calendarWidget();
        cal->findChild<QComboBox*>("cmbYear")->setCurrentText(QString::number(year));
        cal->findChild<QComboBox*>("cmbMonth")->setCurrentIndex(month - 1);
        for (int i = 0; i < 42; ++i) {
            auto* cell = cal->findChild<QRadioButton*>(QStringLiteral("optDays_%1").arg(i));
            if (cell->isEnabled() && cell->text() == QString::number(day)) {
                click(cell);
                return;
            }
        }
        ADD_FAILURE() << "no cell for day " << day;
    }

    static double heightTw(frm_Calander* w) { return w->geometryTw().height(); }
    static bool occasionShown(frm_Calander* w) { return w->LOnvan->isVisible() && w->LMonasebat->isVisible(); }
};

TEST_F(CalendarWindow, OpensOnTodayAndFollowsTheDayChosen)
{
    auto* w = open();
    ASSERT_TRUE(w->calendarWidget());
    EXPECT_EQ(w->calendarWidget()->parentWidget(), w);
    EXPECT_EQ(selected(w), "1405/09/23");
    plat::com::Bstr today;
    w->Calendar->get_DefaultDate(today.out());
    EXPECT_EQ(today.text(), "1405/09/23");
    // 23 Azar has no occasion: the short window.
    EXPECT_FALSE(occasionShown(w));
    EXPECT_EQ(heightTw(w), frm_Calander::HeightWithoutOccasionTw);

    pick(w, 1405, 1, 1);
    EXPECT_EQ(selected(w), "1405/01/01");
    EXPECT_TRUE(occasionShown(w));
    EXPECT_EQ(w->LMonasebat->text(), QStringLiteral("جشن نوروز، آغاز سال نو (تعطیل)"));
    EXPECT_EQ(heightTw(w), frm_Calander::HeightWithOccasionTw);
    EXPECT_EQ(w->TShamsi->text(), "01/01");

    // Another year, the same yearly occasion
    pick(w, 1399, 9, 30);
    EXPECT_TRUE(occasionShown(w));
    EXPECT_EQ(w->LMonasebat->text(), QStringLiteral("شب یلدا"));

    pick(w, 1399, 9, 29);
    EXPECT_FALSE(occasionShown(w));
    EXPECT_EQ(heightTw(w), frm_Calander::HeightWithoutOccasionTw);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(CalendarWindow, OpensTallOnADayWithAnOccasionAndShowsTheFirstOfTwo)
{
    folder.phone()->execute("INSERT INTO tbl_Shamsi (Date, Des) VALUES ('09/23', 'اول'), ('09/23', 'دوم'), ('9/24', 'x')");
    auto* w = open();
    EXPECT_TRUE(occasionShown(w));
    EXPECT_EQ(w->LMonasebat->text(), QStringLiteral("اول"));
    EXPECT_EQ(heightTw(w), frm_Calander::HeightWithOccasionTw);
    // A date stored without its leading zeros is never found.
    pick(w, 1405, 9, 24);
    EXPECT_FALSE(occasionShown(w));
}

TEST_F(CalendarWindow, ClosesWithItsControlAndOpensAgainOnToday)
{
    auto* w = open();
    pick(w, 1405, 1, 1);
    click(w->frame.cmd_Exit);
    settle();
    EXPECT_FALSE(forms::find<frm_Calander>());
    EXPECT_EQ(modMain.Idle_Count, 0);

    w = open();
    EXPECT_EQ(selected(w), "1405/09/23");
    EXPECT_FALSE(occasionShown(w));
}

} // namespace
