#pragma once
// What the settings tests share: a program folder whose first user is logged
// in, scripted dialogs and a fake desktop shell.
#include "app/common/rights.h"
#include "app/modMain.h"
#include "app/modSecurity.h"
#include "app/settings/frm_Setting.h"
#include "app/settings/settings_display.h"
#include "app/settings/settings_general.h"
#include "app/settings/settings_network.h"
#include "fixture/program_folder.h"
#include "platform/dialogs/script.h"
#include "platform/forms/builders.h"
#include "platform/forms/registry.h"
#include "platform/shell/fake_shell.h"
#include "support/ui.h"

#include <QCheckBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace settingstest {

// The texts of a list's entries, in their order.
inline QStringList entriesOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Picks the one entry of that text, as a click on it does.
inline void pickEntry(QListWidget* list, const QString& text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    list->setCurrentItem(items.first());
    emit list->itemClicked(items.first());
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

    // Lets the server test under way (on its own thread) end and show its sign.
    static bool testEnds(frm_Setting* w)
    {
        return testsupport::waitUntil([w] { return !w->Network->testing(); }, 30000);
    }

    // A box of the column page by its name.
    static QCheckBox* columnBox(frm_Setting* w, const char* name) { return w->findChild<QCheckBox*>(name); }

    QVariant setting(const QString& field) { return folder.setting()->scalar("SELECT " + field + " FROM tbl_Setting"); }
    void setSetting(const QString& field, const QVariant& value)
    {
        folder.setting()->execute(QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(field), {value});
    }

    qint64 firstUser() { return folder.phone()->scalar("SELECT min(ID) FROM tbl_User").toLongLong(); }

    // A user with the empty password and only the rights given.
    qint64 addUser(const QString& name, const QStringList& rights = allRights())
    {
        folder.phone()->execute("INSERT INTO tbl_User (U_Name, Password) VALUES (?, '')", {name});
        const qint64 id = folder.phone()->scalar("SELECT max(ID) FROM tbl_User").toLongLong();
        setRights(id, rights);
        return id;
    }
    void setRights(qint64 id, const QStringList& rights)
    {
        QStringList sets;
        QVariantList values;
        for (const common::RightInfo& r : common::allRights()) {
            sets << r.field + QStringLiteral(" = ?");
            values << rights.contains(r.field);
        }
        folder.phone()->execute("UPDATE tbl_User SET " + sets.join(", ") + " WHERE ID = ?", values << id);
    }
    static QStringList allRights()
    {
        QStringList all;
        for (const common::RightInfo& r : common::allRights())
            all << r.field;
        return all;
    }
    // Logs the user in as the login does.
    void loginAs(qint64 id)
    {
        modMain.User_ID = QString::number(id);
        modMain.User_Name = folder.phone()->scalar("SELECT U_Name FROM tbl_User WHERE ID = ?", {id}).toString();
    }

    testsupport::ProgramFolder folder;
    plat::dialogs::Script script;
    plat::shell::FakeShell shell;
};

} // namespace settingstest
