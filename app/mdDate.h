#pragma once
// Shamsi (Persian solar) date text of a Gregorian date: the program's one
// conversion of the clock's date into the dates that windows show and store.
#include <QDate>
#include <QDateTime>
#include <QString>

// The Shamsi text of `date`:
//   0  "1392/01/01"                 month and day padded to two digits
//   1  "1 <month> 1392"             no padding
//   2  "<weekday> 1392/1/1"         no padding
//   3  "<weekday>  1  <month>  1392" two blanks between the parts
// Any other format, an invalid date or a date before 21 March 1953 (1 Farvardin
// 1332) gives the empty text.
QString ToShamsi(const QDate& date, int format = 0);
// The same for the date part; the time of day is ignored.
QString ToShamsi(const QDateTime& date, int format = 0);

// The Gregorian date of a Shamsi date (the inverse of ToShamsi); invalid
// before 1 Farvardin 1332 or for a month or day out of range.
QDate DateOfShamsi(int year, int month, int day);

// Year, month and day of the day `days` after 1 Farvardin 1332. A negative
// count produces nothing: returns false and leaves the outputs untouched.
bool DaysToShamsi(qint64 days, int& year, int& month, int& day);

// The 32-year leap rule counted from 1309.
bool IsShamsiLeap(int year);
