/*
 * Holds the program's one change notifier, created the first time settingChanges() is called; its
 * constructor connects Theme changes to the themed-window repaint and Rights changes to
 * rightsChanged.
 */
#include "app/common/setting_changes.h"

#include "app/common/rights.h"
#include "app/common/theme.h"

namespace common {

SettingChanges::SettingChanges()
{
    connect(this, &SettingChanges::changed, this, [](Changes what) {
        if (what.testFlag(Change::Theme))
            repaintThemedWindows();
        if (what.testFlag(Change::Rights))
            rightsChanged();
    });
}

SettingChanges& settingChanges()
{
    static SettingChanges changes;
    return changes;
}

} // namespace common
