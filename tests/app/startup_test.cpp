// The start-up: the splash's steps, the choice of the contacts database and
// every failure road, driven tick by tick.
#include "app/frm_Main.h"
#include "app/frm_Splash.h"
#include "app/modMain.h"
#include "app/start.h"
#include "app/single_instance.h"
#include "fixture/program_folder.h"
#include "platform/core/paths.h"
#include "platform/data/connection_text.h"
#include "platform/dialogs/script.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"

#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

using namespace plat;

namespace {

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetEndProgramForTests([this] { ++ended; });
    }
    void TearDown() override
    {
        SetEndProgramForTests(nullptr);
        programInstance().release();
    }

    // Runs Main and every tick of the splash until it is gone or stopped.
    void start()
    {
        Main();
        QPointer<frm_Splash> s = forms::find<frm_Splash>();
        ASSERT_TRUE(s);
        for (int guard = 0; guard < 200 && s && !s->isUnloaded(); ++guard) {
            if (s->Timer->isEnabled())
                s->Timer->fire();
            else if (s->Timer1->isEnabled())
                s->Timer1->fire();
            else
                break;
        }
    }

    void setNetwork(bool on, const QString& serverPath)
    {
        folder.setting()->execute("UPDATE tbl_Setting SET R_Network = ?, Server_Path = ?", {on, serverPath});
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
    int ended = 0;
};

} // namespace

TEST_F(StartUp, LocalModeHandsOverToTheMainWindow)
{
    start();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(modMain.Con_Phone, modMain.Con_Local_Phone);
    EXPECT_EQ(modMain.Phone_Path, folder.phonePath());
    EXPECT_EQ(modMain.App_Title, kAppTitle);
    EXPECT_EQ(modMain.Program_Code, folder.values().programCode);
    auto* main = forms::find<frm_Main>();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(forms::find<frm_Splash>());
}

TEST_F(StartUp, NetworkModeUsesTheServerFileAndKeepsRemindersLocal)
{
    const QString server = folder.file("share/rurar-phone.mdb");
    QDir().mkpath(folder.file("share"));
    ASSERT_TRUE(QFile::copy(folder.phonePath(), server));
    setNetwork(true, server);
    start();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(modMain.Phone_Path, server);
    EXPECT_EQ(data::parseConnectionText(modMain.Con_Phone).file, server);
    EXPECT_EQ(data::parseConnectionText(modMain.Con_Local_Phone).file, folder.phonePath());
    EXPECT_TRUE(forms::find<frm_Main>());
}

TEST_F(StartUp, UnusableServerFileFallsBackToTheLocalFile)
{
    // Empty path, a missing file, a path that tries to add an attribute, a file
    // that is not a database.
    QFile junk(folder.file("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    for (const QString& path : {QString(), folder.file("nowhere/x.mdb"),
                                folder.file("x.mdb;Jet OLEDB:Database Password=") , folder.file("junk.mdb")}) {
        testsupport::unloadAllWindows();
        setNetwork(true, path);
        const auto before = script.shown().size();
        script.answerBox(1);
        start();
        ASSERT_EQ(script.shown().size(), before + 1) << path.toStdString();
        EXPECT_EQ(script.shown().last().prompt, frm_Splash::kNoNetworkDatabase);
        EXPECT_EQ(script.shown().last().title, "  !خطا");
        EXPECT_EQ(modMain.Con_Phone, modMain.Con_Local_Phone);
        EXPECT_EQ(modMain.Phone_Path, folder.phonePath());
        EXPECT_TRUE(forms::find<frm_Main>());
        EXPECT_EQ(ended, 0);
    }
}

TEST_F(StartUp, SettingsDatabaseThatCannotBeOpenedEndsTheProgram)
{
    // Missing file, then a wrong password.
    ASSERT_TRUE(QFile::rename(folder.settingPath(), folder.settingPath() + ".away"));
    script.answerBox(1);
    start();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, frm_Splash::kDatabaseBroken);
    EXPECT_EQ(script.shown()[0].title, "!خطا");
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(forms::find<frm_Main>());
    EXPECT_FALSE(QFile::exists(folder.settingPath())) << "opening never creates the file";

    testsupport::unloadAllWindows();
    ASSERT_TRUE(QFile::rename(folder.settingPath() + ".away", folder.settingPath()));
    QFile values(folder.file("installation.json"));
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    QByteArray text = values.readAll();
    values.close();
    text.replace(folder.values().settingsDbPassword.toUtf8(), "not-the-key");
    ASSERT_TRUE(values.open(QIODevice::WriteOnly | QIODevice::Truncate));
    values.write(text);
    values.close();
    plat::resetInstallation();
    script.answerBox(1);
    start();
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(forms::find<frm_Main>());
}

TEST_F(StartUp, SecondInstanceIsRefused)
{
    SingleInstance first;
    ASSERT_TRUE(first.acquire(folder.path()));
    script.answerBox(1);
    start();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, frm_Splash::kSecondInstance);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(forms::find<frm_Main>());

    // The lock goes with its holder, as it does when a process ends or crashes.
    first.release();
    testsupport::unloadAllWindows();
    start();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(forms::find<frm_Main>());
}

TEST_F(StartUp, UnreadableLocalContactsFileEndsAfterTheSecondHandOver)
{
    QFile phone(folder.phonePath());
    ASSERT_TRUE(phone.open(QIODevice::WriteOnly | QIODevice::Truncate));
    phone.write(QByteArray(8192, '\0'));
    phone.close();
    for (int i = 0; i < 3; ++i)
        script.answerBox(1);
    start();
    ASSERT_EQ(script.shown().size(), 3) << "step 80, then each of the two hand-overs";
    for (const auto& s : script.shown())
        EXPECT_EQ(s.prompt, frm_Splash::kNoNetworkDatabase);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(forms::find<frm_Main>());
}
