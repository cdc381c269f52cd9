// The reminders' plain rules: time texts, the due test, the editor's
// clamping and the snooze arithmetic.
#include "app/mdDate.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_texts.h"

#include <gtest/gtest.h>

using namespace reminders;

// rowTimeText pads the hour and the minute of a plain H:M text to two digits each. It does not
// check ranges ("24:00" and "10:60" come back as they are), and a text with a blank, a three-digit
// hour or no colon is returned unchanged.
TEST(ReminderRules, StoredTimesAreBroughtToTwoDigitsAndQueriedByEverySpelling)
{
    const struct {
        const char* stored;
        const char* clock;
    } cases[] = {
        {"07:05", "07:05"}, {"7:5", "07:05"}, {"7:05", "07:05"}, {"23:59", "23:59"}, {"0:0", "00:00"},
        {"24:00", "24:00"}, {"10:60", "10:60"}, {"", ""},           {"abc", "abc"},   {"007:05", "007:05"},
        {" 7:05", " 7:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowTimeText(c.stored), QString(c.clock)) << c.stored;

    // spellingsOf lists each form with and without the leading zeros: "07:05" has four, "10:30"
    // has no zero to drop and stays one, and "00:40" has two because only its hour can drop a
    // zero.
    EXPECT_EQ(spellingsOf("07:05"), (QStringList{"07:05", "07:5", "7:05", "7:5"}));
    EXPECT_EQ(spellingsOf("10:30"), (QStringList{"10:30"}));
    EXPECT_EQ(spellingsOf("00:40"), (QStringList{"00:40", "0:40"}));
    // Every spelling reads back as the clock text, so a query by them misses no due row.
    for (int m = 0; m < 24 * 60; m += 7) {
        const QString clock = clockText(QTime(m / 60, m % 60));
        for (const QString& s : spellingsOf(clock))
            EXPECT_EQ(rowTimeText(s), clock) << qPrintable(s);
    }
}

TEST(ReminderRules, TodayNamesTheWeekdayAsToShamsiDoes)
{
    const Today t = todayOf(QDate(2023, 8, 8));
    EXPECT_EQ(t.date, "1402/05/17");
    // The names are indexed from Saturday, which is 0, so Tuesday is index 3; 5 August 2023 is a
    // Saturday.
    EXPECT_EQ(t.weekday, texts::Weekdays.at(3)) << "a Tuesday; its name holds a blank";
    EXPECT_EQ(t.dayOfMonth, 17);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(todayOf(QDate(2023, 8, 5).addDays(i)).weekday, texts::Weekdays.at(i)) << "Saturday first";
}

// The Definition fields here are ID, kind, date, weekday, month day and time. Only the field that
// matches the kind is filled, and complete holds the date of the last firing or "0".
TEST(ReminderRules, DueTestOfEachKind)
{
    const Today t = todayOf(QDate(2023, 8, 8)); // 1402/05/17, Tuesday
    const QString tuesday = texts::Weekdays.at(3);
    const struct {
        const char* what;
        Definition d;
        QString complete;
        bool due;
    } cases[] = {
        {"once on its day", {1, "Once", "1402/05/17", "", "", "10:30"}, "0", true},
        {"once on another day", {1, "Once", "1402/05/18", "", "", "10:30"}, "0", false},
        {"once with an incomplete date", {1, "Once", "1402/05/1_", "", "", "10:30"}, "0", false},
        {"daily", {1, "EDay", "", "", "", "10:30"}, "1402/05/16", true},
        {"daily in another minute", {1, "EDay", "", "", "", "10:31"}, "0", false},
        {"daily, short time text", {1, "EDay", "", "", "", "10:30"}, "0", true},
        {"daily, fired today", {1, "EDay", "", "", "", "10:30"}, "1402/05/17", false},
        {"weekly on its weekday", {1, "EWeek", "", tuesday, "", "10:30"}, "0", true},
        {"weekly on another weekday", {1, "EWeek", "", texts::Weekdays.at(4), "", "10:30"}, "0", false},
        {"monthly, 17", {1, "EMonth", "", "", "17", "10:30"}, "0", true},
        {"monthly, 017 reads as 17", {1, "EMonth", "", "", "017", "10:30"}, "0", true},
        {"monthly, 16", {1, "EMonth", "", "", "16", "10:30"}, "0", false},
        {"monthly, empty", {1, "EMonth", "", "", "", "10:30"}, "0", false},
        {"kind in other letter case", {1, "eday", "", "", "", "10:30"}, "0", false},
        {"unknown kind", {1, "Yearly", "", "", "", "10:30"}, "0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDue(c.d, c.complete, "10:30", t), c.due) << c.what;

    // The stored time is brought to two digits before it is compared with the clock text, so "7:5"
    // matches "07:05".
    EXPECT_TRUE(isDue({1, "EDay", "", "", "", "7:5"}, "0", "07:05", t)) << "a stored 7:5 reads as 07:05";
    // 5 August 2023 is 1402/05/14, three days before 1402/05/17, and 27 July 2023 is 1402/05/05.
    // The month day is compared as a number, so "5" matches day 05.
    EXPECT_EQ(todayOf(QDate(2023, 8, 5)).dayOfMonth, 14);
    EXPECT_TRUE(isDue({1, "EMonth", "", "", "5", "10:30"}, "0", "10:30", todayOf(QDate(2023, 7, 27))))
        << "1402/05/05: 05 equals 5";
}

TEST(ReminderRules, MonthlyOnThe31stFiresOnlyInMonthsThatHaveOne)
{
    int fired = 0;
    const Definition d{1, "EMonth", "", "", "31", "10:30"};
    // The loop walks the days of the year 1402. Only its first six months have 31 days, so a
    // reminder on the 31st is due six times.
    for (QDate day(2023, 3, 21); day < QDate(2024, 3, 20); day = day.addDays(1)) // 1402
        fired += isDue(d, "0", "10:30", todayOf(day)) ? 1 : 0;
    EXPECT_EQ(fired, 6);
}

// isWholeDate only rejects texts that still hold the mask's underscores; "1402/13/45" counts as
// whole. isCalendarDate also requires two-digit parts and a real day: 1403/12/30 exists but
// 1404/12/30 does not, and 1405/06/31 exists but 1405/07/31 does not.
TEST(ReminderRules, AOneTimeDateMustBeWholeAndADayOfTheCalendar)
{
    const struct {
        const char* text;
        bool whole;
        bool calendar;
    } cases[] = {
        {"1402/05/17", true, true},  {"1403/12/30", true, true},  {"1405/06/31", true, true},
        {"1402/06/__", false, false}, {"____/__/__", false, false}, {"1402/13/45", true, false},
        {"1405/07/31", true, false}, {"1404/12/30", true, false}, {"1402/00/10", true, false},
        {"1402/5/17", true, false},  {"1331/12/29", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isWholeDate(c.text), c.whole) << c.text;
        EXPECT_EQ(isCalendarDate(c.text), c.calendar) << c.text;
    }
}

// A typed value is read from its leading digits, Persian digits included, so "12ab" gives 12;
// empty text or text with no digits gives 00. The value is clamped to 0–23 for the hour and 0–59
// for the minute. The texts kept follow the table exactly: a bare "9" stays "9", " 7" and "007"
// become "07", and a negative value gives "00" as an hour but "0" as a minute.
TEST(ReminderRules, LeavingTheHourOrMinuteBoxBringsItIntoRange)
{
    const struct {
        const char* typed;
        const char* hour;
        int hourValue;
        const char* minute;
        int minuteValue;
    } cases[] = {
        {"25", "23", 23, "25", 25},  {"-3", "00", 0, "0", 0},   {"75", "23", 23, "59", 59},
        {"-1", "00", 0, "0", 0},     {"9", "9", 9, "9", 9},     {"09", "09", 9, "09", 9},
        {"", "00", 0, "00", 0},      {"ab", "00", 0, "00", 0},  {"12ab", "12", 12, "12", 12},
        {" 7", "07", 7, "07", 7},    {"007", "07", 7, "07", 7}, {"۱۲", "12", 12, "12", 12},
    };
    for (const auto& c : cases) {
        const Clamped h = clampHour(QString::fromUtf8(c.typed));
        EXPECT_EQ(h.text, QString(c.hour)) << c.typed;
        EXPECT_EQ(h.value, c.hourValue) << c.typed;
        const Clamped m = clampMinute(QString::fromUtf8(c.typed));
        EXPECT_EQ(m.text, QString(c.minute)) << c.typed;
        EXPECT_EQ(m.value, c.minuteValue) << c.typed;
    }
}

// snooze adds the delay in minutes and wraps past midnight: 23:55 + 10 gives 00:05, 1440 gives the
// same time back, and 32767 is 22 days plus 1087 minutes, which is 18:07. Fractions round half to
// even, so 2.5 gives 2 and 3.5 gives 4; blanks around the delay are ignored and Persian digits are
// read.
TEST(ReminderRules, SnoozeMovesTheScheduledTime)
{
    const struct {
        const char* hour;
        const char* minute;
        const char* delay;
        const char* time;
    } cases[] = {
        {"08", "30", "10", "08:40"},   {"23", "55", "10", "00:05"},  {"10", "45", "90", "12:15"},
        {"09", "02", "5", "09:07"},    {"10", "00", "10", "10:10"},  {"7", "5", "0", "07:05"},
        {"10", "00", "2.5", "10:02"},  {"10", "00", "3.5", "10:04"}, {"10", "00", "0.4", "10:00"},
        {"10", "00", " 15 ", "10:15"}, {"00", "00", "1440", "00:00"}, {"00", "00", "32767", "18:07"},
        {"10", "00", "۲", "10:02"},
    };
    for (const auto& c : cases) {
        const auto moved = snooze(c.hour, c.minute, QString::fromUtf8(c.delay));
        ASSERT_TRUE(moved) << c.delay;
        EXPECT_EQ(moved->time, QString(c.time)) << c.hour << ":" << c.minute << " + " << c.delay;
        EXPECT_EQ(moved->hour, moved->time.left(2));
        EXPECT_EQ(moved->minute, moved->time.mid(3));
    }
}

// snoozeAt counts from the scheduled time while scheduled plus delay is still after the current
// minute. Otherwise it counts from the current minute, with seconds dropped: at 10:15:20, 10:00 +
// 10 has passed, so the result is 10:15 + 10 = 10:25. A result past midnight moves the day
// forward.
TEST(ReminderRules, ALateSnoozeCountsFromItsMoment)
{
    const QDate day(2023, 8, 8);
    const struct {
        const char* scheduled;
        const char* now;
        const char* delay;
        const char* time;
        int days; // the day it comes, after the scheduled day
    } cases[] = {
        {"10:00", "10:05", "10", "10:10", 0}, // still to come: from the scheduled time
        {"10:00", "10:15", "10", "10:25", 0}, // 10:10 has passed: from the snooze
        {"23:55", "23:56", "10", "00:05", 1}, // over midnight, on the next day
        {"01:41", "01:43", "1", "01:44", 0},
        {"10:00", "10:10", "10", "10:20", 0}, // 10:10 is the snooze's own minute
        {"23:50", "23:58", "5", "00:03", 1},
    };
    for (const auto& c : cases) {
        // The extra 20 seconds check that seconds never leak into the result.
        const QTime now = QTime::fromString(c.now, "hh:mm").addSecs(20);
        const auto s = snoozeAt(day, QString(c.scheduled).left(2), QString(c.scheduled).mid(3), c.delay,
                                QDateTime(day, now));
        ASSERT_TRUE(s) << c.scheduled;
        EXPECT_EQ(s->moved.time, QString(c.time)) << c.scheduled << " at " << c.now << " + " << c.delay;
        EXPECT_EQ(s->moved.hour + ':' + s->moved.minute, s->moved.time);
        EXPECT_EQ(s->day, day.addDays(c.days)) << c.scheduled << " at " << c.now << " + " << c.delay;
    }
    // A reminder fired on an earlier day (its pop-up left open) comes back from today.
    const auto late = snoozeAt(day.addDays(-1), "10", "00", "10", QDateTime(day, QTime(9, 0)));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->moved.time, "09:10");
    EXPECT_EQ(late->day, day);
    // The optional last argument receives the reason for a refusal.
    SnoozeRefusal why = SnoozeRefusal::None;
    EXPECT_FALSE(snoozeAt(day, "10", "00", "x", QDateTime(day, QTime(11, 0)), &why));
    EXPECT_EQ(why, SnoozeRefusal::Delay);
}

// A delay is refused when it is empty, not a plain number, negative, infinite or NaN, uses a comma
// as the decimal sign, or when the stored minute plus the delay passes 32767: 10 + 32758 = 32768
// is refused, while 10 + 32757 is accepted. A bad stored hour or an empty minute is refused as
// StoredTime.
TEST(ReminderRules, SnoozeRefusesWhatItCannotCompute)
{
    const struct {
        const char* hour;
        const char* minute;
        const char* delay;
        SnoozeRefusal why;
    } cases[] = {
        {"10", "00", "", SnoozeRefusal::Delay},       {"10", "00", "abc", SnoozeRefusal::Delay},
        {"10", "00", "5min", SnoozeRefusal::Delay},    {"10", "00", "-1", SnoozeRefusal::Delay},
        {"10", "00", "inf", SnoozeRefusal::Delay},     {"10", "00", "nan", SnoozeRefusal::Delay},
        {"10", "10", "32758", SnoozeRefusal::Delay},   {"10", "00", "1,5", SnoozeRefusal::Delay},
        {"xx", "00", "10", SnoozeRefusal::StoredTime}, {"10", "", "10", SnoozeRefusal::StoredTime},
    };
    for (const auto& c : cases) {
        SnoozeRefusal why = SnoozeRefusal::None;
        EXPECT_FALSE(snooze(c.hour, c.minute, c.delay, &why)) << c.delay;
        EXPECT_EQ(why, c.why) << c.hour << ":" << c.minute << " + " << c.delay;
    }
    EXPECT_TRUE(snooze("10", "10", "32757")) << "minute plus delay may reach 32767";
}

// popupPlace places the first pop-up in the middle of the area and keeps later ones clear of those
// already taken, for as long as the area has room.
TEST(ReminderRules, PopUpsOpenAtOnceStandSideBySideInsideTheDesktop)
{
    const QRect area(0, 0, 1366, 738);
    const QSize size(380, 230);
    QList<QRect> taken;
    for (int i = 0; i < 9; ++i) {
        const QRect place(popupPlace(area, size, taken), size);
        EXPECT_TRUE(area.contains(place)) << i;
        for (const QRect& t : taken)
            EXPECT_FALSE(t.intersects(place)) << "pop-up " << i << " covers another";
        taken << place;
    }
    EXPECT_EQ(taken.first().center(), area.center()) << "the first stands in the middle";

    // No free place left: a step down and left for each one open, still inside.
    const QPoint tenth = popupPlace(area, size, taken);
    EXPECT_TRUE(area.contains(QRect(tenth, size)));
    EXPECT_NE(tenth, taken.first().topLeft());
    // A desktop too small for a second whole one still shows its caption strip apart.
    const QRect small(0, 0, 400, 300);
    const QPoint first = popupPlace(small, size, {});
    const QPoint second = popupPlace(small, size, {QRect(first, size)});
    EXPECT_TRUE(small.contains(QRect(second, size)));
    EXPECT_NE(second.y(), first.y());
}
