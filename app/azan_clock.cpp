/*
 * Converts the prayer-time library's times from the fixed offset it assumes to the clock of a
 * given time zone, and decides at each announcement tick which of the five times are due.
 * NewPrayerCalc creates the library object. PrayerTimesOnLocalClock asks that object for the five
 * raw texts and passes each one through AzanTimeOnLocalClock. AzanSchedule::due compares those
 * texts with the current time, and keeps the last tick, the current day and the set of announced
 * moments from one call to the next.
 */
#include "app/azan_clock.h"

#include "app/mdDate.h"
#include "platform/com/client.h"

#include <QStringList>
#include <QTime>

namespace {

// "hh:mm:ss" with any whole number of hours (also 24 and above): seconds.
bool parseSeconds(const QString& text, qint64* seconds)
{
    // Hours are not limited to 0..23, so "24:05:10" gives 86400 + 300 + 10 = 86710 seconds, a text
    // that QTime parsing would reject.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return false;
    qint64 v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // Each part is trimmed first, so spaces around a number are accepted; one part that is not
        // a number rejects the whole text.
        v[i] = parts[i].trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    }
    *seconds = v[0] * 3600 + v[1] * 60 + v[2];
    return true;
}

constexpr qint64 SummerOffset = 4 * 3600 + 1800; // months 1 to 6
constexpr qint64 WinterOffset = 3 * 3600 + 1800;

} // namespace

QString AzanTimeOnLocalClock(const QString& libraryTime, int shamsiMonth, const QDate& date, const QTimeZone& zone)
{
    qint64 secs = 0;
    if (!date.isValid() || !zone.isValid() || !parseSeconds(libraryTime, &secs))
        return QString();
    // The offset depends only on the Shamsi month: "05:00:00" in month 2 is 18000 - 16200 = 1800
    // s, which is 00:30 UTC on `date`.
    const qint64 assumed = shamsiMonth >= 1 && shamsiMonth <= 6 ? SummerOffset : WinterOffset;
    // Subtracting the assumed offset gives a UTC instant that may fall on the next day. For
    // example, "24:05:10" in month 8 gives 86710 - 12600 = 74110 s, which is 20:35:10 UTC.
    const QDateTime instant = QDateTime(date, QTime(0, 0), QTimeZone::utc()).addSecs(secs - assumed);
    // Only the time of day is kept, so an instant on the next day wraps: 20:35:10 UTC shows as
    // 00:05:10 in a UTC+3:30 zone.
    return instant.toTimeZone(zone).time().toString(QStringLiteral("HH:mm:ss"));
}

std::array<QString, 5> PrayerTimesOnLocalClock(revoduzu::_Rozudo_Revoduzu* calc, int shamsiMonth, int shamsiDay,
                                               double longitude, double latitude, const QDate& date,
                                               const QTimeZone& zone)
{
    std::array<QString, 5> times;
    if (!calc)
        return times;
    double month = shamsiMonth, day = shamsiDay;
    plat::com::Bstr out[5];
    // The library takes every argument by pointer, so month and day are copied into doubles and
    // the five results come back through in-out strings.
    const plat::com::HRESULT hr = calc->Tain_Azan(&month, &day, &longitude, &latitude, out[0].inout(), out[1].inout(),
                                                  out[2].inout(), out[3].inout(), out[4].inout());
    if (plat::com::Failed(hr))
        return times;
    for (int i = 0; i < 5; ++i)
        times[size_t(i)] = AzanTimeOnLocalClock(out[i].text(), shamsiMonth, date, zone);
    return times;
}

QList<int> AzanSchedule::due(const QDateTime& now, const QString& city, const std::array<QString, 5>& times)
{
    // A new date clears the announced moments, so each moment can be announced again the next day.
    if (now.date() != day_) {
        day_ = now.date();
        done_.clear();
    }
    // Catch-up applies only when the previous tick was before now and less than 60000 ms earlier.
    // With last 05:12:09 and now 05:12:11, a time of 05:12:10 still counts. A longer gap, or a
    // clock that moved back, leaves only the exact-second match.
    const bool window = last_.isValid() && last_ < now && last_.msecsTo(now) < 60000;
    const QString nowText = now.time().toString(QStringLiteral("HH:mm:ss"));
    QList<int> out;
    for (int i = 0; i < 5; ++i) {
        // The key holds the index, the city and the time text, so a different city or a recomputed
        // time makes a new moment that is not yet in done_.
        const QString moment = QString::number(i) + u'\n' + city + u'\n' + times[i];
        if (done_.contains(moment) || times[i].isEmpty())
            continue;
        bool hit = false;
        if (window) {
            const QTime t = QTime::fromString(times[i], QStringLiteral("HH:mm:ss"));
            if (t.isValid()) {
                // The moment is placed on now's date and in now's time zone, so it compares with
                // last_ and now on the same clock.
                const QDateTime at(now.date(), t, now.timeZone());
                hit = last_ < at && at <= now;
            }
        } else {
            hit = times[i] == nowText;
        }
        if (hit) {
            out.append(i);
            done_.insert(moment);
        }
    }
    // last_ moves on every call, even when nothing is due, so the next call's window starts from
    // this tick.
    last_ = now;
    return out;
}

plat::com::ComPtr<revoduzu::_Rozudo_Revoduzu> NewPrayerCalc()
{
    plat::com::HRESULT hr = plat::com::S_OK;
    // createInstance reports its result code through `hr`; when it gives no object, that code is
    // logged in hex and the null pointer is returned.
    auto calc = plat::com::createInstance<revoduzu::_Rozudo_Revoduzu>(revoduzu::CLSID_Rozudo_Revoduzu,
                                                                      revoduzu::IID__Rozudo_Revoduzu, &hr);
    if (!calc)
        qWarning("prayer-time class not available (0x%08x)", unsigned(hr));
    return calc;
}
