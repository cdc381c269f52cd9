#include "app/prayer_announcer.h"

#include "app/frm_Azan.h"
#include "app/mdDate.h"
#include "platform/core/clock.h"

PrayerAnnouncer::PrayerAnnouncer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PrayerAnnouncer"));
}

void PrayerAnnouncer::load()
{
    Prayer_Calc = NewPrayerCalc();
}

void PrayerAnnouncer::setPlace(const PrayerPlace& place)
{
    place_ = place;
    computeTimes();
}

void PrayerAnnouncer::setDay(const QDate& date)
{
    day_ = date;
    computeTimes();
}

void PrayerAnnouncer::computeTimes()
{
    // Whatever is missing leaves the day without announcements.
    times_ = {};
    const QString shamsi = ToShamsi(day_, 0); // "yyyy/mm/dd"
    if (shamsi.size() != 10 || !place_.at.known())
        return;
    times_ = PrayerTimesOnLocalClock(Prayer_Calc.get(), shamsi.mid(5, 2).toInt(), shamsi.mid(8, 2).toInt(),
                                     *place_.at.longitude, *place_.at.latitude, day_);
}

void PrayerAnnouncer::tick()
{
    // A moment that is due passes whether or not it is announced: the
    // announcement switch of this PC's settings turns the pop-ups off and on.
    const QList<int> due = schedule_.due(plat::now(), place_.name, times_);
    if (!place_.announce)
        return;
    for (int moment : due)
        frm_Azan::announce(moment, place_.name);
}

void PrayerAnnouncer::release()
{
    Prayer_Calc.reset();
}
