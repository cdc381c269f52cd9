#pragma once
// The reminders' rules as plain functions: the time and day texts the engine
// compares, the due test of one reminder, the clamping of the editor's hour
// and minute boxes, and the snooze arithmetic.
//
//   const reminders::Today t = reminders::todayOf(plat::today());
//   if (reminders::isDue(definition, stateComplete, reminders::clockText(plat::now().time()), t)) ...
//
//   QString why;
//   if (auto moved = reminders::snooze("08", "30", "10")) moved->time == "08:40";
#include "app/common/popups.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace reminders {

// A number as two digits at least: 5 gives "05", 12 stays "12".
QString twoDigits(qint64 n);

// "hh:mm" of a time of day, 24-hour clock.
QString clockText(const QTime& t);

// A stored R_Time brought to "hh:mm": "7:5" reads as "07:05". A text that is
// no time of day (hour 0-23 and minute 0-59, one or two digits each, joined
// by ":") stays as it is, so it matches no clock text.
QString rowTimeText(const QString& stored);

// Every stored text that rowTimeText() turns into this clock text ("07:05"
// gives "07:05", "7:05", "07:5", "7:5"), so that a query can pick the rows
// of one minute by their stored text.
QStringList spellingsOf(const QString& clock);

// The number a text begins with, after leading blanks and an optional sign;
// 0 when it begins with none ("05" is 5, "12abc" is 12, "x" is 0).
qint64 leadingNumber(const QString& text);

// What the due test needs of a day: its date text ("yyyy/mm/dd"), its
// weekday name as ToShamsi spells it, and its day of the month.
struct Today {
    QString date;
    QString weekday;
    int dayOfMonth = 0;
};
Today todayOf(const QDate& date);

// The fields of a definition row that decide whether it is due.
struct Definition {
    qint64 id = 0;
    QString type;    // R_Type
    QString date;    // R_Date
    QString weekday; // Weekday
    QString month;   // R_Month
    QString time;    // R_Time
};

// Whether a reminder fires at a tick: its kind's day matches today, its time
// (brought to "hh:mm") equals the tick's clock text, and its state row's
// R_Complete is not today. Texts compare exactly, letter case included.
bool isDue(const Definition& d, const QString& stateComplete, const QString& tickTime, const Today& today);

// The editor's hour and minute boxes when the user leaves them: a value
// above the range becomes its top ("23", "59"), one below 0 becomes "00"
// (hour) or "0" (minute); a plain number of one or two digits in range stays
// as typed; anything else (empty, letters, blanks) becomes the two-digit form
// of its leading number. `value` is the number the spinner takes.
struct Clamped {
    QString text;
    int value = 0;
};
Clamped clampHour(const QString& text);
Clamped clampMinute(const QString& text);

// A whole date in the masked date box: no prompt character left.
bool isWholeDate(const QString& boxText);
// A whole date that names a day of the Shamsi calendar, written as the
// engine compares it ("1402/05/17"); "1402/13/45", "1405/07/31" and the 30th
// of Esfand in a common year are none.
bool isCalendarDate(const QString& boxText);

// The snooze: the scheduled hour and minute (as stored) moved by a delay in
// minutes counted from the scheduled time, wrapping past midnight. A decimal
// delay is accepted; minute plus delay is rounded to a whole number, halves
// to the even neighbour. Refused (nothing) when the delay is no number or
// negative, when minute plus delay exceeds 32767, or when the stored hour or
// minute is no number.
struct Moved {
    QString time;   // "hh:mm"
    QString hour;   // "hh"
    QString minute; // "mm"
};
enum class SnoozeRefusal { None, Delay, StoredTime };
std::optional<Moved> snooze(const QString& hour, const QString& minute, const QString& delay,
                            SnoozeRefusal* why = nullptr);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double x);

// Where a new pop-up stands beside those already open (app/common/popups.h).
using common::popupPlace;

} // namespace reminders
