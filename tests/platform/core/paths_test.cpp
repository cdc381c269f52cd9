/*
 * These tests cover resolving program-relative paths. programFolder() is the executable's folder
 * unless setProgramFolder overrides it, and an empty override restores the default. programPath
 * and resolveUnder turn backslash- or slash-separated relative paths into paths under that folder,
 * matching existing entries without regard to case. ensureProgramFolder also creates the parts
 * that are missing.
 */
#include "platform/core/paths.h"

#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Sets the program folder for the life of a test and clears the override on destruction, so later
// tests see the default folder.
struct ProgramFolder {
    explicit ProgramFolder(const QString& p) { plat::setProgramFolder(p); }
    ~ProgramFolder() { plat::setProgramFolder({}); }
};

} // namespace

TEST(Paths, ProgramFolderDefaultsToTheExecutablesFolder)
{
    EXPECT_EQ(plat::programFolder(), QCoreApplication::applicationDirPath());
    testsupport::TempDir tmp;
    ProgramFolder pf(tmp.path());
    EXPECT_EQ(plat::programFolder(), QDir::cleanPath(tmp.path()));
}

TEST(Paths, WindowsPathsMatchExistingFoldersWithoutRegardToCase)
{
    testsupport::TempDir tmp;
    ProgramFolder pf(tmp.path());
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Database/Data"));
    QFile f(tmp.file("Database/Data/rurar-phone.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString root = QDir::cleanPath(tmp.path());

    struct Case {
        const char* relative;
        QString expected;
    };
    // The first three spellings all resolve to the one file on disk. Parts that do not exist, such
    // as Backup or Report, keep the case they were given.
    const Case cases[] = {
        {"\\Database\\Data\\rurar-phone.mdb", root + "/Database/Data/rurar-phone.mdb"},
        {"\\DataBase\\Data\\rurar-phone.mdb", root + "/Database/Data/rurar-phone.mdb"},
        {"\\DATABASE\\data\\RURAR-PHONE.MDB", root + "/Database/Data/rurar-phone.mdb"},
        // New parts keep the spelling given; the trailing separator stays.
        {"\\DataBase\\Backup\\", root + "/Database/Backup/"},
        {"\\Report\\TelBook.rpt", root + "/Report/TelBook.rpt"},
        {"/Database//Data/", root + "/Database/Data/"},
        {"", root},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::programPath(QString::fromUtf8(c.relative)), c.expected) << c.relative;
}

TEST(Paths, ExactSpellingWinsOverACaseMatch)
{
    testsupport::TempDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("DataBase"));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Database"));
    const QString root = QDir::cleanPath(tmp.path());
    // When two folders differ only in case, a part whose spelling matches one of them exactly
    // resolves to that one, not to the first case-insensitive match.
    EXPECT_EQ(plat::resolveUnder(tmp.path(), "\\DataBase\\x"), root + "/DataBase/x");
    EXPECT_EQ(plat::resolveUnder(tmp.path(), "\\Database\\x"), root + "/Database/x");
}

TEST(Paths, EnsureProgramFolderCreatesMissingPartsAsWrittenAndReusesExistingOnes)
{
    testsupport::TempDir tmp;
    ProgramFolder pf(tmp.path());
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Database"));
    const QString root = QDir::cleanPath(tmp.path());

    // Backup is created inside the existing Database folder, not in a new DataBase folder, and the
    // trailing separator is kept.
    EXPECT_EQ(plat::ensureProgramFolder("\\DataBase\\Backup\\"), root + "/Database/Backup/");
    EXPECT_TRUE(QDir(root + "/Database/Backup").exists());
    EXPECT_FALSE(QDir(root + "/DataBase").exists());
    // The second call finds Database and Backup without regard to case and returns the same path.
    EXPECT_EQ(plat::ensureProgramFolder("\\DATABASE\\BACKUP"), root + "/Database/Backup/");
}
