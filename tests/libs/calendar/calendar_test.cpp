/*
 * Tests the calendar control in two ways. In the first, it is registered by running REGSVR_EXE,
 * created by class id, and driven through its _Calendar interface, its IControl side and
 * late-bound dispatch. In the second, it is a plain CalendarControl object built in this process.
 * The CalendarHost fixture records each raised event as a "name argument" string in events_, so
 * tests can compare the exact order of events after setting dates, choosing list items or clicking
 * day cells. Child widgets are found by object name, and the 42 day cells form a six-row grid
 * whose column 0 is Saturday. Screenshots of a drawn month and of the year list are saved beside
 * the test executable.
 */
#include "libs/calendar/Vezidare.h"
#include "libs/calendar/calendar_control.h"
#include "libs/calendar/calendar_texts.h"
#include "libs/calendar/hijri.h"
#include "platform/com/client.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "platform/core/clock.h"
#include "platform/dialogs/script.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleOptionViewItem>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace plat::com;
using vezidare::_Calendar;

namespace {

// Builds a QString from a UTF-16 literal, used to compare against the vezidare::texts tables.
QString u16(const char16_t* s) { return QString::fromUtf16(s); }


// A control created as the program creates it, with a sink that writes down
// every event as "name argument".
class CalendarHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry variable points into the fixture's temporary directory before registering,
        // so the tool and createInstance both use this test's own file.
        qputenv("RURAR_COM_REGISTRY", dir_.file("com-classes.tsv").toLocal8Bit());
        // Runs the registration tool with -s on the library; a nonzero exit code stops the test
        // before any object is created.
        ASSERT_EQ(QProcess::execute(QStringLiteral(REGSVR_EXE), {QStringLiteral("-s"), QStringLiteral(VEZIDARE_LIBRARY)}), 0);
        HRESULT h = E_FAIL;
        // h starts as E_FAIL, so the assertion fails unless createInstance reports success.
        cal_ = createInstance<_Calendar>(vezidare::CLSID_Calendar, vezidare::IID__Calendar, &h);
        ASSERT_EQ(h, S_OK);
        // The control side of the same object supplies the widget through Object() and takes the
        // event sink through Advise.
        ASSERT_EQ(cal_.as(IID_IControl, &ctl_), S_OK);
        widget_ = qobject_cast<QWidget*>(ctl_->Object());
        ASSERT_TRUE(widget_);
        sink_ = EventSink::create([this](DISPID id, const DispParams& p) {
            // The dispatch id indexes this table, so SelectDate is 1 through ChangedDay at 4, and
            // entry 0 is unused. The first argument becomes text, or an empty string when the
            // conversion gives no value.
            static const char* names[] = {"", "SelectDate", "ChangedYear", "ChangedMonth", "ChangedDay"};
            events_ << QStringLiteral("%1 %2").arg(QLatin1String(names[id]), variantToString(*argAt(p, 0)).value_or(QString()));
        });
        ctl_->Advise(sink_.get());
    }
    void TearDown() override
    {
        // Detaches the sink before the interfaces are released; ctl_ is still null when SetUp
        // stopped before the control side was obtained.
        if (ctl_)
            ctl_->Advise(nullptr);
        // The control pointer goes before the calendar, and the registry variable is cleared last.
        ctl_.reset();
        cal_.reset();
        qunsetenv("RURAR_COM_REGISTRY");
    }

    // Read the date properties as text, in yyyy/MM/dd form once set, e.g. 1387/01/05.
    QString selected() { Bstr b; cal_->get_SelectedDate(b.out()); return b.text(); }
    QString defaultDate() { Bstr b; cal_->get_DefaultDate(b.out()); return b.text(); }
    void setSelected(const QString& s) { Bstr b(s); ASSERT_EQ(cal_->put_SelectedDate(b.get()), S_OK); }
    void setDefault(const QString& s) { Bstr b(s); ASSERT_EQ(cal_->put_DefaultDate(b.get()), S_OK); }
    // FillDays takes the year by pointer; ConversionsAndMembersByDispatchId checks that it comes
    // back unchanged.
    void fillDays(int month, int year) { std::int16_t y = std::int16_t(year); ASSERT_EQ(cal_->FillDays(std::int16_t(month), &y), S_OK); }
    template <class T>
    T* child(const QString& name) { return widget_->findChild<T*>(name); }
    // Cells are named optDays_0 to optDays_41, six rows of seven filled row by row.
    QRadioButton* cell(int i) { return child<QRadioButton>(QStringLiteral("optDays_%1").arg(i)); }
    // Finds the cell whose text is the day number, or -1 when the month shown lacks that day; e.g.
    // day 31 of 1/1387 sits in cell 35.
    int cellOfDay(int day)
    {
        for (int i = 0; i < 42; ++i)
            if (cell(i)->text() == QString::number(day))
                return i;
        return -1;
    }
    // Counts the cells with text, which is the length of the month drawn, or 0 for an empty grid.
    int daysShown()
    {
        int n = 0;
        for (int i = 0; i < 42; ++i)
            n += !cell(i)->text().isEmpty();
        return n;
    }

    // Holds com-classes.tsv, the registry file named by RURAR_COM_REGISTRY.
    testsupport::TempDir dir_;
    ComPtr<_Calendar> cal_;
    ComPtr<IControl> ctl_;
    ComPtr<EventSink> sink_;
    // Taken from ctl_->Object(); TheHostsWindowMayGoFirst deletes it and then expects Object() to
    // give null.
    QWidget* widget_ = nullptr;
    // Events in the order raised, e.g. "ChangedDay 5"; tests clear it before the step they check.
    QStringList events_;
};

} // namespace

