/*
 * Checks the Shamsi calendar helpers. ToShamsi formats a QDate or QDateTime in formats 0 to 3,
 * DaysToShamsi turns a day count from 1332/01/01 into year, month and day, IsShamsiLeap tells leap
 * years, and DateOfShamsi turns a Shamsi date back into a QDate. The tests cover year and
 * half-year boundaries, the empty text for dates before 21 March 1953 or invalid dates, the leap
 * years from 1332 to 1420, day-by-day continuity, the sort order of format 0, and round trips over
 * 2020 to 2025.
 */
#include "app/mdDate.h"

#include <gtest/gtest.h>

namespace {

// These spellings must match the formatter's output character for character, because they build
// the expected texts of formats 1 to 3.
const QString Farvardin = QString::fromUtf16(u"فروردين");
const QString Mehr = QString::fromUtf16(u"مهر");
const QString Esfand = QString::fromUtf16(u"اسفند");
const QString Thursday = QString::fromUtf16(u"پنجشنبه");
const QString Sunday = QString::fromUtf16(u"يکشنبه");
const QString Saturday = QString::fromUtf16(u"شنبه");

} // namespace

TEST(ShamsiDate, FormatZeroOverYearAndHalfYearBoundaries)
{
    struct Case {
        QDate date;
        const char* text;
    };
    // 1954-03-20 is 1332/12/29 because 1332 is not a leap year. 2013-09-22 is 1392/06/31, the last
    // day of the 31-day months, and the next day starts month 7.
    const Case cases[] = {
        {QDate(1953, 3, 21), "1332/01/01"},
        {QDate(1954, 3, 20), "1332/12/29"},
        {QDate(1954, 3, 21), "1333/01/01"},
        {QDate(1955, 3, 21), "1333/12/30"}, // 1333 is a leap year
        {QDate(2013, 3, 21), "1392/01/01"},
        {QDate(2013, 9, 22), "1392/06/31"},
        {QDate(2013, 9, 23), "1392/07/01"},
        {QDate(2021, 3, 20), "1399/12/30"},
        {QDate(2021, 3, 21), "1400/01/01"},
        {QDate(2023, 11, 6), "1402/08/15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToShamsi(c.date), QString::fromLatin1(c.text)) << c.date.toString(Qt::ISODate).toStdString();
        // Leaving out the format gives the same text as format 0.
        EXPECT_EQ(ToShamsi(c.date, 0), QString::fromLatin1(c.text));
    }
}

TEST(ShamsiDate, TheFourFormatsOfOneDay)
{
    const QDate d(2013, 3, 21); // a Thursday
    // Format 0 pads month and day to two digits. Format 1 gives the day, the month name and the
    // year. Format 2 gives the weekday and the date without padding. Format 3 separates its parts
    // with two spaces.
    EXPECT_EQ(ToShamsi(d, 0), "1392/01/01");
    EXPECT_EQ(ToShamsi(d, 1), "1 " + Farvardin + " 1392");
    EXPECT_EQ(ToShamsi(d, 2), Thursday + " 1392/1/1");
    EXPECT_EQ(ToShamsi(d, 3), Thursday + "  1  " + Farvardin + "  1392");

    const QDate e(2013, 9, 29); // a Sunday, 7 Mehr 1392
    EXPECT_EQ(ToShamsi(e, 1), "7 " + Mehr + " 1392");
    EXPECT_EQ(ToShamsi(e, 2), Sunday + " 1392/7/7");
    EXPECT_EQ(ToShamsi(QDate(2021, 3, 20), 3), Saturday + "  30  " + Esfand + "  1399");

    // Any format outside 0 to 3 gives the empty text.
    for (int format : {-1, 4, 99})
        EXPECT_EQ(ToShamsi(d, format), "") << format;
}

TEST(ShamsiDate, TimeOfDayIsIgnored)
{
    const QDate d(2021, 3, 20);
    for (int format = 0; format <= 3; ++format) {
        EXPECT_EQ(ToShamsi(QDateTime(d, QTime(23, 59, 59)), format), ToShamsi(d, format));
        EXPECT_EQ(ToShamsi(QDateTime(d, QTime(0, 0)), format), ToShamsi(d, format));
    }
}

TEST(ShamsiDate, DatesBeforeTheEpochAndInvalidDatesGiveTheEmptyText)
{
    for (int format = 0; format <= 3; ++format) {
        EXPECT_EQ(ToShamsi(QDate(1953, 3, 20), format), "");
        EXPECT_EQ(ToShamsi(QDate(1900, 1, 1), format), "");
        EXPECT_EQ(ToShamsi(QDate(), format), "");
    }
    // Starts the outputs at -1, so the checks show that a failed conversion writes none of them.
    int y = -1, m = -1, d = -1;
    EXPECT_FALSE(DaysToShamsi(-1, y, m, d));
    EXPECT_EQ(y, -1);
    EXPECT_EQ(m, -1);
    EXPECT_EQ(d, -1);
}

TEST(ShamsiDate, LeapYearsFrom1332To1420FollowThe32YearRule)
{
    const QList<int> leap = {1333, 1337, 1342, 1346, 1350, 1354, 1358, 1362, 1366, 1370, 1375,
                             1379, 1383, 1387, 1391, 1395, 1399, 1403, 1408, 1412, 1416, 1420};
    for (int year = 1332; year <= 1420; ++year)
        EXPECT_EQ(IsShamsiLeap(year), leap.contains(year)) << year;
    // The rule is kept unchanged beyond that range.
    EXPECT_TRUE(IsShamsiLeap(1436));
    EXPECT_TRUE(IsShamsiLeap(1437));
}

TEST(ShamsiDate, EveryDayFollowsThePreviousOne)
{
    // Over the 89 years of the table: days advance one by one, months have
    // 31, 30 and 29 or 30 days, and a year has 366 days exactly when leap.
    int py = 0, pm = 0, pd = 0;
    ASSERT_TRUE(DaysToShamsi(0, py, pm, pd));
    EXPECT_EQ(QList<int>({py, pm, pd}), QList<int>({1332, 1, 1}));
    // 89 × 366 = 32574 is more than the 32507 days of 1332 to 1420 (89 × 365 plus 22 leap days),
    // so the loop runs on into 1421.
    for (qint64 n = 1; n < 89 * 366; ++n) {
        int y = 0, m = 0, d = 0;
        ASSERT_TRUE(DaysToShamsi(n, y, m, d));
        if (d != pd + 1) {
            // The length of the previous month: months 1 to 6 have 31 days, months 7 to 11 have
            // 30, and month 12 has 30 in a leap year and 29 otherwise.
            const int length = pm <= 6 ? 31 : pm <= 11 ? 30 : IsShamsiLeap(py) ? 30 : 29;
            ASSERT_EQ(pd, length) << py << "/" << pm;
            ASSERT_EQ(d, 1);
            ASSERT_EQ(m, pm == 12 ? 1 : pm + 1);
            ASSERT_EQ(y, pm == 12 ? py + 1 : py);
        } else {
            ASSERT_EQ(m, pm);
            ASSERT_EQ(y, py);
        }
        py = y, pm = m, pd = d;
    }
}

TEST(ShamsiDate, FormatZeroSortsLikeTheDates)
{
    QDate d(1999, 1, 1);
    QString previous = ToShamsi(d);
    for (int i = 0; i < 3000; ++i) {
        d = d.addDays(1);
        const QString t = ToShamsi(d);
        // Format 0 is always ten characters, so comparing the texts sorts them like the dates.
        ASSERT_EQ(t.size(), 10);
        ASSERT_LT(previous, t);
        const QString two = ToShamsi(d, 2);
        // The date part of format 2 is unpadded, from 8 characters, as in 1392/1/1, to 10, as in
        // 1399/12/30.
        const QString datePart = two.mid(two.lastIndexOf(u' ') + 1);
        ASSERT_GE(datePart.size(), 8);
        ASSERT_LE(datePart.size(), 10);
        previous = t;
    }
}

TEST(ShamsiDate, ShamsiDatesBackToGregorian)
{
    EXPECT_EQ(DateOfShamsi(1332, 1, 1), QDate(1953, 3, 21));
    EXPECT_FALSE(DateOfShamsi(1331, 12, 29).isValid());
    EXPECT_FALSE(DateOfShamsi(1402, 12, 30).isValid()); // 1402 is not a leap year
    EXPECT_FALSE(DateOfShamsi(1402, 7, 31).isValid());
    for (QDate d(2020, 1, 1); d < QDate(2026, 1, 1); d = d.addDays(1)) {
        const QString s = ToShamsi(d, 0);
        // Reads back year, month and day from the fixed positions of format 0, for example
        // 1399/12/30 → 1399, 12, 30.
        ASSERT_EQ(DateOfShamsi(s.left(4).toInt(), s.mid(5, 2).toInt(), s.right(2).toInt()), d) << s.toStdString();
    }
}
