// Installing a program folder: what is created, what a second run keeps.
#include "app/installation.h"
#include "app/modSecurity.h"
#include "fixture/program_folder.h"
#include "support/another_tool.h"
#include "support/temp_dir.h"

#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The data folder of the source tree, passed as the second argument of every install call below.
QString dataDir() { return testsupport::sourceDir() + "/data"; }

// Runs one statement on a keyed file, on a connection of its own, and returns
// the first column of the first row.
QString scalar(const QString& file, const QString& key, const char* sql, bool* ok = nullptr)
{
    QString out;
    // Stays false when opening or querying throws DbError, for example with the wrong key. Then
    // out stays empty.
    bool good = false;
    try {
        auto db = plat::data::Database::openSeparate(plat::data::connectionText(file, key));
        out = db->scalar(QString::fromUtf8(sql)).toString();
        good = true;
    } catch (const plat::data::DbError&) {
    }
    // A failure and an empty result both return an empty string, so callers that must tell them
    // apart pass ok.
    if (ok)
        *ok = good;
    return out;
}

} // namespace

TEST(InstallFolder, NewFolderGetsValuesDatabasesAndAHashedFirstUser)
{
    testsupport::TempDir dir;
    QString error;
    const auto values = installation::install(dir.path(), dataDir(), {}, &error);
    ASSERT_TRUE(values) << error.toStdString();

    const QString valuesFile = dir.file("installation.json");
    // In Qt's permission flags, 0x0077 covers every group and other bit, so 0 means only the owner
    // has any right.
    EXPECT_EQ(QFile::permissions(valuesFile) & 0x0077, 0) << "readable by its owner only";
    EXPECT_GE(values->settingsDbPassword.size(), 16);
    EXPECT_NE(values->settingsDbPassword, values->contactsDbPassword);
    // The stored first-user password begins with '$', as a hash does, rather than holding the
    // password itself.
    EXPECT_TRUE(values->firstUserPassword.startsWith('$')) << "only the hash is kept";

    const QString phone = dir.file("Database/Data/rurar-phone.mdb");
    const QString setting = dir.file("Database/Data/rurar-setting.mdb");
    EXPECT_EQ(scalar(phone, values->contactsDbPassword, "SELECT U_Name FROM tbl_User"), values->firstUserName);
    const QString stored = scalar(phone, values->contactsDbPassword, "SELECT Password FROM tbl_User");
    // The first user's password is empty: an empty string verifies against the stored hash and "x"
    // does not.
    EXPECT_TRUE(Verify_Password(QString(), stored));
    EXPECT_FALSE(Verify_Password(QStringLiteral("x"), stored));
    EXPECT_EQ(scalar(setting, values->settingsDbPassword, "SELECT count(*) FROM tbl_Setting"), "1");

    // Starts true so that only scalar's own failure report can make the check below pass.
    bool ok = true;
    scalar(phone, values->settingsDbPassword, "SELECT count(*) FROM tbl_User", &ok);
    EXPECT_FALSE(ok) << "the contacts file does not open with the other key";
    for (const char* sub : {"Database/Backup", "Database/Image", "Database/Sound", "Report"})
        EXPECT_TRUE(QFileInfo(dir.file(sub)).isDir()) << sub;
}

TEST(InstallFolder, SecondRunKeepsValuesAndEveryRow)
{
    testsupport::TempDir dir;
    QString error;
    const auto first = installation::install(dir.path(), dataDir(), {}, &error);
    ASSERT_TRUE(first) << error.toStdString();
    const QString phone = dir.file("Database/Data/rurar-phone.mdb");
    // Through the program's own connection: a contact row also goes into the
    // search index, whose tokenizer only the program's connections know.
    testsupport::programConnection(plat::data::connectionText(phone, first->contactsDbPassword))
        ->execute("INSERT INTO tbl_Contacts (FName) VALUES ('x')");

    // Run again on the same folder with no values file given, it must reuse what is there rather
    // than create anew.
    const auto second = installation::install(dir.path(), dataDir(), {}, &error);
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_EQ(second->contactsDbPassword, first->contactsDbPassword);
    EXPECT_EQ(second->programCode, first->programCode);
    // A count of "1" here and below rules out a recreated file, which would hold 0 contacts, and a
    // second seeding of the first user, which would give 2 users.
    EXPECT_EQ(scalar(phone, first->contactsDbPassword, "SELECT count(*) FROM tbl_Contacts"), "1");
    EXPECT_EQ(scalar(phone, first->contactsDbPassword, "SELECT count(*) FROM tbl_User"), "1");
}

