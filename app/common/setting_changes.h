#pragma once
// Tells every open window what the settings window changed, at once: the
// settings row at its close (the prayer city, the announcement switch, the
// occasion panel, the automatic lock), an occasion, a city or a group as it is
// stored, the colour theme as it is stored, a user's rights as they are saved.
// A window reads again what it shows of it when told; none of them knows the
// settings window.
//
//   connect(&common::settingChanges(), &common::SettingChanges::changed, this, ...);
//   emit common::settingChanges().changed(common::Change::PrayerCity | common::Change::Lock);
#include <QFlags>
#include <QObject>

namespace common {

enum class Change {
    PrayerCity = 0x01,   // Ogat_City: the city of the prayer times
    Announcement = 0x02, // Elame_Azan
    Occasions = 0x04,    // a row of tbl_Shamsi, or Monasebat_View
    Lock = 0x08,         // Auto_Lock and Time_Lock
    Theme = 0x10,        // Color_Theme
    Cities = 0x20,       // a row of tbl_City_Oghat
    Groups = 0x40,       // a row of tbl_Group
    Rights = 0x80,       // a user's rights in tbl_User
};
Q_DECLARE_FLAGS(Changes, Change)
Q_DECLARE_OPERATORS_FOR_FLAGS(Changes)

class SettingChanges : public QObject {
    Q_OBJECT

signals:
    void changed(common::Changes what);
};

// The one notifier of the program.
SettingChanges& settingChanges();

} // namespace common
