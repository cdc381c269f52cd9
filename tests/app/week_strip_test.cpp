// Today's texts of the main window's week strip and hidden boxes.
#include "app/mdDate.h"
#include "app/week_strip.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 Theme = 0x00808000;
constexpr qint64 White = 0x00FFFFFF;
constexpr qint64 Black = 0;
constexpr qint64 DarkRed = 0x000000C0;

} // namespace

TEST(WeekStrip, TodaysPlaceAndTheCaptionsOfItsWeek)
{
    struct Case {
        QDate date;
        int position;
        std::array<const char*, 7> captions;
    };
    const Case cases[] = {
        // Saturday 5 Farvardin 1402: the strip runs from today to today + 6
        {QDate(2023, 3, 25), 1, {"5", "6", "7", "8", "9", "10", "11"}},
        // Friday: from today - 6 to today
        {QDate(2023, 3, 31), 7, {"5", "6", "7", "8", "9", "10", "11"}},
        // Tuesday 1403/01/07
        {QDate(2024, 3, 26), 4, {"4", "5", "6", "7", "8", "9", "10"}},
        // across the end of Shahrivar (31 days) into Mehr
        {QDate(2024, 9, 21), 1, {"31", "1", "2", "3", "4", "5", "6"}},
    };
    for (const Case& c : cases) {
        const TodayTexts t = TodayTextsOf(c.date);
        EXPECT_EQ(t.position, c.position) << c.date.toString().toStdString();
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(t.captions[k], QString::fromLatin1(c.captions[k])) << c.date.toString().toStdString() << " W" << k + 1;
        EXPECT_EQ(t.T1, WeekdayNames()[c.position - 1]);
    }
}

TEST(WeekStrip, HiddenBoxesAndDateLine)
{
    // 1403/09/05
    const QDate d = DateOfShamsi(1403, 9, 5);
    const TodayTexts t = TodayTextsOf(d);
    EXPECT_EQ(ToShamsi(d, 0), "1403/09/05");
    EXPECT_EQ(t.TShamsi, "09/05");
    EXPECT_EQ(t.captions[t.position - 1], "5");
    EXPECT_EQ(t.LDate, QStringLiteral("امروز ، ") + ToShamsi(d, 3));
    EXPECT_EQ(t.T1, ToShamsi(d, 2).section(QLatin1Char(' '), 0, -2));
}

TEST(WeekStrip, ColourRule)
{
    // Tuesday: today in the theme colour, Friday's text dark red, the rest black on white.
    for (int k = 1; k <= 7; ++k) {
        const DayColors c = DayLabelColors(k, 4, Theme);
        const DayColors expected = k == 4 ? DayColors{Theme, White} : k == 7 ? DayColors{White, DarkRed} : DayColors{White, Black};
        EXPECT_EQ(c.back, expected.back) << k;
        EXPECT_EQ(c.fore, expected.fore) << k;
    }
    // Friday: no label carries the theme colour.
    for (int k = 1; k <= 7; ++k) {
        const DayColors c = DayLabelColors(k, 7, Theme);
        EXPECT_NE(c.back, Theme);
        EXPECT_EQ(c.fore == White, k == 7);
    }
}

TEST(WeekStrip, EveryDayOfAYearHasOneNameAndOneWhiteLabel)
{
    const QDate start(2024, 3, 20);
    for (int i = 0; i < 366; ++i) {
        const TodayTexts t = TodayTextsOf(start.addDays(i));
        ASSERT_GE(t.position, 1) << t.T1.toStdString();
        // Saturday first: Qt counts Monday 1 .. Sunday 7.
        EXPECT_EQ(t.position, (t.date.dayOfWeek() + 1) % 7 + 1);
        int white = 0;
        for (int k = 1; k <= 7; ++k)
            white += DayLabelColors(k, t.position, Theme).fore == White;
        EXPECT_EQ(white, 1);
    }
}
