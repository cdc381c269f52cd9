#include "app/common/theme.h"

#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/data/recordset.h"
#include "platform/forms/frame.h"
#include "platform/forms/theme.h"

#include <QtDebug>

namespace common {

namespace {

const QString SettingRowSql = QStringLiteral("SELECT * FROM tbl_Setting");

} // namespace

void openSettingRow(plat::data::DataControl* setting)
{
    setting->setConnectionString(modMain.Con_Setting);
    setting->setRecordSource(SettingRowSql);
    setting->refresh();
}

qint64 themeColor()
{
    try {
        plat::data::Recordset row;
        row.open(modMain.Con_Setting, SettingRowSql);
        if (row.hasCurrentRow()) {
            bool ok = false;
            const qint64 colour = row.value(QStringLiteral("Color_Theme")).toLongLong(&ok);
            if (ok)
                return colour;
        }
    } catch (const plat::data::DbError& e) {
        qWarning("reading the colour theme: %s", qPrintable(e.message()));
    }
    return plat::forms::DesignStripColor;
}

void paintTheme(plat::forms::Form* window)
{
    plat::forms::paintTheme(window, themeColor());
}

} // namespace common
