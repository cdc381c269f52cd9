/*
 * Turns stored reminder texts into values that can be compared, and holds the arithmetic that the
 * engine and the editor share. Time texts are brought to "hh:mm" by rowTimeText, and spellingsOf
 * expands them back so a query can match every stored spelling. todayOf and windowOf build the
 * per-day facts that dayMatches and dueIn test; days are walked from the window's end backwards,
 * so the first match is the last occurrence. The snooze path goes through movedMinutes for the
 * minute total and snoozedOf to split it into a day and a clock text.
 */
#include "app/reminders/reminder_rules.h"

#include "app/mdDate.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/persian_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace reminders {

namespace {

// One or two digits, ":", one or two digits.
const QRegularExpression& shortTime()
{
    static const QRegularExpression re(QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})$"));
    return re;
}

// A number written with ASCII digits (Persian digits folded), blanks around it ignored.
std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = plat::asciiDigits(text).trimmed().toDouble(&ok);
    // Non-finite results are refused as well, so the rounding and the bounds tests only ever see
    // finite numbers.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// With top 23: "30" gives "23", "-4" gives the below text, "7" stays "7", " 7x" gives "07", and an
// empty text reads as 0 and gives "00".
Clamped clamp(const QString& text, int top, const QString& below)
{
    static const QRegularExpression plain(QStringLiteral("^[0-9]{1,2}$"));
    const qint64 v = leadingNumber(text);
    if (v > top)
        return {QString::number(top), top};
    if (v < 0)
        return {below, 0};
    if (plain.match(text).hasMatch())
        return {text, int(v)};
    return {twoDigits(v), int(v)};
}

} // namespace

QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString clockText(const QTime& t)
{
    return twoDigits(t.hour()) + u':' + twoDigits(t.minute());
}

QString rowTimeText(const QString& stored)
{
    const auto m = shortTime().match(stored);
    if (!m.hasMatch())
        return stored;
    const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
    // The pattern admits up to two digits, so values up to 99 reach this test; a text out of range
    // is kept as stored and so matches no clock text.
    if (h > 23 || mi > 59)
        return stored;
    return twoDigits(h) + u':' + twoDigits(mi);
}

QStringList spellingsOf(const QString& clock)
{
    const auto m = shortTime().match(clock);
    // A clock text that is not already in normal form, such as "7:5", is returned alone rather
    // than expanded.
    if (!m.hasMatch() || rowTimeText(clock) != clock)
        return {clock};
    QStringList hours{m.captured(1)}, minutes{m.captured(2)};
    // Only a leading zero adds a second spelling ("07" adds "7", "00" adds "0", "12" adds
    // nothing), so a clock text yields 1, 2 or 4 spellings.
    if (hours[0].startsWith(u'0'))
        hours << hours[0].mid(1);
    if (minutes[0].startsWith(u'0'))
        minutes << minutes[0].mid(1);
    QStringList out;
    for (const QString& h : hours)
        for (const QString& mi : minutes)
            out << h + u':' + mi;
    return out;
}

qint64 leadingNumber(const QString& text)
{
    const QString s = plat::asciiDigits(text);
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    bool negative = false;
    // A "+" is consumed and ignored; only "-" makes the result negative.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    qint64 v = 0;
    // Once v reaches cap, further digits are read but ignored, so a long run of digits gives a
    // large value without overflowing qint64.
    constexpr qint64 cap = std::numeric_limits<qint64>::max() / 10 - 10;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        v = v < cap ? v * 10 + (s[i].unicode() - u'0') : v;
    return negative ? -v : v;
}

Today todayOf(const QDate& date)
{
    Today t;
    t.date = ToShamsi(date, 0);
    const QString named = ToShamsi(date, 2);
    const qsizetype blank = named.lastIndexOf(u' ');
    // The weekday is the text before the last blank of the named form; with no blank, or a blank
    // only at the start, it is empty.
    t.weekday = blank > 0 ? named.left(blank) : QString();
    t.dayOfMonth = int(leadingNumber(t.date.right(2)));
    return t;
}

bool dayMatches(const Definition& d, const Today& day)
{
    // Kinds are tried in order, and any other R_Type matches no day, so such a row is never due.
    if (d.type == texts::Once)
        return d.date == day.date;
    if (d.type == texts::EDay)
        return true;
    if (d.type == texts::EWeek)
        return d.weekday == day.weekday;
    if (d.type == texts::EMonth)
        return leadingNumber(d.month) == day.dayOfMonth;
    return false;
}

bool isDue(const Definition& d, const QString& stateComplete, const QString& tickTime, const Today& today)
{
    return dayMatches(d, today) && rowTimeText(d.time) == tickTime && stateComplete != today.date;
}

