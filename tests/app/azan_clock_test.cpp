// The prayer times on this computer's clock, and when a tick announces them.
#include "app/azan_clock.h"
#include "app/mdDate.h"

#include <gtest/gtest.h>

TEST(AzanClock, LibraryTimesOnTheTehranClock)
{
    const QTimeZone tehran("Asia/Tehran");
    ASSERT_TRUE(tehran.isValid()) << "the system's time-zone data are missing";
    struct Case {
        int y, m, d;
        const char* library;
        const char* local;
    };
    const Case cases[] = {
        // 1401 still kept the summer hour: the library's clock was the real one.
        {1401, 3, 15, "12:05:30", "12:05:30"},
        {1401, 6, 30, "05:02:09", "05:02:09"},
        {1401, 8, 1, "11:40:00", "11:40:00"},
        // No summer hour from 1402 on: one hour off in months 1 to 6, nothing later.
        {1403, 3, 15, "12:05:30", "11:05:30"},
        {1403, 1, 1, "05:02:09", "04:02:09"},
        {1403, 6, 31, "19:59:59", "18:59:59"},
        {1403, 7, 1, "11:50:00", "11:50:00"},
        {1403, 12, 30, "18:00:00", "18:00:00"},
        // Unwrapped noon, and wrapping across midnight after the shift.
        {1403, 2, 10, "24:37:07", "23:37:07"},
        {1403, 2, 10, "00:30:00", "23:30:00"},
        {1401, 10, 1, "24:10:00", "00:10:00"},
    };
    for (const Case& c : cases) {
        const QDate date = DateOfShamsi(c.y, c.m, c.d);
        EXPECT_EQ(AzanTimeOnLocalClock(QString::fromLatin1(c.library), c.m, date, tehran), QString::fromLatin1(c.local))
            << c.y << "/" << c.m << "/" << c.d << " " << c.library;
    }
}

TEST(AzanClock, OtherZonesAndBadTexts)
{
    const QDate date = DateOfShamsi(1403, 8, 1);
    EXPECT_EQ(AzanTimeOnLocalClock("12:00:00", 8, date, QTimeZone::utc()), "08:30:00");
    EXPECT_EQ(AzanTimeOnLocalClock("12:00:00", 2, date, QTimeZone::utc()), "07:30:00");
    for (const char* bad : {"", "12:00", "ab:cd:ef", "12:00:00:00"})
        EXPECT_EQ(AzanTimeOnLocalClock(QString::fromLatin1(bad), 8, date, QTimeZone::utc()), QString()) << bad;
}

namespace {

std::array<QString, 5> times(const char* sobh, const char* zohr)
{
    return {QString::fromLatin1(sobh), QString(), QString::fromLatin1(zohr), QString(), QString()};
}

const QString kCity = QStringLiteral("تهران");

QDateTime at(const char* hms, int ms = 0, int day = 1)
{
    return QDateTime(QDate(2024, 6, day), QTime::fromString(QString::fromLatin1(hms), "HH:mm:ss").addMSecs(ms));
}

} // namespace

TEST(AzanSchedule, ExactSecondAndLateTicks)
{
    AzanSchedule s;
    const auto t = times("05:02:09", "12:05:30");
    EXPECT_TRUE(s.due(at("05:02:08", 500), kCity, t).isEmpty());
    EXPECT_EQ(s.due(at("05:02:09", 500), kCity, t), QList<int>{0});
    EXPECT_TRUE(s.due(at("05:02:10", 500), kCity, t).isEmpty()) << "once a day";

    // A tick that comes 1.8 s late still announces the second it jumped over.
    EXPECT_TRUE(s.due(at("12:05:29", 100), kCity, t).isEmpty());
    EXPECT_EQ(s.due(at("12:05:31", 900), kCity, t), QList<int>{2});
}

// Another city chosen after noon was announced: its noon, later on the clock,
// is announced when it comes; going back to the first city announces nothing
// again that day.
TEST(AzanSchedule, ANewCityHasItsOwnMomentsThatDay)
{
    AzanSchedule s;
    const QString west = QStringLiteral("تبريز");
    EXPECT_EQ(s.due(at("12:05:30"), kCity, times("05:02:09", "12:05:30")), QList<int>{2});
    const auto there = times("05:30:00", "12:35:10");
    EXPECT_TRUE(s.due(at("12:20:00"), west, there).isEmpty());
    EXPECT_EQ(s.due(at("12:35:10"), west, there), QList<int>{2});
    EXPECT_TRUE(s.due(at("12:35:11"), west, there).isEmpty());
    EXPECT_TRUE(s.due(at("12:05:30", 0, 1), kCity, times("05:02:09", "12:05:30")).isEmpty()) << "once for each";
}

TEST(AzanSchedule, NothingStaleAfterAGapOrAClockJump)
{
    AzanSchedule s;
    const auto t = times("05:02:09", "12:05:30");
    EXPECT_TRUE(s.due(at("12:00:00"), kCity, t).isEmpty());
    // A sleep of ten minutes over noon: nothing is announced afterwards.
    EXPECT_TRUE(s.due(at("12:10:00"), kCity, t).isEmpty());
    EXPECT_TRUE(s.due(at("12:10:01"), kCity, t).isEmpty());
    // A clock moved back does not announce again what it passes once more...
    AzanSchedule s2;
    EXPECT_EQ(s2.due(at("12:05:30"), kCity, t), QList<int>{2});
    EXPECT_TRUE(s2.due(at("12:05:29"), kCity, t).isEmpty());
    EXPECT_TRUE(s2.due(at("12:05:30", 10), kCity, t).isEmpty());
    // ...but the next day announces anew; empty times never.
    EXPECT_EQ(s2.due(at("12:05:30", 0, 2), kCity, t), QList<int>{2});
    AzanSchedule s3;
    EXPECT_TRUE(s3.due(at("00:00:00"), kCity, times("", "")).isEmpty());
}
