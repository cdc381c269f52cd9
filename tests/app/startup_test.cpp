// The start-up: the splash's steps, the choice of the contacts database and
// every failure road, driven tick by tick.
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_search.h"
#include "app/database_schema.h"
#include "app/frm_Main.h"
#include "app/frm_Splash.h"
#include "app/modMain.h"
#include "app/start.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_View_Fax.h"
#include "app/single_instance.h"
#include "fixture/older_file.h"
#include "fixture/program_folder.h"
#include "platform/core/paths.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/schema_objects.h"
#include "platform/dialogs/script.h"
#include "platform/fax/fake_fax.h"
#include "platform/forms/progressbar.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "support/another_tool.h"
#include "support/ui.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The warnings logged while it lives.
class LoggedWarnings {
public:
    // Installs take as Qt's message handler and keeps the one it replaces. The shared list is
    // cleared so each instance starts empty. The destructor puts back the previous handler.
    LoggedWarnings() : previous_(qInstallMessageHandler(&LoggedWarnings::take)) { lines().clear(); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    // Not copyable, so the previous handler is restored exactly once.
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    static QStringList& lines()
    {
        // Static because the handler is a plain function with no object to store into.
        static QStringList l;
        return l;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Only warnings and critical messages are kept. Others are dropped and not passed on to
        // the previous handler.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            lines() << message;
    }

    QtMessageHandler previous_;
};

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Replaces the program's end with a counter, so a failing start records the end and its
        // status instead of ending the test process.
        SetEndProgramForTests([this](int status) {
            ++ended;
            endStatus = status;
        });
    }
    void TearDown() override
    {
        SetEndProgramForTests(nullptr);
        // Releases the single-instance lock so the next test's start can take it.
        programInstance().release();
    }

    // Runs Main and every tick of the splash until it is gone or stopped; while
    // the server's file opens, the event loop runs.
    void start()
    {
        Main();
        // QPointer turns null if the splash is deleted, and the loop then stops.
        QPointer<frm_Splash> s = forms::find<frm_Splash>();
        ASSERT_TRUE(s);
        // At most 200 steps. The server wait is checked before the two timers. The loop breaks
        // when the splash is neither waiting nor has an enabled timer, so it never spins on an
        // idle splash.
        for (int guard = 0; guard < 200 && s && !s->isUnloaded(); ++guard) {
            if (s->waitingForServer())
                ASSERT_TRUE(testsupport::waitUntil([&] { return !s || !s->waitingForServer(); }, 30000));
            else if (s->Timer->isEnabled())
                s->Timer->fire();
            else if (s->Timer1->isEnabled())
                s->Timer1->fire();
            else
                break;
        }
    }

    void setNetwork(bool on, const QString& serverPath)
    {
        // No WHERE clause: every row of tbl_Setting is set.
        folder.setting()->execute("UPDATE tbl_Setting SET R_Network = ?, Server_Path = ?", {on, serverPath});
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
    int ended = 0;
    // Stays -1 until the replaced end is called.
    int endStatus = -1;
};

} // namespace

TEST_F(StartUp, LocalModeHandsOverToTheMainWindow)
{
    start();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    // In local mode the contacts connection is the local one.
    EXPECT_EQ(modMain.Con_Phone, modMain.Con_Local_Phone);
    EXPECT_EQ(modMain.Phone_Path, folder.phonePath());
    EXPECT_EQ(modMain.App_Title, kAppTitle);
    EXPECT_EQ(modMain.Program_Code, folder.values().programCode);
    auto* main = forms::find<frm_Main>();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(forms::find<frm_Splash>());
}

