// Pictures of the settings window's pages and of the user windows, for
// looking at them: written only when RURAR_SCREENSHOTS names a folder.
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_User.h"
#include "platform/forms/pages.h"
#include "settings_fixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>

using settingstest::SettingsTest;

TEST_F(SettingsTest, Screenshots)
{
    const QString out = qEnvironmentVariable("RURAR_SCREENSHOTS");
    if (out.isEmpty())
        GTEST_SKIP() << "set RURAR_SCREENSHOTS to a folder to write the pictures";
    // mkpath creates the folder and any missing parents before the pictures are saved.
    QDir().mkpath(out);
    // Three groups and a second user give the pages' lists entries to show.
    for (const char* g : {"دوستان", "همکاران", "خانواده"})
        folder.phone()->execute("INSERT INTO tbl_Group (G_Name) VALUES (?)", {QString::fromUtf8(g)});
    folder.phone()->execute("INSERT INTO tbl_User (U_Name, Password) VALUES ('رضا', '')");

    auto* w = open();
    // One picture for each of the five pages, setting-0.png to setting-4.png.
    for (int page = 0; page < 5; ++page) {
        w->selectPage(page);
        w->grab().save(QStringLiteral("%1/setting-%2.png").arg(out).arg(page));
    }
    modMain.Sel_ID = modMain.User_ID;
    // The three user windows follow, each shown before it is grabbed and saved under its own name.
    auto* access = plat::forms::instance<frm_Access>();
    access->show();
    access->grab().save(out + "/access.png");
    auto* user = plat::forms::instance<frm_User>();
    user->show();
    user->grab().save(out + "/user.png");
    auto* add = plat::forms::instance<frm_New_User>();
    add->show();
    add->grab().save(out + "/new-user.png");
}
