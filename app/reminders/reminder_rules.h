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
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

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

// Whether the reminder's kind names that day: "Once" its R_Date, "EDay"
// every day, "EWeek" its weekday, "EMonth" its day of the month. Texts
// compare exactly, letter case included.
bool dayMatches(const Definition& d, const Today& day);

// Whether a reminder fires at a tick: its kind's day matches today, its time
// (brought to "hh:mm") equals the tick's clock text, and its state row's
// R_Complete is not today. Texts compare exactly, letter case included.
bool isDue(const Definition& d, const QString& stateComplete, const QString& tickTime, const Today& today);

// The minutes the engine looks at in one pass, both ends included (seconds
// dropped), with the days they cover from the last one back (at most
// MaxWindowDays of them: a recurring reminder shows only its last occurrence).
constexpr int MaxWindowDays = 400;
struct Window {
    QDateTime from;
    QDateTime until;
    std::vector<std::pair<QDate, Today>> days; // until's day first
};
Window windowOf(const QDateTime& from, const QDateTime& until);

// A moment to the minute: the seconds dropped.
QDateTime minuteOf(const QDateTime& t);

// The moment of the reminder's last occurrence inside the window that has not
// fired yet: its kind's day and its time (brought to "hh:mm") fall inside,
// and its state row's R_Complete is neither that day nor a later one. Nothing
// when there is none. A reminder whose moment passed while no pass looked
// (the program closed, the PC asleep, a tick waiting on a window) is so found
// by the first pass whose window takes it in; a recurring one only once, for
// its last occurrence.
std::optional<QDateTime> dueIn(const Definition& d, const QString& stateComplete, const Window& w);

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

// The snooze saved at `now` of a reminder scheduled on `day` at its stored
// hour and minute: the moved moment, its day carried past midnight. When that
// moment is not after the minute of `now` (the snooze came late), the delay
// counts from `now` instead, so that the reminder still comes. Refused as
// snooze() refuses.
struct Snoozed {
    Moved moved;
    QDate day;
};
std::optional<Snoozed> snoozeAt(const QDate& day, const QString& hour, const QString& minute, const QString& delay,
                                const QDateTime& now, SnoozeRefusal* why = nullptr);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double x);

// Where a new pop-up stands beside those already open (app/common/popups.h).
using common::popupPlace;

} // namespace reminders
