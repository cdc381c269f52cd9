/*
 * Converts between Gregorian QDate and Shamsi dates by counting days from one epoch, 1 Farvardin
 * 1332. DaysToShamsi takes whole years off the count using IsShamsiLeap, then splits the rest into
 * 31-day and 30-day months. DateOfShamsi does the same sums in reverse. ToShamsi chains the steps:
 * day count, then Shamsi parts, then one of four text layouts.
 */
#include "app/mdDate.h"
#include "platform/core/shamsi_months.h"

namespace {

// 1 Farvardin 1332 is day 0.
const QDate Epoch(1953, 3, 21);
constexpr int BaseYear = 1332;

// Sunday first.
const char16_t* const WeekdayNames[7] = {
    u"يکشنبه",
    u"دوشنبه",
    u"سه شنبه",
    u"چهارشنبه",
    u"پنجشنبه",
    u"جمعه",
    u"شنبه",
};

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

bool IsShamsiLeap(int year)
{
    // Example: 1391 gives d=82, q=2, r=18, and (18-2)%4=0, so it is leap; 1392 gives r=19 and
    // 17%4=1, so it is not.
    const int d = year - 1309;
    const int q = d / 32; // rounded toward zero
    const int r = d - 32 * q;
    return (r - q) % 4 == 0;
}

bool DaysToShamsi(qint64 days, int& year, int& month, int& day)
{
    if (days < 0)
        return false;
    int k = 0;
    // Walks year by year from 1332, so the work grows with the distance from the epoch; what is
    // left in days is the day of the year, counted from 0.
    for (;;) {
        const int length = IsShamsiLeap(BaseYear + k) ? 366 : 365;
        if (days - length < 0)
            break;
        days -= length;
        ++k;
    }
    year = BaseYear + k;
    // Days 0 to 185 fall in the six 31-day months (6×31=186). Day 40 gives month 2, day 10. Later
    // days count on from 186 in 30-day months, so day 186 is month 7, day 1.
    if (days <= 185) {
        month = int(days / 31) + 1;
        day = int(days % 31) + 1;
    } else {
        days -= 186;
        month = int(days / 30) + 7;
        day = int(days % 30) + 1;
    }
    return true;
}

QString ToShamsi(const QDate& date, int format)
{
    if (!date.isValid())
        return {};
    int year = 0, month = 0, day = 0;
    if (!DaysToShamsi(Epoch.daysTo(date), year, month, day))
        return {};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday); % 7 turns Sunday into 0, which matches the
    // table's Sunday-first order.
    const QString weekday = QString::fromUtf16(WeekdayNames[date.dayOfWeek() % 7]);
    const QString monthName = plat::shamsiMonthName(month);
    const QString y = QString::number(year), m = QString::number(month), d = QString::number(day);
    switch (format) {
    case 0:
        return y + u'/' + twoDigits(month) + u'/' + twoDigits(day);
    case 1:
        return d + u' ' + monthName + u' ' + y;
    case 2:
        return weekday + u' ' + y + u'/' + m + u'/' + d;
    case 3: {
        const QString gap = QStringLiteral("  ");
        return weekday + gap + d + gap + monthName + gap + y;
    }
    default:
        return {};
    }
}

QString ToShamsi(const QDateTime& date, int format)
{
    return ToShamsi(date.date(), format);
}

QDate DateOfShamsi(int year, int month, int day)
{
    if (year < BaseYear || month < 1 || month > 12 || day < 1)
        return QDate();
    // Months 1 to 6 have 31 days and months 7 to 11 have 30; month 12 has 30 only in a leap year.
    // This is the same split DaysToShamsi uses.
    const int monthLength = month <= 6 ? 31 : month <= 11 ? 30 : IsShamsiLeap(year) ? 30 : 29;
    if (day > monthLength)
        return QDate();
    qint64 days = 0;
    for (int y = BaseYear; y < year; ++y)
        days += IsShamsiLeap(y) ? 366 : 365;
    days += month <= 6 ? (month - 1) * 31 : 186 + (month - 7) * 30;
    days += day - 1;
    return Epoch.addDays(days);
}
