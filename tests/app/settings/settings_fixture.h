#pragma once
// What the settings tests share: a program folder whose first user is logged
// in, scripted dialogs and a fake desktop shell.
#include "app/modMain.h"
#include "app/settings/frm_Setting.h"
#include "fixture/program_folder.h"
#include "platform/dialogs/script.h"
#include "platform/forms/registry.h"
#include "platform/shell/fake_shell.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace settingstest {

// Lets posted events (activations after a window closed, deferred deletes) run.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Clicks a picture or label with the mouse (nothing happens while it is disabled).
inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
        modMain.User_Name = folder.values().firstUserName;
    }

    frm_Setting* open()
    {
        auto* w = plat::forms::instance<frm_Setting>();
        w->show();
        return w;
    }

    QVariant setting(const QString& field) { return folder.setting()->scalar("SELECT " + field + " FROM tbl_Setting"); }
    void setSetting(const QString& field, const QVariant& value)
    {
        folder.setting()->execute(QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(field), {value});
    }

    testsupport::ProgramFolder folder;
    plat::dialogs::Script script;
    plat::shell::FakeShell shell;
};

} // namespace settingstest