TEST_F(StartUp, WhatAKilledPairedWriteBackupOrRestoreLeftIsRemoved)
{
    // Its journals are gone: the commit that wrote it had ended.
    const QString left = folder.phonePath() + "-mj5E0A419C2";
    QFile f(left);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The leftover lists both databases' journal paths, each NUL-terminated. Neither journal
    // exists, so the start may remove the file.
    f.write(QFile::encodeName(folder.phonePath() + "-journal") + '\0' + QFile::encodeName(folder.settingPath() + "-journal")
            + '\0');
    f.close();
    // The temporary copies of a restore beside the databases and of a backup in the backup folder.
    const QString copies[] = {folder.file("Database/Data/.restore-Qw3rTy"), folder.file("Database/Data/.restore-Qw3rTy-journal"),
                              folder.file("Database/Backup/.backup-a1b2C3")};
    for (const QString& c : copies) {
        QFile copy(c);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly)) << c.toStdString();
    }
    // Closes the connections opened so far before start runs.
    data::Database::closeAll();
    start();
    EXPECT_FALSE(QFile::exists(left));
    for (const QString& c : copies)
        EXPECT_FALSE(QFile::exists(c)) << c.toStdString();
    EXPECT_TRUE(forms::find<frm_Main>());
    // The cleanup shows no box.
    EXPECT_TRUE(script.shown().isEmpty());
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
    // The local connection still points at this PC's own file.
    EXPECT_EQ(data::parseConnectionText(modMain.Con_Local_Phone).file, folder.phonePath());
    EXPECT_TRUE(forms::find<frm_Main>());
}

TEST_F(StartUp, AServerFileWithoutTheSearchIndexGetsItWhileTheSplashWaits)
{
    const QString server = folder.file("share/rurar-phone.mdb");
    QDir().mkpath(folder.file("share"));
    ASSERT_TRUE(QFile::copy(folder.phonePath(), server));
    {
        // Another PC's file, with a contact, and no index of the present form.
        auto other = testsupport::programConnection(data::connectionText(server, folder.values().contactsDbPassword));
        other->execute("INSERT INTO tbl_Contacts (FName, Full_Name) VALUES ('Kaveh', ' Kaveh')");
        other->execute("DELETE FROM tbl_Search_Index");
        ASSERT_FALSE(contacts::searchIndexReady(*other));
    }
    setNetwork(true, server);
    start();
    EXPECT_TRUE(script.shown().isEmpty());
    auto db = data::Database::open(modMain.Con_Phone);
    EXPECT_TRUE(contacts::searchIndexReady(*db));
    const contacts::Statement s = contacts::searchStatement(contacts::SearchMode::Letter, "kav", 0, {}, true);
    // The search goes through the index table, so the count of 1 proves the rebuilt index finds
    // the inserted contact.
    ASSERT_TRUE(s.sql.contains(contacts::FindTable));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM (%1)").arg(s.sql), s.params).toInt(), 1);
    EXPECT_TRUE(forms::find<frm_Main>());
}

