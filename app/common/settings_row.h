#pragma once
// The settings row: the one row of tbl_Setting (Con_Setting), its fields
// declared once with their type and default, read and written through
// SettingRow.
//
//   common::openSettingRow(Setting);                        // a window's data control, read
//   const common::SettingRow row(Setting);
//   TLock->setEnabled(row.get(common::setting::Auto_Lock));
//   row.set(common::setting::Sort_ID, Cbo->currentIndex()); // pending until the data control writes
//   data::bind(chkConnect, Setting, common::setting::R_Network.name());   // a bound control
//   const qint64 k = common::SettingRow::read().get(common::setting::Color_Theme);   // one reading
//
// A field's default is the value of a new installation (the seed row of the
// settings database holds the same values); a read gives it where the row,
// the field or its value is missing. The contact grid's column fields are
// declared with the grid's columns (contact_columns.h).
//
// Every write of the row in the program tells the open windows what it
// changed: the writer wraps its write in writeSettingRow(), which compares the
// stored row before and after and sends the changes of the fields that differ
// (changeOf()). (The installer writes the server's fields while the program
// is closed: nobody is there to tell.)
//
//   common::writeSettingRow([&] { Setting->recordset()->update(); });
//
// A new field that an open window shows takes its change in changeOf()
// (settings_row.cpp); a field that only its writer shows needs none.
#include "app/common/setting_changes.h"
#include "platform/forms/frame.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace plat::data {
class Database;
class DataControl;
class Recordset;
} // namespace plat::data

namespace common {

template <typename T>
struct SettingField {
    const char* column; // in tbl_Setting
    T byDefault;

    QString name() const { return QString::fromLatin1(column); }
};

namespace setting {
inline const SettingField<qint64> Color_Theme{"Color_Theme", plat::forms::DesignStripColor}; // &H00BBGGRR
inline const SettingField<QString> Ogat_City{"Ogat_City", QStringLiteral("تهران")}; // City of tbl_City_Oghat announced
inline const SettingField<bool> Monasebat_View{"Monasebat_View", true}; // the day's occasion under the reminders
inline const SettingField<bool> Auto_Lock{"Auto_Lock", false};
inline const SettingField<int> Time_Lock{"Time_Lock", 1}; // idle minutes before the automatic lock
inline const SettingField<bool> Auto_Start{"Auto_Start", false}; // start with the desktop session
inline const SettingField<bool> Elame_Azan{"Elame_Azan", true}; // this PC announces the prayer times
inline const SettingField<bool> R_Network{"R_Network", false}; // use the contacts file of Server_Path
inline const SettingField<QString> Server_Path{"Server_Path", QString()};
inline const SettingField<QString> R_Header{"R_Header", QString()}; // of the contact-list and profile reports
inline const SettingField<QString> R_Foter{"R_Foter", QString()};
inline const SettingField<int> Sort_ID{"Sort_ID", 0}; // the contact list's order: 0 none, 1..4 its sort items
} // namespace setting

// The fields above with their defaults, in the order of the table.
std::vector<std::pair<QString, QVariant>> settingFields();

// What a write of the field (a column of tbl_Setting, any letter case) tells
// the open windows; none for a field that no other window shows (the report
// texts, the start with the desktop session, the server, the contact list's
// own widths and sort order).
Changes changeOf(const QString& column);
// The changes of the fields whose values differ between the two rows.
Changes changesBetween(const QVariantMap& before, const QVariantMap& after);

// Runs `write`, a write of the settings row (Con_Setting), and then tells the
// open windows (settingChanges()) what it changed in the stored row, read
// before and after. Throws what the write or a reading throws; nothing is told then.
void writeSettingRow(const std::function<void()>& write);

// Gives the data control the settings row as its source and reads it.
// Throws plat::data::DbError when the settings database cannot be read.
void openSettingRow(plat::data::DataControl* setting);

class SettingRow {
public:
    // The current row of a record set or data control of tbl_Setting; none
    // for a null one.
    explicit SettingRow(plat::data::Recordset* row);
    explicit SettingRow(plat::data::DataControl* setting);
    // One reading of the row. Throws plat::data::DbError when the settings
    // database cannot be read.
    static SettingRow read();
    // The same, of the settings file of another connection.
    static SettingRow read(std::shared_ptr<plat::data::Database> db);

    bool exists() const;
    // The row's values by column; empty without a row.
    QVariantMap values() const;

    template <typename T>
    T get(const SettingField<T>& f) const
    {
        const QVariant v = value(f.column);
        return v.isValid() ? v.value<T>() : f.byDefault;
    }

    // Puts a value into the row, pending until the record set writes it.
    // Throws plat::data::DbError without a row.
    template <typename T>
    void set(const SettingField<T>& f, const std::type_identity_t<T>& v) const
    {
        setValue(f.column, QVariant::fromValue(v));
    }

    plat::data::Recordset* recordset() const { return rs_; }

private:
    static SettingRow holding(std::shared_ptr<plat::data::Recordset> rs);
    QVariant value(const char* column) const;
    void setValue(const char* column, const QVariant& v) const;

    std::shared_ptr<plat::data::Recordset> owned_;
    plat::data::Recordset* rs_ = nullptr;
};

} // namespace common
