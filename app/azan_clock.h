#pragma once
// The five prayer times on the clock of this computer, when to announce them,
// and the prayer-time object that computes them.
//
// The prayer-time library gives its times on the clock of Iran as it was kept
// when the library was written: UTC+4:30 in months 1 to 6 and UTC+3:30 in the
// other months (noon may come unwrapped, "24:mm:ss"). The host moves them to
// the offset that the computer's time-zone data give for that date.
#include "libs/prayer/Revoduzu.h"
#include "platform/com/dispatch.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <array>

// A new object of the prayer-time class; nullptr (and a line in the log) when
// the library cannot be loaded, and then there is nothing to compute.
plat::com::ComPtr<revoduzu::_Rozudo_Revoduzu> NewPrayerCalc();

// A time of the library for Shamsi month `shamsiMonth` on the Gregorian date
// `date`, as "hh:mm:ss" on the clock of `zone`, wrapped into the day. The
// empty text when `libraryTime` is not a time.
QString AzanTimeOnLocalClock(const QString& libraryTime, int shamsiMonth, const QDate& date,
                             const QTimeZone& zone = QTimeZone::systemTimeZone());

// The five times (dawn, sunrise, noon, sunset, maghrib) that `calc` gives for
// Shamsi month `shamsiMonth` and day `shamsiDay` at a place, on the clock of
// `zone` for the Gregorian date `date` (AzanTimeOnLocalClock). All five are
// empty when there is no object or the library cannot compute that day there.
std::array<QString, 5> PrayerTimesOnLocalClock(revoduzu::_Rozudo_Revoduzu* calc, int shamsiMonth, int shamsiDay,
                                               double longitude, double latitude, const QDate& date,
                                               const QTimeZone& zone = QTimeZone::systemTimeZone());

// Which of the five moments a tick of the announcement timer announces. A
// moment is announced once a day for each city and time it has: at the tick
// whose second it is, or at the first tick after it when the previous tick came
// less than a minute before (a late tick misses nothing); after a longer gap
// (sleep, a clock jump) only the exact second counts, so nothing stale is
// announced. A moment announced for one city is announced again for another
// city chosen that day, when its time there comes.
class AzanSchedule {
public:
    // The indices (0 Sobh .. 4 Magreb) to announce now for `city`, in that order.
    QList<int> due(const QDateTime& now, const QString& city, const std::array<QString, 5>& times);

private:
    QDateTime last_;
    QDate day_;
    QSet<QString> done_; // the moments announced today: index, city and time
};
