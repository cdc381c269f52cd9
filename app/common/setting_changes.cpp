#include "app/common/setting_changes.h"

namespace common {

SettingChanges& settingChanges()
{
    static SettingChanges changes;
    return changes;
}

} // namespace common
