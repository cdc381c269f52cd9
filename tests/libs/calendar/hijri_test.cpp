/*
 * Tests the date conversions between Gregorian and solar dates. MiladyToHijri is checked in its
 * numeric yy/MM/dd and named forms, and HijriToMilady with its error texts. toGregorian, toSolar
 * and the leap years are checked on every day from 1300 to 1500. readControlDate, the parser for
 * the control's date texts, is checked last. An empty text means today, and a FakeClock fixes
 * today at 2008-03-20 in one test.
 */
#include "libs/calendar/hijri.h"
#include "platform/core/clock.h"

#include <gtest/gtest.h>

using namespace vezidare;

TEST(MiladyToHijri, NumericFormAcrossLeapYearsOfBothCalendars)
{
    // Numeric results drop the century: 1387 shows as 87 and 1405 as 05.
    const std::pair<const char*, const char*> cases[] = {
        {"2007-03-20", "85/12/29"}, {"2007-03-21", "86/01/01"}, {"2008-02-29", "86/12/10"},
        {"2008-03-19", "86/12/29"}, {"2008-03-20", "87/01/01"}, {"2008-04-01", "87/01/13"},
        {"1997-01-20", "75/11/01"}, {"1997-03-20", "75/12/30"}, {"1997-03-21", "76/01/01"},
        {"1992-03-20", "70/12/30"}, {"2000-01-01", "78/10/11"}, {"2019-01-20", "97/10/30"},
        // Beyond 2028 the day count stays on the cycle: 1407 is common, 1408 leap.
        {"2026-03-21", "05/01/01"}, {"2029-03-20", "08/01/01"}, {"2030-03-20", "08/12/30"},
        {"2030-03-21", "09/01/01"}, {"2008/3/20", "87/01/01"},
    };
    for (const auto& [g, s] : cases)
        EXPECT_EQ(MiladyToHijri(QString::fromLatin1(g), true), QString::fromLatin1(s)) << g;
    EXPECT_FALSE(MiladyToHijri(QStringLiteral("not a date"), true).has_value());
    EXPECT_EQ(MiladyToHijri(QString(), true), MiladyToHijri(QDate::currentDate(), true));
    plat::FakeClock clock(QDateTime(QDate(2008, 3, 20), QTime(9, 0)));
    EXPECT_EQ(MiladyToHijri(QString(), true), QStringLiteral("87/01/01")) << "today is the program's clock's";
}

TEST(MiladyToHijri, NamedFormHasWeekdayDayMonthAndYear)
{
    // Weekday (Sunday spelled with the Arabic kaf), blanks as the long form has always had them.
    EXPECT_EQ(MiladyToHijri(QStringLiteral("2008-03-20"), false),
              QString::fromUtf8("پنجشنبه   1 فروردين   1387"));
    EXPECT_EQ(MiladyToHijri(QStringLiteral("1997-03-20"), false),
              QString::fromUtf8("پنجشنبه   30 اسفند   1375"));
    EXPECT_EQ(MiladyToHijri(QStringLiteral("2026-12-13"), false)->left(6), QString::fromUtf16(u"\u064A\u0643\u0634\u0646\u0628\u0647"));
}

TEST(HijriToMilady, ConvertsOrNamesTheFirstFault)
{
    // Faults are checked in order of year, month and day, so ab/13/00 reports the year. A text of
    // the wrong shape, like 8/01/01 or 1387/01/01, gives Invalid Enternce.
    const std::pair<const char*, const char*> cases[] = {
        {"87/01/01", "2008/03/20"}, {"86/01/01", "2007/03/21"}, {"87/01/12", "2008/03/31"},
        {"87/01/13", "2008/04/01"}, {"87/06/31", "2008/09/21"}, {"79/10/12", "2001/01/01"},
        {"84/10/11", "2006/01/01"}, {"87/12/30", "2009/03/20"}, {"99/12/30", "2021/03/20"},
        // The cycle's leap years, where a plain four-year rule goes wrong.
        {"62/12/30", "1984/03/20"}, {"63/01/01", "1984/03/21"}, {"66/12/30", "1988/03/20"},
        {"71/01/01", "1992/03/21"}, {"67/12/29", "1989/03/20"},
        {"86/12/30", "Invalid Day"}, {"63/12/30", "Invalid Day"}, {"87/07/31", "Invalid Day"},
        {"87/01/00", "Invalid Day"}, {"87/13/01", "Invalid Month"}, {"87/00/01", "Invalid Month"},
        {"ab/01/01", "Invalid Year"}, {"ab/13/00", "Invalid Year"}, {"8/01/01", "Invalid Enternce"},
        {"1387/01/01", "Invalid Enternce"}, {"", "Invalid Enternce"},
        {"87-01-05", "2008/03/24"}, // separators are not looked at
    };
    for (const auto& [s, g] : cases)
        EXPECT_EQ(HijriToMilady(QString::fromLatin1(s)), QString::fromLatin1(g)) << s;
}

TEST(SolarCalendar, ConversionsAreInverseOnEveryDay)
{
    // Walks every day of 1300 to 1500, checking that toGregorian gives consecutive days and that
    // toSolar undoes it.
    int leapYears = 0;
    for (int y = 1300; y <= 1500; ++y) {
        leapYears += isLeapSolarYear(y);
        QDate expected = toGregorian({y, 1, 1});
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= solarMonthLength(y, m); ++d) {
                const QDate g = toGregorian({y, m, d});
                ASSERT_EQ(g, expected) << y << "/" << m << "/" << d; // consecutive days
                ASSERT_EQ(toSolar(g), (SolarDate{y, m, d}));
                // The two-digit forms cover only 1300 to 1399, since yy is y - 1300; e.g. 1387/1/5
                // becomes 87/01/05.
                if (y < 1400) {
                    const QString yy = QStringLiteral("%1/%2/%3").arg(y - 1300, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
                    ASSERT_EQ(HijriToMilady(yy), g.toString(QStringLiteral("yyyy/MM/dd")));
                    ASSERT_EQ(MiladyToHijri(g, true), yy);
                }
                expected = expected.addDays(1);
            }
        }
    }
    // 201 years hold six 33-year cycles, giving 48 leap years, and the three years left hold 49 -
    // 48 = 1 more.
    EXPECT_EQ(leapYears, 49); // 8 in 33 years
    for (int y : {1362, 1366, 1370, 1375, 1387, 1399, 1403, 1408})
        EXPECT_TRUE(isLeapSolarYear(y)) << y;
    for (int y : {1363, 1367, 1371, 1386, 1404, 1405, 1407})
        EXPECT_FALSE(isLeapSolarYear(y)) << y;
}

TEST(SolarCalendar, DatesTheControlTakes)
{
    // Two- or four-digit years with two-digit month and day are taken; 87/01/05 becomes 1387,
    // while 13/01/05 is refused.
    const std::pair<const char*, std::optional<SolarDate>> cases[] = {
        {"1387/01/05", SolarDate{1387, 1, 5}}, {"87/01/05", SolarDate{1387, 1, 5}},
        {"1405/09/23", SolarDate{1405, 9, 23}}, {"1408/12/30", SolarDate{1408, 12, 30}},
        {"1362/12/30", SolarDate{1362, 12, 30}}, {"1387/12/30", SolarDate{1387, 12, 30}},
        {"1386/12/30", std::nullopt}, {"1405/12/30", std::nullopt}, {"1387/13/01", std::nullopt},
        {"1387/1/5", std::nullopt}, {"abc", std::nullopt}, {"1505/01/01", std::nullopt},
        {"13/01/05", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(readControlDate(QString::fromLatin1(text)), date) << text;
}
