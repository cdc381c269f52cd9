/*
 * Finds a city's longitude and latitude in tbl_City_Oghat and builds the prayer place from the
 * settings row. readPrayerPlace reads the city name and the announcement switch, then passes that
 * name to cityCoordinates.
 */
#include "app/prayer_place.h"

#include "app/common/settings_row.h"
#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "platform/data/storage/recordset.h"

Coordinates cityCoordinates(const QString& name)
{
    plat::data::Recordset city;
    city.open(modMain.Con_Phone,
              QStringLiteral("SELECT Tol, Arz FROM tbl_City_Oghat WHERE trim(City) = ? ORDER BY _rowid_ LIMIT 1"),
              {name.trimmed()});
    // An unknown or empty name finds no row, so neither coordinate is set and known() is false.
    if (!city.hasCurrentRow())
        return {};
    // Column 0 (Tol) fills longitude and column 1 (Arz) fills latitude, in the order of
    // Coordinates' fields.
    return {settings::storedCoordinate(city.value(0), 180), settings::storedCoordinate(city.value(1), 90)};
}

PrayerPlace readPrayerPlace()
{
    const common::SettingRow row = common::SettingRow::read();
    PrayerPlace place;
    place.name = row.get(common::setting::Ogat_City);
    place.announce = row.get(common::setting::Elame_Azan);
    place.at = cityCoordinates(place.name);
    return place;
}