TEST_F(CalendarHost, ChildrenStandWhereTheyBelongAndTheSizeIsFixed)
{
    // The control keeps 351 by 221 even after a resize, so the child positions checked below are
    // fixed.
    EXPECT_EQ(widget_->size(), QSize(351, 221));
    widget_->resize(600, 400);
    EXPECT_EQ(widget_->size(), QSize(351, 221));

    // Saturday at the left, Friday at the right, in the grid and in the header.
    EXPECT_EQ(cell(0)->geometry(), QRect(6, 54, 49, 22));
    EXPECT_EQ(cell(6)->geometry().left(), 294);
    // Rows are 21 pixels apart, so cell 41 in row 5 has its top at 54 + 5 * 21 = 159 and the left
    // edge of column 6.
    EXPECT_EQ(cell(41)->geometry(), QRect(294, 54 + 5 * 21, 49, 22));
    auto* sat = child<QLabel>(QStringLiteral("lblDayTitle_0"));
    auto* fri = child<QLabel>(QStringLiteral("lblDayTitle_6"));
    EXPECT_EQ(sat->text(), u16(vezidare::texts::DayTitles[0]));
    EXPECT_LT(sat->x(), fri->x());
    EXPECT_EQ(sat->geometry().top(), 33);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbYear"))->geometry(), QRect(3, 3, 49, 21));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbMonth"))->geometry(), QRect(54, 3, 76, 21));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblToday"))->geometry(), QRect(195, 189, 85, 19));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblSelected"))->toolTip(), u16(vezidare::texts::SelectedTip));

    // The lists: twelve months, the years 1360 to 1430, nothing chosen; a second fill doubles them.
    auto* years = child<QComboBox>(QStringLiteral("cmbYear"));
    auto* months = child<QComboBox>(QStringLiteral("cmbMonth"));
    ASSERT_EQ(months->count(), 12);
    EXPECT_EQ(months->itemText(0), QStringLiteral("فروردين"));
    // The years 1360 to 1430 inclusive make 1430 - 1360 + 1 = 71 items.
    ASSERT_EQ(years->count(), 71);
    EXPECT_EQ(years->itemText(0), QStringLiteral("1360"));
    EXPECT_EQ(years->itemText(70), QStringLiteral("1430"));
    EXPECT_EQ(years->currentIndex(), -1);
    EXPECT_EQ(months->currentIndex(), -1);
    // FillData appends rather than clearing, so a second call gives 24 months and 142 years, and
    // raises no events.
    ASSERT_EQ(cal_->FillData(), S_OK);
    EXPECT_EQ(months->count(), 24);
    EXPECT_EQ(years->count(), 142);
    EXPECT_TRUE(events_.isEmpty());
}

