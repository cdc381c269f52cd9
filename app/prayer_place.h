#pragma once
// The place whose prayer times this PC announces: the city of the settings
// row, that city's longitude and latitude, and whether this PC announces.
// One value, read once when the settings tell that the city, the switch or
// the cities changed, and handed to the announcer.
//
//   Announcer->setPlace(readPrayerPlace());
//
// A city is found by its name as stored in tbl_City_Oghat, its outer blanks
// aside; a name of no city (the empty one too) has no coordinates, and then
// there is nothing to announce.
#include <QString>

#include <optional>

struct Coordinates {
    std::optional<double> longitude; // none: no such city, or a value that is no
    std::optional<double> latitude;  // coordinate (settings::storedCoordinate)

    bool known() const { return longitude && latitude; }
    bool operator==(const Coordinates&) const = default;
};

struct PrayerPlace {
    QString name;        // Ogat_City: the city the pop-up names
    Coordinates at;      // of the city of that name
    bool announce = true; // Elame_Azan: this PC announces the times

    bool operator==(const PrayerPlace&) const = default;
};

// The coordinates of the city of that name in the contacts database in use
// (Con_Phone); the first stored, should an older file hold two of one name.
// Throws plat::data::DbError when the database cannot be read.
Coordinates cityCoordinates(const QString& name);

// The place of the settings row (Con_Setting) with its city's coordinates.
// Throws plat::data::DbError when a database cannot be read.
PrayerPlace readPrayerPlace();
