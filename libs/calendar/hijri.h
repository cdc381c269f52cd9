#pragma once
// Date conversions between the Gregorian ("Milady") calendar and the Persian
// solar calendar.
//
// Leap years of the solar calendar follow the 33-year cycle: year Y is leap
// when (Y - 22) mod 33 is a multiple of 4 other than 32. Both directions count
// days from one fixed day, so they are inverse on every day of every year.
#include <QDate>
#include <QString>

#include <optional>

namespace vezidare {

struct SolarDate {
    int year = 0;  // four digits, e.g. 1405
    int month = 0; // 1 = Farvardin .. 12 = Esfand
    int day = 0;
    friend bool operator==(const SolarDate&, const SolarDate&) = default;
};

bool isLeapSolarYear(int year);
int solarMonthLength(int year, int month); // 0 for a month outside 1..12

SolarDate toSolar(const QDate& gregorian);
QDate toGregorian(const SolarDate& solar); // invalid QDate for an impossible date

// "yyyy/mm/dd" with four-digit year.
QString solarText(const SolarDate& d);

// A Gregorian date text in the forms the system reads (year first with "-",
// "/" or "."; the locale's short and long forms); empty text means today.
std::optional<QDate> readGregorian(const QString& text);

// Gregorian date to solar date: numeric "yy/mm/dd" (the third and fourth
// digits of the year) or named "<weekday>   <day> <month>   <year>". nullopt
// when the text is not a date.
std::optional<QString> MiladyToHijri(const QString& date, bool numeric);
QString MiladyToHijri(const QDate& date, bool numeric);

// Solar date "yy/mm/dd" of the years 1300 to 1399 to "yyyy/mm/dd", or one of
// "Invalid Enternce", "Invalid Year", "Invalid Month", "Invalid Day",
// tested in that order.
QString HijriToMilady(const QString& text);

// A date given to the control: "yy/mm/dd" (a year of the 1300s), or
// "13yy/mm/dd" or "14yy/mm/dd". nullopt when it is no valid date.
std::optional<SolarDate> readControlDate(const QString& text);

// The number at the start of a text: leading blanks skipped, an optional
// sign, digits with an optional decimal point; 0 when there is none.
double leadingNumber(const QString& text);
// The same rounded to the nearest integer (half to even).
int leadingInt(const QString& text);

} // namespace vezidare
