#include "app/start.h"

#include "app/frm_Splash.h"
#include "app/installation.h"
#include "app/modMain.h"
#include "platform/core/config.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/fax/fax.h"
#include "platform/forms/registry.h"

void Main()
{
    // Missing installation values leave the passwords empty: the settings
    // database then fails to open at its step and the start-up says so.
    const auto* v = plat::installation();
    modMain.Con_Setting = plat::data::connectionText(plat::programPath(QString::fromLatin1(installation::SettingDbPath)),
                                                     v ? v->settingsDbPassword : QString());
    modMain.Con_Local_Phone = plat::data::connectionText(
        plat::programPath(QString::fromLatin1(installation::PhoneDbPath)), ContactsDbPassword());
    modMain.App_Title = kAppTitle;
    modMain.Program_Code = v ? v->programCode : QString();
    plat::fax::useBackend(v ? v->faxBackend : plat::InstallationValues{}.faxBackend,
                          plat::programPath(QStringLiteral("\\Database\\Fax")), v ? v->faxHost : QString());
    // The keys of both files are derived on worker threads while the splash counts,
    // so that its steps open the files without waiting.
    plat::data::Database::prepareKey(modMain.Con_Setting);
    plat::data::Database::prepareKey(modMain.Con_Local_Phone);
    plat::forms::instance<frm_Splash>()->show();
}