namespace {

struct Outcome {
    // -1 when the installer did not end normally, so a crash never reads as success or as the
    // refusal code 1.
    int code = -1;
    QString said; // standard error
};

// The installer as an operator runs it.
Outcome installer(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(RURAR_BINARY_DIR "/bin/rurar-install"),
            QStringList{"--data", testsupport::sourceDir() + "/data"} + args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST_F(StartUp, ASecondPcJoinsTheFirstPcsServerFileAndKeepsItsOwnData)
{
    // Two PCs, each installed on its own, and the first one's contacts file
    // copied to a share.
    testsupport::TempDir pc1, pc2, share;
    ASSERT_EQ(installer({"--folder", pc1.path()}).code, 0);
    ASSERT_EQ(installer({"--folder", pc2.path()}).code, 0);
    // Each installation writes its own installation.json with its own database keys.
    const auto values1 = *plat::readInstallationFile(pc1.file("installation.json"));
    const auto values2 = *plat::readInstallationFile(pc2.file("installation.json"));
    const QString server = share.file("rurar-phone.mdb");
    ASSERT_TRUE(QFile::copy(pc1.file("Database/Data/rurar-phone.mdb"), server));
    testsupport::programConnection(data::connectionText(server, values1.contactsDbPassword))
        ->execute("INSERT INTO tbl_Contacts (FName, Full_Name) VALUES ('Ali', 'Ali Ahmadi')");

    // Installing the first PC's values over the second one is refused; so is
    // a key that does not open the server file. Neither changes anything.
    const auto before = testsupport::filesUnder(pc2.path());
    // Installing the first PC's whole values file over the second is refused, and the message
    // points to --join-server.
    const Outcome over = installer({"--folder", pc2.path(), "--values", pc1.file("installation.json")});
    EXPECT_EQ(over.code, 1);
    EXPECT_TRUE(over.said.contains("--join-server")) << over.said.toStdString();
    // The second PC's own key, which does not open the first PC's server file.
    const Outcome wrongKey = installer({"--folder", pc2.path(), "--join-server", server, "--key-from", pc2.file("installation.json")});
    EXPECT_EQ(wrongKey.code, 1);
    EXPECT_TRUE(wrongKey.said.contains("Nothing was changed")) << wrongKey.said.toStdString();
    // Compared with the snapshot taken before both refused runs: neither changed a file.
    EXPECT_EQ(testsupport::filesUnder(pc2.path()), before);
    // No message may contain any of the four database passwords.
    for (const Outcome& r : {over, wrongKey})
        for (const auto& v : {values1, values2})
            EXPECT_FALSE(r.said.contains(v.contactsDbPassword) || r.said.contains(v.settingsDbPassword));

    // Joining takes only the first PC's contacts key, for the server file.
    const Outcome join = installer({"--folder", pc2.path(), "--join-server", server, "--key-from", pc1.file("installation.json")});
    ASSERT_EQ(join.code, 0) << join.said.toStdString();
    const auto joined = *plat::readInstallationFile(pc2.file("installation.json"));
    // Joining keeps the second PC's own keys and adds only the server key, which is the first PC's
    // contacts key.
    EXPECT_TRUE(plat::sameDatabaseKeys(joined, values2));
    EXPECT_EQ(joined.serverDbPassword, values1.contactsDbPassword);

    // The second PC starts on the server file and keeps its reminders on its own file.
    data::Database::closeAll();
    plat::setProgramFolder(pc2.path());
    // Makes the next start read installation.json from the new folder.
    plat::resetInstallation();
    start();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(modMain.Phone_Path, server);
    EXPECT_EQ(data::Database::open(modMain.Con_Phone)->scalar("SELECT Full_Name FROM tbl_Contacts").toString(),
              "Ali Ahmadi");
    EXPECT_EQ(data::parseConnectionText(modMain.Con_Local_Phone).file, pc2.file("Database/Data/rurar-phone.mdb"));
    // The contact exists only on the server, so this PC's local file has none.
    EXPECT_EQ(data::Database::open(modMain.Con_Local_Phone)->scalar("SELECT count(*) FROM tbl_Contacts").toInt(), 0);
    EXPECT_TRUE(forms::find<frm_Main>());
}

// Files made by an older version, without the columns added since: the start
// gives them the columns, the shared file in use and the local file alike,
// and the windows that use those columns work on them.
TEST_F(StartUp, OlderFilesGetTheAddedColumnsWhenTheProgramOpensThem)
{
    const QString server = folder.file("share/rurar-phone.mdb");
    QDir().mkpath(folder.file("share"));
    ASSERT_TRUE(QFile::copy(folder.phonePath(), server));
    const QString files[] = {data::connectionText(folder.phonePath(), folder.values().contactsDbPassword),
                             data::connectionText(server, folder.values().contactsDbPassword)};
    // The columns added since the older form. The test needs at least one, or it would prove
    // nothing.
    const auto& added = schema::addedColumns(schema::File::Contacts);
    ASSERT_FALSE(added.empty());
    const auto columnsOf = [](const QString& text, const QString& table) {
        QStringList names;
        // A separate connection each time, so the columns are read fresh from the file.
        for (const data::Column& c : data::tableColumns(*data::Database::openSeparate(text), table))
            names << c.name;
        return names;
    };
    for (const QString& text : files) {
        testsupport::makeOlderContactsFile(*data::Database::openSeparate(text));
        for (const auto& a : added)
            ASSERT_FALSE(columnsOf(text, a.table).contains(a.column));
    }
    setNetwork(true, server);

    start();
    ASSERT_EQ(ended, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    for (const QString& text : files)
        for (const auto& a : added)
            EXPECT_TRUE(columnsOf(text, a.table).contains(a.column)) << a.column.toStdString();

    // The fax windows on the shared file: a fax sent is marked as handed over,
    // the log and its viewer show it.
    plat::fax::FakeFaxService fax;
    fax.installed = true;
    // The fax window needs a logged-in user; the lowest ID is the fixture's first user.
    modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
    modMain.User_Name = folder.values().firstUserName;
    auto* w = forms::instance<frm_Fax>();
    w->show();
    w->T1->setText(QStringLiteral("دفتر"));
    w->T2->setText(QStringLiteral("02188776655"));
    w->RTF_Text->setPlainText(QStringLiteral("متن"));
    testsupport::click(w->cmd_Send);
    // Exactly one fax reached the fake service.
    ASSERT_EQ(fax.submitted.size(), 1u);
    auto shared = data::Database::openSeparate(files[1]);
    // Read through a separate connection to the shared file, the file in use in network mode.
    EXPECT_EQ(shared->scalar("SELECT F_Sent FROM tbl_Fax").toInt(), 1);
    forms::instance<frm_Fax_List>()->show();
    frm_View_Fax::openFor(shared->scalar("SELECT ID FROM tbl_Fax").toString());
    testsupport::settle();
    // Neither the fax log nor its viewer raised a box on the upgraded file.
    EXPECT_TRUE(script.shown().isEmpty());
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
        // Each path gets a fresh start, with no window left over from the last one.
        testsupport::unloadAllWindows();
        setNetwork(true, path);
        const auto before = script.shown().size();
        // One answer for the box that says the network database cannot be used.
        script.answerBox(1);
        start();
        ASSERT_EQ(script.shown().size(), before + 1) << path.toStdString();
        EXPECT_EQ(script.shown().last().prompt, frm_Splash::kNoNetworkDatabase);
        EXPECT_EQ(script.shown().last().title, "  !خطا");
        EXPECT_EQ(modMain.Con_Phone, modMain.Con_Local_Phone);
        EXPECT_EQ(modMain.Phone_Path, folder.phonePath());
        EXPECT_TRUE(forms::find<frm_Main>());
        // A fallback never ends the program, for any of the four paths.
        EXPECT_EQ(ended, 0);
    }
}

// A contacts file whose tbl_Group is a view under a row that says "table":
// as the server file it is not used (the local file is), as the local file
// the program ends; neither is changed.
TEST_F(StartUp, AContactsFileWhoseTablesAreNotTheProgramsOwnIsNotUsed)
{
    const QString server = folder.file("server.mdb");
    // The server file starts as a copy of the local one.
    folder.phone()->backupTo(server);
    for (const QString& file : {server, folder.phonePath()}) {
        auto tool = data::Database::openSeparate(data::connectionText(file, folder.values().contactsDbPassword));
        testsupport::likeAnotherTool(*tool);
        // tbl_Group becomes a view, and writable_schema is turned on just long enough to relabel
        // its schema row as a table.
        tool->executeScript("DROP TABLE tbl_Group; CREATE VIEW tbl_Group AS SELECT FName AS G_Name FROM tbl_Contacts;"
                            "PRAGMA writable_schema = 1; UPDATE sqlite_master SET type = 'table' WHERE name = 'tbl_Group';"
                            "PRAGMA writable_schema = 0;");
    }
    // Every connection is closed so the bytes read next are the files as they rest.
    data::Database::closeAll();
    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray serverBefore = bytes(server), localBefore = bytes(folder.phonePath());
    setNetwork(true, server);
    script.answerBox(1);
    // Two answers: one for the unusable server file, one for the broken local file that ends the
    // program.
    script.answerBox(1);
    start();
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].prompt, frm_Splash::kNoNetworkDatabase);
    EXPECT_EQ(script.shown()[1].prompt, frm_Splash::kDatabaseBroken);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(forms::find<frm_Main>());
    data::Database::closeAll();
    // Neither file was changed by the start's checks.
    EXPECT_EQ(bytes(server), serverBefore);
    EXPECT_EQ(bytes(folder.phonePath()), localBefore);
}