TEST_F(CalendarHost, MonthGridsFollowTheCycle)
{
    struct Month {
        // firstCell is the cell of day 1, which is also its weekday column with Saturday as 0.
        int month, year, length, firstCell;
    } cases[] = {
        {1, 1387, 31, 5},  // Thursday 20 March 2008
        {12, 1387, 30, 5}, // Thursday 19 February 2009
        {12, 1386, 29, 4}, // Wednesday 20 February 2008
        {12, 1362, 30, 2}, // Monday 20 February 1984; a leap year of the cycle
        {1, 1363, 31, 4},  // Wednesday 21 March 1984
        {1, 1405, 31, 0},  // Saturday 21 March 2026: the first cell
        {12, 1408, 30, 3}, // Tuesday 19 February 2030
        {12, 1407, 29, 2}, // Monday 19 February 2029
    };
    for (const Month& m : cases) {
        fillDays(m.month, m.year);
        EXPECT_EQ(daysShown(), m.length) << m.month << "/" << m.year;
        EXPECT_EQ(cellOfDay(1), m.firstCell) << m.month << "/" << m.year;
        EXPECT_EQ(cellOfDay(m.length), m.length + m.firstCell - 1);
        // The weekday of the first cell's column is that of the first day (Saturday in column 0).
        const int column = (vezidare::toGregorian({m.year, m.month, 1}).dayOfWeek() + 1) % 7;
        EXPECT_EQ(m.firstCell, column) << m.month << "/" << m.year;
        // Blank cells are disabled and filled ones enabled.
        for (int i = 0; i < 42; ++i)
            EXPECT_EQ(cell(i)->isEnabled(), !cell(i)->text().isEmpty());
    }
    fillDays(1, 1387);
    // Day 31 of a 31-day month starting in cell 5 lands in 31 + 5 - 1 = 35.
    EXPECT_EQ(cellOfDay(31), 35);
    // The lists did not move and nothing was raised: the host draws any month.
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbMonth"))->currentIndex(), -1);
    EXPECT_TRUE(events_.isEmpty());
    // An impossible month draws an empty grid rather than failing.
    fillDays(13, 1405);
    EXPECT_EQ(daysShown(), 0);
}

TEST_F(CalendarHost, SettingTheSelectedDateChoosesListsTitleAndDay)
{
    // A two-digit year is read as 13yy, so 87 becomes 1387, and the getter returns it with four
    // digits.
    setSelected(QStringLiteral("87/01/05"));
    EXPECT_EQ(selected(), QStringLiteral("1387/01/05"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbMonth"))->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbYear"))->currentText(), QStringLiteral("1387"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblTitle"))->text(), QLatin1Char(' ') + QStringLiteral("فروردين") + QStringLiteral("  1387"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblSelected"))->text(), QStringLiteral("1387/01/05"));
    EXPECT_TRUE(cell(cellOfDay(5))->isChecked());
    // The month is chosen first (no year yet: no grid), then the year draws it and checks the day.
    EXPECT_EQ(events_, QStringList({"ChangedMonth 1", "SelectDate 1387/01/05", "ChangedDay 5", "ChangedYear 1387"}));

    // Another day of the month shown: only that day's events.
    events_.clear();
    setSelected(QStringLiteral("1387/01/20"));
    EXPECT_EQ(events_, QStringList({"SelectDate 1387/01/20", "ChangedDay 20"}));
    // The same date again: the day is checked already, nothing is raised.
    events_.clear();
    setSelected(QStringLiteral("1387/01/20"));
    EXPECT_TRUE(events_.isEmpty());

    // A date of today's century: 14yy is taken and shown.
    events_.clear();
    setSelected(QStringLiteral("1405/09/23"));
    EXPECT_EQ(selected(), QStringLiteral("1405/09/23"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbYear"))->currentText(), QStringLiteral("1405"));
    EXPECT_EQ(events_, QStringList({"ChangedMonth 9", "SelectDate 1405/09/23", "ChangedDay 23", "ChangedYear 1405"}));
}

TEST_F(CalendarHost, UserChoicesRaiseTheirEventsInOrder)
{
    setSelected(QStringLiteral("1405/01/05"));
    widget_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_));
    events_.clear();

    // A click on a day: SelectDate before ChangedDay.
    QRadioButton* day9 = cell(cellOfDay(9));
    QTest::mouseClick(day9, Qt::LeftButton, {}, QPoint(day9->width() - 8, day9->height() / 2));
    EXPECT_EQ(events_, QStringList({"SelectDate 1405/01/09", "ChangedDay 9"}));
    EXPECT_EQ(selected(), QStringLiteral("1405/01/09"));

    // Another month: the grid is rebuilt, then ChangedMonth; back in the month of
    // the selected date, its day is checked again first.
    auto* months = child<QComboBox>(QStringLiteral("cmbMonth"));
    events_.clear();
    // Setting the index from code emits the same change as a user's pick, so the control raises
    // its events; month 2 of 1405 has 31 days.
    months->setCurrentIndex(1);
    EXPECT_EQ(events_, QStringList({"ChangedMonth 2"}));
    EXPECT_EQ(daysShown(), 31);
    events_.clear();
    months->setCurrentIndex(0);
    EXPECT_EQ(events_, QStringList({"SelectDate 1405/01/09", "ChangedDay 9", "ChangedMonth 1"}));

    // Another year.
    events_.clear();
    // The year list starts at 1360, so index 1387 - 1360 = 27 is 1387; the month stays 1, whose
    // first day is in cell 5.
    child<QComboBox>(QStringLiteral("cmbYear"))->setCurrentIndex(1387 - 1360);
    EXPECT_EQ(events_, QStringList({"ChangedYear 1387"}));
    EXPECT_EQ(cellOfDay(1), 5);

    // The date labels bring their month back.
    events_.clear();
    QTest::mouseClick(child<QLabel>(QStringLiteral("lblSelected")), Qt::LeftButton);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbYear"))->currentText(), QStringLiteral("1405"));
    EXPECT_EQ(events_, QStringList({"SelectDate 1405/01/09", "ChangedDay 9", "ChangedYear 1405"}));
}

