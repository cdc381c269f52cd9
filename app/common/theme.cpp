#include "app/common/theme.h"

#include "app/common/settings_row.h"
#include "platform/data/db_error.h"
#include "platform/forms/theme.h"

#include <QtDebug>

namespace common {

qint64 themeColor()
{
    try {
        return SettingRow::read().get(setting::Color_Theme);
    } catch (const plat::data::DbError& e) {
        qWarning("reading the colour theme: %s", qPrintable(e.message()));
    }
    return setting::Color_Theme.byDefault;
}

void paintTheme(plat::forms::Form* window)
{
    plat::forms::paintTheme(window, themeColor());
}

} // namespace common
