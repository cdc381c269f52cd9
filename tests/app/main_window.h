#pragma once
// What the main window's tests share: a fixture with a fresh program folder,
// scripted dialogs, a fake shell, a fake clock and a fake fax service, and a
// stub that stands in under a window's name where a test must see what the
// main window does to that window (the lock's order of unloads) or needs a
// window that behaves otherwise (a pop-up that leaves its message unread).
#include "app/common/rights.h"
#include "app/common/setting_changes.h"
#include "app/frm_Main.h"
#include "app/main_tray.h"
#include "app/message_poll.h"
#include "app/modMain.h"
#include "app/prayer_announcer.h"
#include "app/program_lock.h"
#include "app/modSecurity.h"
#include "fixture/program_folder.h"
#include "fixture/stand_ins.h"
#include "platform/core/clock.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/dialogs/script.h"
#include "platform/fax/fake_fax.h"
#include "platform/forms/registry.h"
#include "platform/shell/fake_shell.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace maintest {

// A window standing in under another's name. It records its load, activation
// and unload in log().
class Stub : public plat::forms::Form {
public:
    explicit Stub(const QString& name) : Form(name) { setSizeTw(3000, 2000); }

    static QStringList& log()
    {
        static QStringList l;
        return l;
    }
protected:
    void onLoad() override { log() << objectName() + ":load"; }
    void onActivate() override { log() << objectName() + ":activate"; }
    void onUnload() override { log() << objectName() + ":unload"; }
};

// The thirty rights of tbl_User.
inline const QStringList& allRights()
{
    static const QStringList r = [] {
        QStringList names;
        for (const common::RightInfo& right : common::allRights())
            names << right.field;
        return names;
    }();
    return r;
}

class MainWindowTest : public ::testing::Test {
protected:
    // Tuesday 15 Khordad 1403, ten in the morning.
    MainWindowTest() : clock(QDateTime(QDate(2024, 6, 4), QTime(10, 0))) {}

    void SetUp() override
    {
        SetEndProgramForTests([this](int status) {
            ++ended;
            endStatus = status;
        });
        Stub::log().clear();
    }
    void TearDown() override
    {
        SetEndProgramForTests(nullptr);
    }

    frm_Main* open()
    {
        auto* w = plat::forms::instance<frm_Main>();
        w->show();
        return w;
    }

    // Makes the main window active again, as a return from another window does.
    static void activate(frm_Main* w)
    {
        w->hide();
        w->show();
    }

    // Tells the windows what changed, as the settings window does after it
    // stored it.
    static void notify(common::Changes what) { emit common::settingChanges().changed(what); }

    void setSetting(const QString& field, const QVariant& value)
    {
        folder.setting()->execute(QStringLiteral("UPDATE tbl_Setting SET %1 = ?").arg(field), {value});
    }

    // A user with a scrambled password and only the rights given.
    int addUser(const QString& name, const QString& password, const QStringList& rights)
    {
        folder.phone()->execute("INSERT INTO tbl_User (U_Name, Password) VALUES (?, ?)", {name, Encode_Text(password)});
        const int id = folder.phone()->scalar("SELECT max(ID) FROM tbl_User").toInt();
        setRights(id, rights);
        return id;
    }
    void setRights(int id, const QStringList& rights)
    {
        for (const QString& r : allRights())
            folder.phone()->execute(QStringLiteral("UPDATE tbl_User SET %1 = ? WHERE ID = ?").arg(r),
                                    {rights.contains(r), id});
    }

    static void pick(frm_Main* w, const QString& user)
    {
        const int i = w->DCombo->findText(user);
        ASSERT_GE(i, 0) << user.toStdString();
        w->DCombo->setCurrentIndex(i);
        emit w->DCombo->activated(i);
    }
    void login(frm_Main* w, const QString& user, const QString& password)
    {
        pick(w, user);
        w->txtPass->setText(password);
        QTest::keyClick(w->txtPass, Qt::Key_Return);
    }
    // The first user of a new installation has the empty password.
    void loginFirstUser(frm_Main* w) { login(w, folder.values().firstUserName, QString()); }

    // Stands a stub in for the window of that name until the test ends.
    void registerStub(const QString& name)
    {
        standIns.replace(name, [name] { return new Stub(name); });
    }

    testsupport::ProgramFolder folder;
    testsupport::StandIns standIns;
    plat::dialogs::Script script;
    plat::shell::FakeShell shell;
    plat::FakeClock clock;
    plat::fax::FakeFaxService fax;
    int ended = 0;
    int endStatus = -1;
};

} // namespace maintest
