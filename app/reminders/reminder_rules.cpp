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
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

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
    if (h > 23 || mi > 59)
        return stored;
    return twoDigits(h) + u':' + twoDigits(mi);
}

QStringList spellingsOf(const QString& clock)
{
    const auto m = shortTime().match(clock);
    if (!m.hasMatch() || rowTimeText(clock) != clock)
        return {clock};
    QStringList hours{m.captured(1)}, minutes{m.captured(2)};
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
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    qint64 v = 0;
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
    t.weekday = blank > 0 ? named.left(blank) : QString();
    t.dayOfMonth = int(leadingNumber(t.date.right(2)));
    return t;
}

bool isDue(const Definition& d, const QString& stateComplete, const QString& tickTime, const Today& today)
{
    bool dayMatches = false;
    if (d.type == texts::Once)
        dayMatches = d.date == today.date;
    else if (d.type == texts::EDay)
        dayMatches = true;
    else if (d.type == texts::EWeek)
        dayMatches = d.weekday == today.weekday;
    else if (d.type == texts::EMonth)
        dayMatches = leadingNumber(d.month) == today.dayOfMonth;
    return dayMatches && rowTimeText(d.time) == tickTime && stateComplete != today.date;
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
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::optional<Moved> snooze(const QString& hour, const QString& minute, const QString& delay, SnoozeRefusal* why)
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
    const double sum = roundHalfEven(roundHalfEven(*m) + *d);
    if (sum > 32767)
        return refuse(SnoozeRefusal::Delay);
    const qint64 total = qint64(roundHalfEven(*h)) * 60 + qint64(sum);
    const qint64 ofDay = ((total % 1440) + 1440) % 1440;
    Moved out;
    out.hour = twoDigits(ofDay / 60);
    out.minute = twoDigits(ofDay % 60);
    out.time = out.hour + u':' + out.minute;
    return out;
}

} // namespace reminders
