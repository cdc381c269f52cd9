// Backup and restore of the settings window's page "کاربردي". Not built yet:
// the frame stands disabled with its two buttons, which the rights still set.
#include "app/settings/frm_Setting.h"

#include "platform/forms/builders.h"

void frm_Setting::buildBackup()
{
    Frame2->setEnabled(false);
}

void frm_Setting::loadBackup()
{
}
