#pragma once
// The prayer-time announcer: computes the day's five times at the prayer
// place with its own prayer-time object and, at each tick of the main window's
// TOgat, pops up frm_Azan for a moment that is due, naming the place's city.
//
//   announcer->setPlace(readPrayerPlace());   // at the load, and when the settings tell
//   announcer->setDay(today);                 // at the load, and when the day moves on
//   announcer->tick();                        // each second
//
// The place (prayer_place.h) is handed over by the main window as it reads it:
// the city, its coordinates and whether this PC announces.
#include "app/azan_clock.h"
#include "app/prayer_place.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>

class PrayerAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit PrayerAnnouncer(QObject* parent);

    // The prayer-time object, made by load(); nullptr when the library
    // cannot be loaded, and then there is nothing to announce.
    plat::com::ComPtr<revoduzu::_Rozudo_Revoduzu> Prayer_Calc;

    void load();

    // The place to announce, and the day; each computes the day's times
    // again: none while the place has no coordinates, the day is unknown or
    // the library cannot compute that day there.
    void setPlace(const PrayerPlace& place);
    void setDay(const QDate& date);
    const PrayerPlace& place() const { return place_; }
    // The city the pop-up names.
    const QString& city() const { return place_.name; }
    // Today's five times on this computer's clock ("hh:mm:ss", dawn to
    // maghrib); empty when unknown.
    const std::array<QString, 5>& times() const { return times_; }

    // One tick: announces the moments that are due.
    void tick();
    // Lets go of the prayer-time object.
    void release();

private:
    void computeTimes();

    PrayerPlace place_;
    QDate day_;
    std::array<QString, 5> times_;
    AzanSchedule schedule_;
};
