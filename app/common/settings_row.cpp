#include "app/common/settings_row.h"

#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/data/recordset.h"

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

void openSettingRow(plat::data::DataControl* setting)
{
    setting->setConnectionString(modMain.Con_Setting);
    setting->setRecordSource(SettingRowSql);
    setting->refresh();
}

SettingRow::SettingRow(plat::data::Recordset* row) : rs_(row) {}

SettingRow::SettingRow(plat::data::DataControl* setting) : rs_(setting ? setting->recordset() : nullptr) {}

SettingRow SettingRow::holding(std::shared_ptr<plat::data::Recordset> rs)
{
    SettingRow row(rs.get());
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

QVariant SettingRow::value(const char* column) const
{
    if (!exists())
        return {};
    const int f = rs_->fieldIndex(QString::fromLatin1(column));
    return f >= 0 ? rs_->value(f) : QVariant();
}

void SettingRow::setValue(const char* column, const QVariant& v) const
{
    if (!rs_)
        throw plat::data::DbError(plat::data::ErrorKind::NoCurrentRow, QStringLiteral("no settings row to write"));
    rs_->setValue(QString::fromLatin1(column), v);
}

} // namespace common
