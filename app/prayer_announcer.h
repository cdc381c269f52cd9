#pragma once
// The prayer-time announcer: computes the day's five times with its own
// prayer-time object and, at each tick of the main window's TOgat, pops up
// frm_Azan for a moment that is due, naming the city of the settings row.
//
//   announcer->configure(row);                                       // the city, the switch
//   announcer->computeDay(month, day, longitude, latitude, today);   // the day's times
//   announcer->tick();                                               // each second
//
// The city it names is the settings row's Ogat_City as the main window hands
// it over at its load and when the settings window tells that the city
// changed. Whether this PC announces (Elame_Azan) is read as stored at the
// moment that is due.
#include "app/azan_clock.h"

#include "app/common/settings_row.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

class PrayerAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit PrayerAnnouncer(QObject* parent);

    // The prayer-time object, made by load(); nullptr when the library
    // cannot be loaded, and then there is nothing to announce.
    plat::com::ComPtr<revoduzu::_Rozudo_Revoduzu> Prayer_Calc;

    void load();

    // The day's times for Shamsi month and day at a place; none when a value
    // is missing or the library cannot compute that day there.
    void computeDay(std::optional<int> month, std::optional<int> day, std::optional<double> longitude,
                    std::optional<double> latitude, const QDate& date);
    // Today's five times on this computer's clock ("hh:mm:ss", dawn to
    // maghrib); empty when unknown.
    const std::array<QString, 5>& times() const { return times_; }
    // Takes the city and the announcement switch of the settings row.
    void configure(const common::SettingRow& row);
    // The city the pop-up names.
    const QString& city() const { return city_; }

    // One tick: announces the moments that are due.
    void tick();
    // Lets go of the prayer-time object.
    void release();

private:
    // Whether this PC announces, as stored now (as last read when the file
    // cannot be read).
    bool announcementsOn();

    bool announcing_ = true;
    std::array<QString, 5> times_;
    QString city_;
    AzanSchedule schedule_;
};
