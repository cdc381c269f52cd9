#include "app/modMain.h"

#include "app/frm_Splash.h"
#include "app/installation.h"
#include "platform/core/config.h"
#include "platform/core/paths.h"
#include "platform/data/connection_text.h"
#include "platform/forms/registry.h"

#include <cstdlib>
#include <cstdio>
#include <limits>

ModMain modMain;

const QString kAppTitle = QStringLiteral("نرم افزار دفتر تلفن zodo *** گروه نرم افزاري zodo");

void ResetIdle()
{
    modMain.Idle_Count = 0;
}

void CountIdle()
{
    if (modMain.Idle_Count < std::numeric_limits<qint16>::max())
        ++modMain.Idle_Count;
}

void ClearHandOverOnLogin()
{
    modMain.Last_Contact_ID.clear();
    modMain.Sel_ID.clear();
    modMain.Msg_Side.clear();
    modMain.Msg_Folder.clear();
    modMain.View_Msg_ID.clear();
    modMain.Edit_Date.clear();
    modMain.Edit_Rem_ID.clear();
    modMain.Detail_ID.clear();
    modMain.Fire_Rem_ID.clear();
    modMain.Pause_Rem_ID.clear();
}

void ResetModMainForTests()
{
    modMain = ModMain{};
}

namespace {

std::function<void()>& endProgramHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

QString ContactsDbPassword()
{
    const auto* v = plat::installation();
    return v ? v->contactsDbPassword : QString();
}

QString ServerDbPassword()
{
    const auto* v = plat::installation();
    return v && !v->serverDbPassword.isEmpty() ? v->serverDbPassword : ContactsDbPassword();
}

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
    plat::forms::instance<frm_Splash>()->show();
}

void EndProgram()
{
    if (endProgramHook()) {
        endProgramHook()();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetEndProgramForTests(std::function<void()> end)
{
    endProgramHook() = std::move(end);
}