TEST(InstallFolder, RefusesWhatWouldLeaveDatabasesItCannotOpenAndChangesNothing)
{
    testsupport::TempDir other;
    // Its values hold keys that open none of the databases in the folders made below.
    ASSERT_TRUE(installation::install(other.path(), dataDir()));
    const QString otherValues = other.file("installation.json");
    struct Case {
        const char* name;
        // Applied to a freshly installed folder before the second install.
        std::function<void(const QString& folder)> damage;
        // Passed as the values file to take from another PC; empty means none is given.
        QString valuesFile;
        // A word the error must contain, telling the user what to do.
        const char* sayWhatToDo;
    };
    const QString phone = "Database/Data/rurar-phone.mdb";
    const Case cases[] = {
        {"another installation's values over this one's", [](const QString&) {}, otherValues, "--join-server"},
        {"values file missing", [](const QString& f) { QFile::remove(f + "/installation.json"); }, {},
         "Put back"},
        {"values file missing, values of another installation given",
         [](const QString& f) { QFile::remove(f + "/installation.json"); }, otherValues, "Put back"},
        {"zero-byte contacts file", [&](const QString& f) { QFile(f + "/" + phone).resize(0); }, {}, "backup"},
        {"zero-byte settings file",
         [](const QString& f) { QFile(f + "/Database/Data/rurar-setting.mdb").resize(0); }, {}, "backup"},
        {"values file of another installation put in place",
         [&](const QString& f) {
             // A copy of the other installation's values sits where this folder's own were, so its
             // keys do not open this folder's databases.
             QFile::remove(f + "/installation.json");
             QFile::copy(otherValues, f + "/installation.json");
         },
         {}, "Put back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        ASSERT_TRUE(installation::install(dir.path(), dataDir()));
        c.damage(dir.path());
        // The second install must leave this listing exactly as it is.
        const auto before = testsupport::filesUnder(dir.path());
        QString error;
        EXPECT_FALSE(installation::install(dir.path(), dataDir(), c.valuesFile, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.sayWhatToDo))) << error.toStdString();
        EXPECT_TRUE(error.contains("Nothing was changed")) << error.toStdString();
        EXPECT_EQ(testsupport::filesUnder(dir.path()), before);
        // The error text must not reveal either key of the other installation.
        const auto values = plat::readInstallationFile(otherValues);
        EXPECT_FALSE(error.contains(values->contactsDbPassword));
        EXPECT_FALSE(error.contains(values->settingsDbPassword));
    }
}

TEST(InstallFolder, SecondPcTakesTheFirstPcsValues)
{
    testsupport::TempDir first, second;
    QString error;
    const auto a = installation::install(first.path(), dataDir(), {}, &error);
    ASSERT_TRUE(a) << error.toStdString();
    // Given the first folder's values file, the second folder takes its keys instead of making new
    // ones.
    const auto b = installation::install(second.path(), dataDir(), first.file("installation.json"), &error);
    ASSERT_TRUE(b) << error.toStdString();
    EXPECT_EQ(b->contactsDbPassword, a->contactsDbPassword);
    EXPECT_EQ(b->settingsDbPassword, a->settingsDbPassword);
}