TEST_F(StartUp, SettingsDatabaseThatCannotBeOpenedEndsTheProgram)
{
    // Missing file, then a wrong password.
    ASSERT_TRUE(QFile::rename(folder.settingPath(), folder.settingPath() + ".away"));
    script.answerBox(1);
    LoggedWarnings logged;
    start();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, frm_Splash::kDatabaseBroken);
    // Exactly one log line gives the reason the box does not show.
    EXPECT_EQ(logged.lines().filter("frm_Splash: opening the settings database: ").size(), 1)
        << "the reason is logged: " << logged.lines().join('\n').toStdString();
    EXPECT_EQ(script.shown()[0].title, "!خطا");
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endStatus, EndProgramFailed) << "a session or script sees the failure";
    EXPECT_FALSE(forms::find<frm_Main>());
    EXPECT_FALSE(QFile::exists(folder.settingPath())) << "opening never creates the file";

    testsupport::unloadAllWindows();
    ASSERT_TRUE(QFile::rename(folder.settingPath() + ".away", folder.settingPath()));
    QFile values(folder.file("installation.json"));
    ASSERT_TRUE(values.open(QIODevice::ReadOnly));
    QByteArray text = values.readAll();
    values.close();
    // The settings key in installation.json is replaced, so the file exists but the key is wrong.
    text.replace(folder.values().settingsDbPassword.toUtf8(), "not-the-key");
    ASSERT_TRUE(values.open(QIODevice::WriteOnly | QIODevice::Truncate));
    values.write(text);
    values.close();
    // Makes the next start read the changed values.
    plat::resetInstallation();
    script.answerBox(1);
    start();
    // One more box than the first half, and a second end.
    EXPECT_EQ(script.shown().size(), 2);
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(forms::find<frm_Main>());
}

