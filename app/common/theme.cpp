#include "app/common/theme.h"

#include "app/common/guard.h"
#include "app/common/settings_row.h"
#include "platform/forms/form.h"
#include "platform/forms/theme.h"

namespace common {

qint64 themeColor(QWidget* owner)
{
    qint64 k = setting::Color_Theme.byDefault;
    guard(owner, [&] { k = SettingRow::read().get(setting::Color_Theme); });
    return k;
}

void paintTheme(plat::forms::Form* window)
{
    plat::forms::paintTheme(window, themeColor(window));
}

void repaintThemedWindows()
{
    // A colour that cannot be read is told, and the windows keep theirs.
    qint64 k = 0;
    if (guard(plat::forms::activeForm(), [&] { k = SettingRow::read().get(setting::Color_Theme); }))
        plat::forms::paintThemedWindows(k);
}

} // namespace common