// The control's boxes go through the dialog service: a script answers them
// when the control lives in this process (inside the library, the library's
// own copy of the service shows them).
TEST(CalendarControl, InvalidDatesShowTheBoxAndChangeNothing)
{
    plat::dialogs::Script script;
    // Built directly, without registration, so its signals can be spied on.
    vezidare::CalendarControl control;
    control.fillData();
    ASSERT_TRUE(control.setSelectedDate(QStringLiteral("1387/12/30")));
    QSignalSpy selects(&control, &vezidare::CalendarControl::selectDate);
    // Each text fails in its own way: day 30 of month 12 in a common year, month 13, unpadded
    // fields, non-digits, 1405/12/30 and 1505/01/01.
    for (const char* bad : {"1386/12/30", "1387/13/01", "1387/1/5", "abc", "1405/12/30", "1505/01/01"}) {
        const qsizetype before = script.shown().size();
        // One answer is queued before each call that shows a box; pending() at the end checks that
        // none was left unused.
        script.answerBox(plat::dialogs::texts::OkCaption);
        EXPECT_FALSE(control.setSelectedDate(QString::fromLatin1(bad))) << bad;
        ASSERT_EQ(script.shown().size(), before + 1) << bad;
        EXPECT_EQ(script.shown().last().prompt, u16(vezidare::texts::InvalidDate));
        EXPECT_EQ(script.shown().last().title, u16(vezidare::texts::InvalidDateTitle));
        EXPECT_EQ(script.shown().last().icon, plat::dialogs::Icon::Stop);
        // A rejected text keeps the earlier date 1387/12/30, which is valid because 1387 is a leap
        // year.
        EXPECT_EQ(control.selectedDate(), QStringLiteral("1387/12/30"));
        script.answerBox(plat::dialogs::texts::OkCaption);
        EXPECT_FALSE(control.setDefaultDate(QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(script.shown().size(), before + 2) << bad;
        // The default date stays empty because no call setting it succeeded.
        EXPECT_TRUE(control.defaultDate().isEmpty());
    }
    // selectDate is never emitted: the valid date was set before the spy existed.
    EXPECT_EQ(selects.count(), 0);

    script.answerBox(plat::dialogs::texts::OkCaption);
    // about() uses the same box service, so it takes the answer queued just before it.
    control.about();
    EXPECT_EQ(script.shown().last().title, u16(vezidare::texts::AboutTitle));
    EXPECT_TRUE(script.shown().last().prompt.startsWith(QStringLiteral("Orbadeck V1.0")));
    EXPECT_EQ(script.pending(), 0);
}

TEST(CalendarControl, AnEmptyTextIsTodayOfTheProgramsClock)
{
    plat::FakeClock clock(QDateTime(QDate(2026, 3, 29), QTime(12, 0))); // 1405/01/09
    vezidare::CalendarControl control;
    control.fillData();
    // An empty text takes today from the program's clock, here the fake one, not from the system
    // date.
    ASSERT_TRUE(control.setDefaultDate(QString()));
    EXPECT_EQ(control.defaultDate(), QStringLiteral("1405/01/09"));
}

TEST_F(CalendarHost, EmptyTextIsTodayAndTodayIsMarked)
{
    // Today is computed separately from QDate::currentDate in yyyy/MM/dd form.
    const QString today = vezidare::solarText(vezidare::toSolar(QDate::currentDate()));
    setDefault(QString());
    EXPECT_EQ(defaultDate(), today);
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblToday"))->text(), today);
    setSelected(QString());
    EXPECT_EQ(selected(), today);
    // Today is red in its month.
    const int day = today.right(2).toInt();
    EXPECT_EQ(cell(cellOfDay(day))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Some other day must not be red: day 1, or day 2 when today is the 1st.
    EXPECT_NE(cell(cellOfDay(day == 1 ? 2 : 1))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(CalendarHost, AYearBeyondTheListStillShowsItsMonth)
{
    // 1450 lies past the year list, which ends at 1430, so the list has no current item while the
    // grid and title still show the month.
    setSelected(QStringLiteral("1450/03/10"));
    EXPECT_EQ(selected(), QStringLiteral("1450/03/10"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cmbYear"))->currentIndex(), -1);
    EXPECT_TRUE(child<QLabel>(QStringLiteral("lblTitle"))->text().endsWith(QStringLiteral("1450")));
    EXPECT_TRUE(cell(cellOfDay(10))->isChecked());
    EXPECT_TRUE(events_.contains(QStringLiteral("SelectDate 1450/03/10")));
    // A click in that grid gives a date of that year.
    events_.clear();
    // The new date keeps the year 1450 even though no list item holds it.
    cell(cellOfDay(11))->click();
    EXPECT_EQ(selected(), QStringLiteral("1450/03/11"));
}

TEST_F(CalendarHost, PropertiesLoadAndSave)
{
    // LoadProperties takes a map from names to texts; the second argument is true in every call
    // here.
    ASSERT_EQ(ctl_->LoadProperties({{QStringLiteral("DefaultDate"), QStringLiteral("1405/01/01")},
                                    {QStringLiteral("SelectedDate"), QStringLiteral("1405/02/03")}},
                                   true),
              S_OK);
    EXPECT_EQ(defaultDate(), QStringLiteral("1405/01/01"));
    EXPECT_EQ(selected(), QStringLiteral("1405/02/03"));
    QVariantMap bag;
    ASSERT_EQ(ctl_->SaveProperties(&bag), S_OK);
    EXPECT_EQ(bag.value(QStringLiteral("SelectedDate")).toString(), QStringLiteral("1405/02/03"));
    EXPECT_EQ(bag.value(QStringLiteral("DefaultDate")).toString(), QStringLiteral("1405/01/01"));
    // Without a selected date the default one is selected; without either, today.
    ASSERT_EQ(ctl_->LoadProperties({{QStringLiteral("DefaultDate"), QStringLiteral("1387/01/05")}}, true), S_OK);
    EXPECT_EQ(selected(), QStringLiteral("1387/01/05"));
    // An empty bag resets the default date to today.
    ASSERT_EQ(ctl_->LoadProperties({}, true), S_OK);
    EXPECT_EQ(defaultDate(), vezidare::solarText(vezidare::toSolar(QDate::currentDate())));
}

TEST_F(CalendarHost, ConversionsAndMembersByDispatchId)
{
    ComPtr<IDispatch> disp;
    ASSERT_EQ(cal_.as(IID_IDispatch, &disp), S_OK);
    Variant r;
    // The two-digit year 62 is read as 1362, a leap year, so 12/30 exists and maps to 20 March
    // 1984.
    ASSERT_EQ(invoke(disp.get(), vezidare::DISPID_ToMilady, DISPATCH_METHOD, {variantBstr(QStringLiteral("62/12/30"))}, &r), S_OK);
    EXPECT_EQ(variantToString(r), QStringLiteral("1984/03/20"));
    VariantClear(&r);
    Bstr out;
    ASSERT_EQ(cal_->ToMilady(Bstr(QStringLiteral("1387/01/01")).get(), out.out()), S_OK);
    // A four-digit year gives the text "Invalid Enternce" with S_OK rather than a failing HRESULT.
    EXPECT_EQ(out.text(), QStringLiteral("Invalid Enternce"));
    ASSERT_EQ(cal_->ToHijri(Bstr(QStringLiteral("2008-03-20")).get(), out.out()), S_OK);
    EXPECT_TRUE(out.text().endsWith(QStringLiteral("1387")));
    // An unreadable Gregorian text makes ToHijri fail with runtimeError(13) instead of returning
    // text.
    EXPECT_EQ(cal_->ToHijri(Bstr(QStringLiteral("31/31/31")).get(), out.out()), runtimeError(13));

    Variant put = variantBstr(QStringLiteral("1405/01/05"));
    ASSERT_EQ(invoke(disp.get(), vezidare::DISPID_SelectedDate, DISPATCH_PROPERTYPUT, {put}), S_OK);
    VariantClear(&put);
    ASSERT_EQ(invoke(disp.get(), vezidare::DISPID_SelectedDate, DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(variantToString(r), QStringLiteral("1405/01/05"));
    VariantClear(&r);
    std::int16_t year = 1387;
    // The year goes by reference and the month by value as i2 variants.
    ASSERT_EQ(invoke(disp.get(), vezidare::DISPID_FillDays, DISPATCH_METHOD, {variantI2(1), variantRef(&year)}), S_OK);
    EXPECT_EQ(cellOfDay(1), 5);
    EXPECT_EQ(year, 1387);
    DISPID id = 0;
    // Name lookup ignores case: filldata finds FillData.
    ASSERT_EQ(disp->GetIDsOfNames(QStringLiteral("filldata"), &id), S_OK);
    EXPECT_EQ(id, vezidare::DISPID_FillData);
    // An unknown dispatch id gives DISP_E_MEMBERNOTFOUND.
    EXPECT_EQ(invoke(disp.get(), 0x12345, DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND);
    DISPID about = 0;
    ASSERT_EQ(disp->GetIDsOfNames(QStringLiteral("About"), &about), S_OK);
    EXPECT_EQ(about, vezidare::DISPID_About);
}

TEST_F(CalendarHost, TheHostsWindowMayGoFirst)
{
    QWidget window;
    widget_->setParent(&window);
    delete widget_; // as the window's destruction would
    // The control notices the widget's deletion: Object() gives null and both date accessors
    // report E_UNEXPECTED.
    EXPECT_EQ(ctl_->Object(), nullptr);
    Bstr b(QStringLiteral("1405/01/01"));
    EXPECT_EQ(cal_->put_SelectedDate(b.get()), E_UNEXPECTED);
    EXPECT_EQ(cal_->get_SelectedDate(b.out()), E_UNEXPECTED);
}

TEST_F(CalendarHost, ShowsAMonthOf1405)
{
    setDefault(QStringLiteral("1405/09/23"));
    setSelected(QStringLiteral("1405/09/23"));
    widget_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_));
    // grab() renders the shown widget, so the picture has its fixed 351 by 221 size.
    const QImage img = widget_->grab().toImage();
    EXPECT_EQ(img.size(), QSize(351, 221));
    // Beside the test executable, to be looked at.
    const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("calendar-1405.png"));
    EXPECT_TRUE(img.save(out));
    // The title is drawn in red somewhere in its strip.
    bool red = false;
    // Scans x 140 to 339 over the top 22 rows for one strongly red pixel (red above 180, green and
    // blue below 90), and the loops stop at the first one.
    for (int x = 140; x < 340 && !red; ++x)
        for (int y = 0; y < 22 && !red; ++y)
            red = qRed(img.pixel(x, y)) > 180 && qGreen(img.pixel(x, y)) < 90 && qBlue(img.pixel(x, y)) < 90;
    EXPECT_TRUE(red);
}

TEST_F(CalendarHost, TheYearAndMonthListsShowTheirItemsWhole)
{
    setSelected(QStringLiteral("1405/09/23"));
    widget_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_));
    for (const char* name : {"cmbYear", "cmbMonth"}) {
        SCOPED_TRACE(name);
        auto* box = child<QComboBox>(QLatin1String(name));
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // Only the year popup is saved as a picture.
        if (box->objectName() == QLatin1String("cmbYear")) {
            list->window()->grab().save(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("calendar-years.png")));
        }
        // Each item shown has the room it asks for, so that it is drawn whole.
        int shown = 0;
        for (int row = 0; row < box->count(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QRect item = list->visualRect(index);
            // Rows scrolled out of the viewport are skipped, so only visible items are counted and
            // checked.
            if (!list->viewport()->rect().intersects(item))
                continue;
            ++shown;
            QStyleOptionViewItem option;
            option.initFrom(list);
            option.rect = item;
            // The delegate's size hint is the width the text needs, and it must fit in the
            // viewport.
            const QSize wanted = list->itemDelegateForIndex(index)->sizeHint(option, index);
            EXPECT_LE(wanted.width(), list->viewport()->width()) << box->itemText(row).toStdString();
        }
        // Each popup must show at least ten rows at once.
        EXPECT_GE(shown, 10);
        box->hidePopup();
    }
}