TEST_F(StartUp, SecondInstanceIsRefused)
{
    SingleInstance first;
    // This holder takes the lock first, so the start's own attempt must fail.
    ASSERT_TRUE(first.acquire(folder.path()));
    script.answerBox(1);
    start();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, frm_Splash::kSecondInstance);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endStatus, EndProgramFailed);
    EXPECT_FALSE(forms::find<frm_Main>());

    // The lock goes with its holder, as it does when a process ends or crashes.
    first.release();
    testsupport::unloadAllWindows();
    start();
    // Still one end from the refused start: the second start succeeded without ending.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(forms::find<frm_Main>());
}

// This PC's own contacts file missing or unreadable: one box that says the
// database is broken (not the network's words), and the end.
TEST_F(StartUp, AMissingOrUnreadableLocalContactsFileEndsWithOneBox)
{
    // The order matters: the unreadable case restores the file the missing case moved away.
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "unreadable");
        testsupport::unloadAllWindows();
        data::Database::closeAll();
        if (missing) {
            ASSERT_TRUE(QFile::rename(folder.phonePath(), folder.phonePath() + ".away"));
        } else {
            // Removes whatever is at the path before the moved file is put back.
            QFile::remove(folder.phonePath());
            ASSERT_TRUE(QFile::rename(folder.phonePath() + ".away", folder.phonePath()));
            QFile phone(folder.phonePath());
            ASSERT_TRUE(phone.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 8192 zero bytes: a file that exists but is not a readable database.
            phone.write(QByteArray(8192, '\0'));
        }
        const auto before = script.shown().size();
        const int endedBefore = ended;
        script.answerBox(1);
        LoggedWarnings logged;
        start();
        ASSERT_EQ(script.shown().size(), before + 1);
        EXPECT_EQ(script.shown().last().prompt, frm_Splash::kDatabaseBroken);
        EXPECT_EQ(logged.lines().filter("frm_Splash: opening the local contacts database: ").size(), 1)
            << "the reason is logged: " << logged.lines().join('\n').toStdString();
        EXPECT_EQ(ended, endedBefore + 1);
        EXPECT_EQ(endStatus, EndProgramFailed);
        EXPECT_FALSE(forms::find<frm_Main>());
        if (missing) {
            EXPECT_FALSE(QFile::exists(folder.phonePath())) << "opening never creates the file";
        }
    }
}
