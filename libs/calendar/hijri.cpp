/*
 * Converts between Gregorian dates and Persian solar dates by counting days from 1 Farvardin of
 * year 22, and reads and writes the date texts the control and its COM class use. daysBeforeYear
 * and daysBeforeMonth build a solar day number, and JulianOffset ties that number to QDate's
 * Julian day. toGregorian adds the offset, and toSolar subtracts it and searches for the year and
 * month. Gregorian texts are parsed through QDate and QLocale, and solar texts by position through
 * readEight, whose numbers come from leadingInt.
 */
#include "libs/calendar/hijri.h"

#include "libs/calendar/calendar_texts.h"
#include "platform/core/clock.h"
#include "platform/core/shamsi_months.h"

#include <QLocale>

#include <cmath>

namespace vezidare {

namespace {

// Eight leap years fall in each 33-year cycle, so a cycle is 33 × 365 + 8 = 12053 days.
constexpr int CycleYears = 33;
constexpr int CycleDays = 33 * 365 + 8;

// Rounds toward minus infinity where C++ division truncates: floorDiv(-1, 33) is -1, not 0, so
// years before 22 fall in the cycle before.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 Farvardin of year 22 to 1 Farvardin of year y.
qint64 daysBeforeYear(qint64 y)
{
    const qint64 n = y - 22;
    const qint64 q = floorDiv(n, CycleYears);
    const qint64 rem = n - q * CycleYears; // 0..32
    // (rem + 3) / 4 counts the multiples of 4 among cycle positions 0 .. rem - 1, which are the
    // leap years before this one; position 32 is never below rem, so it needs no test. For year
    // 1387: n = 1365, q = 41, rem = 12, giving 3 leap years in the current cycle.
    return 365 * n + 8 * q + (rem + 3) / 4;
}

// Months 1 to 6 have 31 days and months 7 to 11 have 30, so month 7 starts at day 186 of the year
// and month 12 at 336, counted from 0.
qint64 daysBeforeMonth(int month) { return month <= 7 ? 31 * (month - 1) : 186 + 30 * (month - 7); }

// Day number of a solar date (any consistent origin) and the offset that
// turns it into a Julian day: 1 Farvardin 1387 was 20 March 2008.
qint64 solarDayNumber(int y, int m, int d) { return daysBeforeYear(y) + daysBeforeMonth(m) + d - 1; }
const qint64 JulianOffset = QDate(2008, 3, 20).toJulianDay() - solarDayNumber(1387, 1, 1);

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

} // namespace

bool isLeapSolarYear(int year)
{
    // The second modulo keeps the position in 0 .. 32 for years below 22, where % is negative:
    // year 21 gives 32, which is not leap.
    const int r = int(((qint64(year) - 22) % CycleYears + CycleYears) % CycleYears);
    return r % 4 == 0 && r != 32;
}

int solarMonthLength(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    if (month <= 6)
        return 31;
    if (month <= 11)
        return 30;
    return isLeapSolarYear(year) ? 30 : 29;
}

SolarDate toSolar(const QDate& g)
{
    const qint64 n = g.toJulianDay() - JulianOffset;
    qint64 y = 22 + floorDiv(n * CycleYears, CycleDays);
    // The year estimated from the cycle ratio is moved by these loops until daysBeforeYear(y) <= n
    // < daysBeforeYear(y + 1).
    while (daysBeforeYear(y + 1) <= n)
        ++y;
    while (daysBeforeYear(y) > n)
        --y;
    int dayOfYear = int(n - daysBeforeYear(y)); // from 0
    int m = 1;
    // Stops at the last month that starts on or before the day: day 186, counted from 0, gives
    // month 7, day 1.
    while (m < 12 && dayOfYear >= daysBeforeMonth(m + 1))
        ++m;
    return {int(y), m, dayOfYear - int(daysBeforeMonth(m)) + 1};
}

QDate toGregorian(const SolarDate& s)
{
    if (s.month < 1 || s.month > 12 || s.day < 1 || s.day > solarMonthLength(s.year, s.month))
        return {};
    return QDate::fromJulianDay(solarDayNumber(s.year, s.month, s.day) + JulianOffset);
}

QString solarText(const SolarDate& d)
{
    return QStringLiteral("%1/%2/%3").arg(d.year, 4, 10, QLatin1Char('0')).arg(twoDigits(d.month), twoDigits(d.day));
}

std::optional<QDate> readGregorian(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return plat::today();
    // The first form giving a valid date wins; ISO and the locale's forms are tried only after all
    // three.
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso.date();
    const QLocale loc = QLocale::system();
    for (auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate d = loc.toDate(t, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

QString MiladyToHijri(const QDate& date, bool numeric)
{
    const SolarDate s = toSolar(date);
    // Only the last two digits of the year are kept, made non-negative: 1405 gives 05.
    if (numeric)
        return QStringLiteral("%1/%2/%3").arg(twoDigits(((s.year % 100) + 100) % 100), twoDigits(s.month), twoDigits(s.day));
    // Sunday first; QDate counts Monday 1 .. Sunday 7.
    const QString weekday = QString::fromUtf16(texts::WeekdayNamesSundayFirst[date.dayOfWeek() % 7]);
    const QString month = plat::shamsiMonthName(s.month);
    // The day and the year each carry a leading blank of their own.
    return weekday + QStringLiteral("   ") + QString::number(s.day) + QLatin1Char(' ') + month + QStringLiteral("   ") +
           QString::number(s.year);
}

std::optional<QString> MiladyToHijri(const QString& date, bool numeric)
{
    const auto d = readGregorian(date);
    if (!d)
        return std::nullopt;
    return MiladyToHijri(*d, numeric);
}

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return text.mid(start, i - start).toDouble();
}

// std::nearbyint follows the current rounding mode, which rounds half to even by default: "2.5"
// gives 2.
int leadingInt(const QString& text) { return int(std::nearbyint(leadingNumber(text))); }

namespace {

enum class Check { Ok, Year, Month, Day };

// Year, month and day of an eight-character "yy/mm/dd" in the century given,
// read by position; the separators are not looked at.
Check readEight(const QString& text, int century, SolarDate* out)
{
    // For century 13 and "05/01/05", full is "1305/01/05": the year comes from characters 0 to 3,
    // the month from 5 and 6, and the day from 8 and 9.
    const QString full = QString::number(century) + text;
    const int y = leadingInt(full.mid(0, 4));
    const int m = leadingInt(full.mid(5, 2));
    const int d = leadingInt(full.mid(8, 2));
    if (y < century * 100)
        return Check::Year;
    if (m < 1 || m > 12)
        return Check::Month;
    if (d < 1 || d > solarMonthLength(y, m))
        return Check::Day;
    *out = {y, m, d};
    return Check::Ok;
}

} // namespace

QString HijriToMilady(const QString& text)
{
    if (text.size() != 8)
        return QStringLiteral("Invalid Enternce");
    SolarDate s;
    switch (readEight(text, 13, &s)) {
    case Check::Year: return QStringLiteral("Invalid Year");
    case Check::Month: return QStringLiteral("Invalid Month");
    case Check::Day: return QStringLiteral("Invalid Day");
    case Check::Ok: break;
    }
    return toGregorian(s).toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<SolarDate> readControlDate(const QString& text)
{
    QString s = text;
    int century = 13;
    // "1405/01/05" has head 14 and leaves "05/01/05" in century 14; "05/01/05" has head 5 and is
    // read in century 13.
    const int head = leadingInt(s.left(2));
    if (head == 13 || head == 14) {
        century = head;
        s = s.mid(2);
    }
    if (s.size() != 8)
        return std::nullopt;
    SolarDate d;
    if (readEight(s, century, &d) != Check::Ok)
        return std::nullopt;
    return d;
}

} // namespace vezidare
