#pragma once
// The one notifier of what the settings changed. Every writer of the settings
// row tells what its write changed (writeSettingRow, settings_row.h, from the
// map of fields to changes there): the settings window at its close (the
// prayer city, the announcement switch, the occasion panel, the automatic
// lock, the grid's columns) and as a colour is stored; an occasion, a city or
// a group as it is stored; a user's rights as they are saved. A window reads
// again what it shows of it when told, never on activation alone; none of
// them knows the writer.
//
//   connect(&common::settingChanges(), &common::SettingChanges::changed, this, ...);
//   emit common::settingChanges().changed(common::Change::Cities);
//
// The colour theme needs no listener of a window's own: the notifier repaints
// every loaded window that declared themed parts (theme.h); and it reads a
// changed user's rights once for the windows that follow them (rights.h).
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
    Columns = 0x100,     // which columns the contact list shows (C_FName ...)
};
Q_DECLARE_FLAGS(Changes, Change)
Q_DECLARE_OPERATORS_FOR_FLAGS(Changes)

class SettingChanges : public QObject {
    Q_OBJECT

public:
    SettingChanges();

signals:
    void changed(common::Changes what);
};

// The one notifier of the program.
SettingChanges& settingChanges();

} // namespace common
