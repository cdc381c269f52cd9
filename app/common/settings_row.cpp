/*
 * Reads and writes the single tbl_Setting row, and works out which Change flags a write produced.
 * SettingRow wraps a record set that it either borrows from a data control or owns after read().
 * writeSettingRow reads the row's values before and after the caller's write, compares them with
 * changesBetween, and emits the notifier only when a mapped column differs.
 */
#include "app/common/settings_row.h"

#include "app/contacts/contact_columns.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"

namespace common {

namespace {

const QString SettingRowSql = QStringLiteral("SELECT * FROM tbl_Setting");

template <typename T>
std::pair<QString, QVariant> declared(const SettingField<T>& f)
{
    return {f.name(), QVariant::fromValue(f.byDefault)};
}

} // namespace

std::vector<std::pair<QString, QVariant>> settingFields()
{
    using namespace setting;
    return {declared(Color_Theme), declared(Ogat_City),   declared(Monasebat_View), declared(Auto_Lock),
            declared(Time_Lock),   declared(Auto_Start),  declared(Elame_Azan),     declared(R_Network),
            declared(Server_Path), declared(R_Header),    declared(R_Foter),        declared(Sort_ID)};
}

Changes changeOf(const QString& column)
{
    using namespace setting;
    // The map is built once and includes the shown-flag column of every grid column, each mapped
    // to Columns.
    static const std::vector<std::pair<QString, Change>> map = [] {
        std::vector<std::pair<QString, Change>> m = {
            {Ogat_City.name(), Change::PrayerCity}, {Elame_Azan.name(), Change::Announcement},
            {Monasebat_View.name(), Change::Occasions}, {Auto_Lock.name(), Change::Lock},
            {Time_Lock.name(), Change::Lock},       {Color_Theme.name(), Change::Theme}};
        for (const contacts::GridColumn& c : contacts::gridColumns())
            m.emplace_back(c.shown.name(), Change::Columns);
        return m;
    }();
    for (const auto& [name, change] : map)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return change;
    return {};
}

Changes changesBetween(const QVariantMap& before, const QVariantMap& after)
{
    Changes what;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            what |= changeOf(it.key());
    // A column present before but absent after counts as changed. If the row disappears, values()
    // is empty, so every mapped column adds its flag.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            what |= changeOf(it.key());
    return what;
}

void writeSettingRow(const std::function<void()>& write)
{
    const QVariantMap before = SettingRow::read().values();
    write();
    // If `write` throws, the exception passes through and nothing is emitted. Changing both
    // Auto_Lock and Time_Lock still emits a single Lock flag.
    if (const Changes what = changesBetween(before, SettingRow::read().values()))
        emit settingChanges().changed(what);
}

void openSettingRow(plat::data::DataControl* setting)
{
    setting->setConnectionString(modMain.Con_Setting);
    setting->setRecordSource(SettingRowSql);
    setting->refresh();
}

SettingRow::SettingRow(plat::data::Recordset* row) : rs_(row) {}

// A null control gives a row without a record set: exists() is false and setValue throws.
SettingRow::SettingRow(plat::data::DataControl* setting) : rs_(setting ? setting->recordset() : nullptr) {}

SettingRow SettingRow::holding(std::shared_ptr<plat::data::Recordset> rs)
{
    SettingRow row(rs.get());
    // owned_ keeps the record set alive as long as this row, or any copy of it, exists; rs_ points
    // into it.
    row.owned_ = std::move(rs);
    return row;
}

SettingRow SettingRow::read()
{
    auto rs = std::make_shared<plat::data::Recordset>();
    rs->open(modMain.Con_Setting, SettingRowSql);
    return holding(std::move(rs));
}

SettingRow SettingRow::read(std::shared_ptr<plat::data::Database> db)
{
    auto rs = std::make_shared<plat::data::Recordset>();
    rs->open(std::move(db), SettingRowSql);
    return holding(std::move(rs));
}

bool SettingRow::exists() const
{
    return rs_ && rs_->isOpen() && rs_->hasCurrentRow();
}

QVariantMap SettingRow::values() const
{
    QVariantMap m;
    if (!exists())
        return m;
    // The keys are the field names as the record set reports them; changesBetween compares keys
    // exactly, and only changeOf ignores case.
    for (int i = 0; i < rs_->fieldCount(); ++i)
        m.insert(rs_->field(i).name, rs_->value(i));
    return m;
}

QVariant SettingRow::value(const char* column) const
{
    if (!exists())
        return {};
    const int f = rs_->fieldIndex(QString::fromLatin1(column));
    // A missing row or an unknown column both give an invalid QVariant.
    return f >= 0 ? rs_->value(f) : QVariant();
}

void SettingRow::setValue(const char* column, const QVariant& v) const
{
    // Only a null record set throws here; one without a current row is passed on to the record
    // set's own setValue.
    if (!rs_)
        throw plat::data::DbError(plat::data::ErrorKind::NoCurrentRow, QStringLiteral("no settings row to write"));
    rs_->setValue(QString::fromLatin1(column), v);
}

} // namespace common