TEST(InstallFolder, AFailingScriptLeavesNoFile)
{
    testsupport::TempDir dir;
    QFile bad(dir.file("bad.sql"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The CREATE succeeds and the INSERT into a table that does not exist fails, so the failure
    // comes partway through the script.
    bad.write("CREATE TABLE a (x); INSERT INTO nowhere VALUES (1);");
    bad.close();
    QString error;
    EXPECT_FALSE(installation::createDatabase(dir.file("x.mdb"), "k", {dir.file("bad.sql")}, std::nullopt, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.mdb")));
    // Besides the file itself, no hidden or sidecar file whose name begins with "x.mdb", such as a
    // journal, may be left.
    EXPECT_EQ(QDir(dir.path()).entryList({"x.mdb*"}, QDir::Files | QDir::Hidden), QStringList());
}

// Two installers started at once on one new folder, many times: each round
// ends with one installation whose databases open with the folder's values,
// and both installers say so; no temporary file is left.
TEST(InstallFolder, TwoInstallersAtOnceOnANewFolderMakeOneWorkingInstallation)
{
    // 20 folders, handled in 5 batches of 4. Two installers per folder means 8 processes run at
    // once.
    constexpr int kRounds = 20;
    constexpr int kFoldersAtOnce = 4;
    testsupport::TempDir dir;
    // first takes the values 0, 4, 8, 12 and 16. Each batch uses folders first to first+3, named
    // by their numbers.
    for (int first = 0; first < kRounds; first += kFoldersAtOnce) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int round = first; round < first + kFoldersAtOnce; ++round) {
            // Two installers on the very same new folder, started back to back.
            for (int k = 0; k < 2; ++k) {
                runs.push_back(std::make_unique<QProcess>());
                runs.back()->start(QStringLiteral(RURAR_BINARY_DIR "/bin/rurar-install"),
                                   {"--folder", dir.file(QString::number(round)), "--data", dataDir()});
            }
        }
        for (auto& p : runs) {
            // Waits up to 60 seconds per process. Both installers of a folder must exit with 0 for
            // the round to pass.
            ASSERT_TRUE(p->waitForFinished(60000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        for (int round = first; round < first + kFoldersAtOnce; ++round) {
            SCOPED_TRACE(round);
            const QString folder = dir.file(QString::number(round));
            const auto values = plat::readInstallationFile(folder + "/installation.json");
            ASSERT_TRUE(values);
            // Each scalar call below sets ok afresh, so each EXPECT_TRUE checks the query just
            // before it.
            bool ok = false;
            EXPECT_EQ(scalar(folder + "/Database/Data/rurar-setting.mdb", values->settingsDbPassword,
                             "SELECT count(*) FROM tbl_Setting", &ok),
                      "1");
            EXPECT_TRUE(ok);
            EXPECT_EQ(scalar(folder + "/Database/Data/rurar-phone.mdb", values->contactsDbPassword,
                             "SELECT count(*) FROM tbl_User", &ok),
                      "1");
            EXPECT_TRUE(ok);
            // Exactly the two databases, with no temporary or journal file beside them.
            EXPECT_EQ(QDir(folder + "/Database/Data").entryList(QDir::Files | QDir::Hidden),
                      (QStringList{"rurar-phone.mdb", "rurar-setting.mdb"}));
            // No installer's temporary values file may be left in the folder root.
            EXPECT_EQ(QDir(folder).entryList({".installation-*"}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

// A values file that is a link is refused by the installer and by a join, and
// the file it leads to keeps its mode.
TEST(InstallFolder, AValuesFileThatIsALinkIsRefusedAndItsTargetLeftAlone)
{
    testsupport::TempDir dir, away, other;
    ASSERT_TRUE(installation::install(dir.path(), dataDir()));
    ASSERT_TRUE(installation::install(other.path(), dataDir()));
    const QString real = away.file("installation.json");
    ASSERT_TRUE(QFile::rename(dir.file("installation.json"), real));
    // Group and others may read. This differs from the owner-only mode an install gives its values
    // file, so a mode change made through the link would show.
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::link(real, dir.file("installation.json")));
    const auto before = testsupport::filesUnder(dir.path());
    const auto permissions = QFile::permissions(real);

    QString error;
    EXPECT_FALSE(installation::install(dir.path(), dataDir(), {}, &error));
    EXPECT_TRUE(error.contains("symbolic link") && error.contains("Nothing was changed")) << error.toStdString();
    const QString server = away.file("server.mdb");
    // A valid contacts file from another installation, so the link is the only reason left to
    // refuse the join.
    ASSERT_TRUE(QFile::copy(other.file("Database/Data/rurar-phone.mdb"), server));
    EXPECT_FALSE(installation::joinServer(dir.path(), server, other.file("installation.json"), &error));
    EXPECT_TRUE(error.contains("symbolic link") && error.contains("Nothing was changed")) << error.toStdString();
    // Neither the refused install nor the refused join touched the file the link leads to.
    EXPECT_EQ(QFile::permissions(real), permissions);
    EXPECT_EQ(testsupport::filesUnder(dir.path()), before);
}

// A join whose settings write fails is refused and changes neither the values
// file nor the settings file.
TEST(InstallFolder, ARefusedJoinChangesNeitherTheValuesNorTheSettings)
{
    testsupport::TempDir pc1, pc2, share;
    ASSERT_TRUE(installation::install(pc1.path(), dataDir()));
    // The joining PC has settings and contacts of its own. Its values file must stay as it is.
    const auto values2 = installation::install(pc2.path(), dataDir());
    ASSERT_TRUE(values2);
    const QString server = share.file("rurar-phone.mdb");
    ASSERT_TRUE(QFile::copy(pc1.file("Database/Data/rurar-phone.mdb"), server));
    // The settings file takes no write (as a read-only file would): a trigger
    // that is not the program's own refuses every write it is compiled into.
    plat::data::Database::openSeparate(
        plat::data::connectionText(pc2.file("Database/Data/rurar-setting.mdb"), values2->settingsDbPassword))
        ->executeScript("CREATE TRIGGER trg_ReadOnly BEFORE UPDATE ON tbl_Setting BEGIN SELECT RAISE(ABORT, 'read-only'); END;");
    const auto before = testsupport::filesUnder(pc2.path());

    QString error;
    EXPECT_FALSE(installation::joinServer(pc2.path(), server, pc1.file("installation.json"), &error));
    // The join must fail on the settings write and report it, not leave a half-made join.
    EXPECT_TRUE(error.contains("not authorized") && error.contains("Nothing was changed")) << error.toStdString();
    EXPECT_EQ(testsupport::filesUnder(pc2.path()), before);
    // An empty server key shows that the values file does not record the refused join.
    EXPECT_TRUE(plat::readInstallationFile(pc2.file("installation.json"))->serverDbPassword.isEmpty());
}

// A join checks the shared file as a restore checks a backup: a damaged file
// (two of its tables' roots swapped, which the engine's own check finds), or
// one without a user, is not joined, and nothing changes.
TEST(InstallFolder, AJoinRefusesADamagedFileAndOneARestoreWouldRefuse)
{
    testsupport::TempDir pc1, pc2, share;
    const auto values1 = installation::install(pc1.path(), dataDir());
    ASSERT_TRUE(values1);
    ASSERT_TRUE(installation::install(pc2.path(), dataDir()));
    // The swap works because the new root is the sum of both roots minus the row's own. With roots
    // 5 and 9, the row at 9 gets 5 and the row at 5 gets 9. Raising schema_version makes
    // connections read the edited schema again.
    const struct {
        const char* what;
        const char* sql;
        const char* said;
    } files[] = {
        {"roots swapped",
         "PRAGMA writable_schema = 1;"
         "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'idx_Message_Sent_ID1') "
         "+ (SELECT rootpage FROM sqlite_master WHERE name = 'tbl_Message_Sent') - rootpage "
         "WHERE name IN ('tbl_Message_Sent', 'idx_Message_Sent_ID1');"
         "PRAGMA schema_version = 1000; PRAGMA writable_schema = 0;",
         "is damaged"},
        {"no user", "DELETE FROM tbl_User;", "not a contacts file this program can use"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        // Each case gets its own copy, named after it, for example "no user.mdb".
        const QString server = share.file(QStringLiteral("%1.mdb").arg(QString::fromLatin1(f.what)));
        ASSERT_TRUE(QFile::copy(pc1.file("Database/Data/rurar-phone.mdb"), server));
        {
            // Opened in a block of its own, so the connection is gone before the join opens the
            // file.
            auto tool = plat::data::Database::openSeparate(plat::data::connectionText(server, values1->contactsDbPassword));
            testsupport::likeAnotherTool(*tool);
            tool->executeScript(QString::fromLatin1(f.sql));
        }
        plat::data::Database::closeAll();
        const auto before = testsupport::filesUnder(pc2.path());
        QString error;
        EXPECT_FALSE(installation::joinServer(pc2.path(), server, pc1.file("installation.json"), &error));
        // Each refusal must name its cause and say that nothing was changed.
        EXPECT_TRUE(error.contains(QLatin1String(f.said)) && error.contains("Nothing was changed")) << error.toStdString();
        EXPECT_EQ(testsupport::filesUnder(pc2.path()), before);
    }
}