QDateTime minuteOf(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

Window windowOf(const QDateTime& from, const QDateTime& until)
{
    Window w;
    w.until = minuteOf(until);
    // From is clamped so it never lies after until; a reversed pair becomes a one-minute window.
    w.from = std::min(minuteOf(from), w.until);
    // Days are gathered newest first and capped at MaxWindowDays, so a longer window ignores its
    // oldest days.
    for (QDate d = w.until.date(); d >= w.from.date() && w.days.size() < MaxWindowDays; d = d.addDays(-1))
        w.days.emplace_back(d, todayOf(d));
    return w;
}

std::optional<QDateTime> dueIn(const Definition& d, const QString& stateComplete, const Window& w)
{
    static const QRegularExpression dateText(QStringLiteral("^[0-9]{4}/[0-9]{2}/[0-9]{2}$"));
    // A time that rowTimeText cannot normalise fails this parse, so the row is never due.
    const QTime time = QTime::fromString(rowTimeText(d.time), QStringLiteral("hh:mm"));
    if (!time.isValid())
        return std::nullopt;
    // The first matching day whose moment is not past until decides the result; a fired or
    // pre-window occurrence on that day ends the search without trying older days.
    for (const auto& [date, day] : w.days) {
        if (!dayMatches(d, day))
            continue;
        const QDateTime at(date, time);
        if (at > w.until)
            continue;
        // Only the last occurrence counts; R_Complete holds the day of the last firing.
        const bool fired = stateComplete == day.date
                           || (stateComplete > day.date && dateText.match(stateComplete).hasMatch());
        if (at < w.from || fired)
            return std::nullopt;
        return at;
    }
    return std::nullopt;
}

Clamped clampHour(const QString& text)
{
    return clamp(text, 23, QStringLiteral("00"));
}

Clamped clampMinute(const QString& text)
{
    return clamp(text, 59, QStringLiteral("0"));
}

bool isWholeDate(const QString& boxText)
{
    return !boxText.isEmpty() && !boxText.contains(u'_');
}

bool isCalendarDate(const QString& boxText)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})/([0-9]{2})/([0-9]{2})$"));
    const auto m = shape.match(boxText);
    if (!m.hasMatch())
        return false;
    const QDate day = DateOfShamsi(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The day is accepted only when the date built from its numbers is valid and prints back
    // exactly as typed.
    return day.isValid() && ToShamsi(day) == boxText;
}

double roundHalfEven(double x)
{
    const double f = std::floor(x);
    const double rest = x - f;
    if (rest > 0.5)
        return f + 1;
    if (rest < 0.5)
        return f;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2 because
    // fmod(-3, 2) is -1.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

namespace {

// The stored hour and minute moved by the delay, in minutes after the
// scheduled day's midnight (1440 and more on a later day).
std::optional<qint64> movedMinutes(const QString& hour, const QString& minute, const QString& delay,
                                   SnoozeRefusal* why)
{
    auto refuse = [why](SnoozeRefusal r) {
        if (why)
            *why = r;
        return std::nullopt;
    };
    if (why)
        *why = SnoozeRefusal::None;
    const auto d = numberOf(delay);
    if (!d || *d < 0)
        return refuse(SnoozeRefusal::Delay);
    const auto h = numberOf(hour);
    const auto m = numberOf(minute);
    if (!h || !m || std::fabs(*h) > 32767 || std::fabs(*m) > 32767)
        return refuse(SnoozeRefusal::StoredTime);
    // Minute "30" with delay "10.5": 30 + 10.5 = 40.5, which rounds to 40; hour "8" then gives 480
    // + 40 = 520.
    const double sum = roundHalfEven(roundHalfEven(*m) + *d);
    if (sum > 32767)
        return refuse(SnoozeRefusal::Delay);
    return qint64(roundHalfEven(*h)) * 60 + qint64(sum);
}

Snoozed snoozedOf(const QDate& day, qint64 total)
{
    // Floor division makes negative totals fall on earlier days: -1 gives days -1 and ofDay 1439
    // (23:59 the day before), and 1500 gives the next day at 01:00.
    const qint64 days = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    const qint64 ofDay = total - days * 1440;
    Snoozed out;
    out.day = day.addDays(days);
    out.moved.hour = twoDigits(ofDay / 60);
    out.moved.minute = twoDigits(ofDay % 60);
    out.moved.time = out.moved.hour + u':' + out.moved.minute;
    return out;
}

} // namespace

std::optional<Moved> snooze(const QString& hour, const QString& minute, const QString& delay, SnoozeRefusal* why)
{
    const auto total = movedMinutes(hour, minute, delay, why);
    if (!total)
        return std::nullopt;
    // A null QDate stays null after addDays, so only the moved time is meaningful here.
    return snoozedOf(QDate(), *total).moved;
}

std::optional<Snoozed> snoozeAt(const QDate& day, const QString& hour, const QString& minute, const QString& delay,
                                const QDateTime& now, SnoozeRefusal* why)
{
    auto total = movedMinutes(hour, minute, delay, why);
    if (!total)
        return std::nullopt;
    const Snoozed fromSchedule = snoozedOf(day, *total);
    // Scheduled 08:30 with delay 10 and now 09:05: 08:40 is not after 09:05, so the delay counts
    // from 09:05 instead and gives 09:15 on now's date.
    if (QDateTime(fromSchedule.day, QTime::fromString(fromSchedule.moved.time, QStringLiteral("hh:mm")))
        > minuteOf(now))
        return fromSchedule;
    total = movedMinutes(twoDigits(now.time().hour()), twoDigits(now.time().minute()), delay, why);
    if (!total)
        return std::nullopt;
    return snoozedOf(now.date(), *total);
}

} // namespace reminders
