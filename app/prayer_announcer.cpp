#include "app/prayer_announcer.h"

#include "app/frm_Azan.h"
#include "platform/core/clock.h"
#include "platform/data/db_error.h"

#include <QtDebug>

PrayerAnnouncer::PrayerAnnouncer(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PrayerAnnouncer"));
}

void PrayerAnnouncer::load()
{
    Prayer_Calc = NewPrayerCalc();
}

void PrayerAnnouncer::configure(const common::SettingRow& row)
{
    city_ = row.get(common::setting::Ogat_City);
    announcing_ = row.get(common::setting::Elame_Azan);
}

bool PrayerAnnouncer::announcementsOn()
{
    try {
        announcing_ = common::SettingRow::read().get(common::setting::Elame_Azan);
    } catch (const plat::data::DbError& e) {
        // The switch as last read, when the file cannot be read now.
        qWarning("the announcement setting could not be read: %s", qPrintable(e.message()));
    }
    return announcing_;
}

void PrayerAnnouncer::computeDay(std::optional<int> month, std::optional<int> day, std::optional<double> longitude,
                                 std::optional<double> latitude, const QDate& date)
{
    // Whatever is missing leaves the day without announcements.
    times_ = {};
    if (!month || !day || !longitude || !latitude)
        return;
    times_ = PrayerTimesOnLocalClock(Prayer_Calc.get(), *month, *day, *longitude, *latitude, date);
}

void PrayerAnnouncer::tick()
{
    // A moment that is due passes whether or not it is announced; the
    // announcement box of this PC's settings, as stored now, switches the
    // pop-ups off and on.
    const QList<int> due = schedule_.due(plat::now(), city_, times_);
    if (due.empty() || !announcementsOn())
        return;
    for (int moment : due)
        frm_Azan::announce(moment, city_);
}

void PrayerAnnouncer::release()
{
    Prayer_Calc.reset();
}
