/*
 * These tests cover the installation values file. installValues creates it with freshly drawn
 * secrets and owner-only permissions, keeps an existing valid file untouched, and can take its
 * values from another installation's file only when the target has no keys yet.
 * readInstallationFile checks every required field and reports errors without echoing any secret.
 * Both the installer step and plat::installation() tighten a readable file to 0600 and refuse
 * links and files owned by another user. The tests that use installation() set the program folder
 * first and call resetInstallation whenever the file has changed.
 */
#include "platform/core/config.h"
#include "platform/core/paths.h"

#include "support/temp_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// An ASSERT inside this void helper returns only from the helper, so a failed open is reported
// without ending the calling test.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readText(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so later checks can compare a missing
    // file with QByteArray().
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Installation, FreshValuesAreRandomPrintableAndWrittenForTheOwnerOnly)
{
    testsupport::TempDir tmp;
    const QString path = tmp.file("installation.json");
    plat::InstallationValues base;
    base.webSiteAddress = "https://example.org";
    base.faxHost = "fax.office.lan:4559";
    QString error;
    // The empty third argument means there is no other installation to take values from.
    const auto v = plat::installValues(path, base, {}, &error);
    ASSERT_TRUE(v) << error.toStdString();

    // Each password must be at least 32 characters long and contain only letters, digits,
    // underscore and dash.
    const QRegularExpression printable("^[A-Za-z0-9_-]{32,}$");
    EXPECT_TRUE(printable.match(v->settingsDbPassword).hasMatch());
    EXPECT_TRUE(printable.match(v->contactsDbPassword).hasMatch());
    EXPECT_NE(v->settingsDbPassword, v->contactsDbPassword);
    EXPECT_TRUE(QRegularExpression("^[0-9]{5}$").match(v->programCode).hasMatch());
    EXPECT_EQ(v->webSiteAddress, "https://example.org");
    // faxBackend was left unset in base, so it takes its default of "spool".
    EXPECT_EQ(v->faxBackend, "spool");
    EXPECT_EQ(v->firstUserName, QString::fromUtf8("\u0645\u062F\u064A\u0631"));
    EXPECT_EQ(v->firstUserPassword, "");

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the owner's read and write bits may be set, with no group or other access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const auto back = plat::readInstallationFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->settingsDbPassword, v->settingsDbPassword);
    EXPECT_EQ(back->contactsDbPassword, v->contactsDbPassword);
    EXPECT_EQ(back->programCode, v->programCode);
    EXPECT_EQ(back->firstUserName, v->firstUserName);
    EXPECT_EQ(back->faxHost, "fax.office.lan:4559");

    // A second installation draws other secrets.
    const auto other = plat::withFreshSecrets();
    // withFreshSecrets draws new passwords each call, so two installations do not share a database
    // key.
    EXPECT_NE(other.contactsDbPassword, v->contactsDbPassword);
}

TEST(Installation, RunningTheInstallerAgainKeepsTheExistingSecrets)
{
    testsupport::TempDir tmp;
    const QString path = tmp.file("installation.json");
    const auto first = plat::installValues(path);
    ASSERT_TRUE(first);
    const QByteArray before = readText(path);
    // The file already exists, so the second run returns the stored secrets and leaves the bytes
    // on disk exactly as they were.
    const auto again = plat::installValues(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->contactsDbPassword, first->contactsDbPassword);
    EXPECT_EQ(readText(path), before);
}

TEST(Installation, AnotherInstallationsValuesGoOnlyWhereNoKeysAreYet)
{
    testsupport::TempDir tmp;
    const QString other = tmp.file("other-installation.json");
    plat::InstallationValues base;
    base.firstUserPassword = QString::fromUtf8("\u0631\u0645\u0632");
    base.faxBackend = "sendfax";
    ASSERT_TRUE(plat::installValues(other, base));
    const auto otherValues = plat::readInstallationFile(other);

    // A new folder takes them whole.
    const QString fresh = tmp.file("fresh.json");
    // The new file has no keys of its own, so it takes everything from other, including the fax
    // backend and the first user's password set in base.
    const auto taken = plat::installValues(fresh, {}, other);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(plat::sameDatabaseKeys(*taken, *otherValues));
    EXPECT_EQ(taken->programCode, otherValues->programCode);
    EXPECT_EQ(taken->faxBackend, "sendfax");
    EXPECT_EQ(plat::readInstallationFile(fresh)->firstUserPassword, base.firstUserPassword);
    // Giving them again changes nothing.
    const QByteArray before = readText(fresh);
    // Taking the same values again matches what is already stored, so the call succeeds and
    // rewrites nothing.
    EXPECT_TRUE(plat::installValues(fresh, {}, other));
    EXPECT_EQ(readText(fresh), before);

    // A folder with keys of its own keeps them: its databases open only with them.
    const QString own = tmp.file("installation.json");
    ASSERT_TRUE(plat::installValues(own));
    const QByteArray ownBytes = readText(own);
    QString error;
    // own already holds different keys, so the call fails, and its error must not show the other
    // installation's password.
    EXPECT_FALSE(plat::installValues(own, {}, other, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(otherValues->contactsDbPassword));
    EXPECT_EQ(readText(own), ownBytes);
}

TEST(Installation, AFileOthersCanReadIsSetBackToTheOwnerOnly)
{
    testsupport::TempDir tmp;
    // Pointing the program folder at the temp directory makes installationFilePath() and
    // installation() use the file written here.
    plat::setProgramFolder(tmp.path());
    const QString path = plat::installationFilePath();
    ASSERT_TRUE(plat::installValues(path));
    struct stat st {};
    // Each mode grants read or write access to group or others. Every mode is tried once through
    // the installer step and once through the program's own read.
    for (mode_t loose : {mode_t(0644), mode_t(0660), mode_t(0606)}) {
        for (bool program : {false, true}) {
            // The mode is loosened again before each pass, because the previous pass tightened it.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), loose), 0);
            testing::internal::CaptureStderr();
            // Clearing the cached installation makes installation() read the file again and apply
            // the permission check.
            plat::resetInstallation();
            if (program)
                EXPECT_NE(plat::installation(), nullptr);
            else
                EXPECT_TRUE(plat::installValues(path));
            const std::string said = testing::internal::GetCapturedStderr();
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << std::oct << loose;
            EXPECT_NE(said.find("0600"), std::string::npos) << said;
            EXPECT_EQ(said.find(plat::readInstallationFile(path)->contactsDbPassword.toStdString()), std::string::npos);
        }
    }
    // A file that is already private is read without a word.
    testing::internal::CaptureStderr();
    plat::resetInstallation();
    EXPECT_NE(plat::installation(), nullptr);
    // A file already at 0600 needs no change, so nothing is printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    plat::resetInstallation();
    // Resetting the folder to empty restores the default for later tests.
    plat::setProgramFolder({});
}

// A values file that is a link, or another user's, is refused by the
// installer's step and by the program alike, and neither it nor a link's
// target is touched.
TEST(Installation, AValuesFileThatIsALinkOrAnotherUsersIsRefusedUntouched)
{
    testsupport::TempDir tmp;
    plat::setProgramFolder(tmp.path());
    const QString path = plat::installationFilePath();
    const QString target = tmp.file("elsewhere.json");
    ASSERT_TRUE(plat::installValues(target));
    // The target is made group- and other-readable so that any change to its mode through the link
    // would show in the before and after check.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    // path is created as a symbolic link to target, so the first case needs no further setup.
    ASSERT_TRUE(QFile::link(target, path));
    const QByteArray bytes = readText(target);
    auto modeOf = [](const QString& file) {
        struct stat st {};
        return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };

    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
        bool needsSuperuser; // only the superuser can give a file to another user
    };
    // The cases run in order and build on each other: first a working link, then the same link
    // after its target is removed, then a regular file given to another owner.
    const Case files[] = {
        {"a link to a values file", [] {}, "symbolic link", false},
        {"a link that leads nowhere", [&] { QFile::remove(target); }, "symbolic link", false},
        {"another user's file",
         [&] {
             QFile::remove(path);
             writeText(path, bytes);
             ::chmod(QFile::encodeName(path).constData(), 0644);
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
         },
         "another user", true},
    };
    for (const Case& f : files) {
        SCOPED_TRACE(f.name);
        if (f.needsSuperuser && ::geteuid() != 0)
            continue;
        f.make();
        // modeOf uses lstat, which does not follow links, so for a link the target's mode is read
        // by naming the target directly.
        const mode_t before = modeOf(QFileInfo(path).isSymLink() ? target : path);
        QString error;
        testing::internal::CaptureStderr();
        // Each refusal comes with an error that names the reason, such as "symbolic link" or
        // "another user".
        EXPECT_FALSE(plat::restrictToOwner(path, &error));
        EXPECT_TRUE(error.contains(f.said)) << error.toStdString();
        EXPECT_FALSE(plat::installValues(path, {}, {}, &error));
        plat::resetInstallation();
        EXPECT_EQ(plat::installation(&error), nullptr);
        EXPECT_TRUE(error.contains(f.said)) << error.toStdString();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(f.said), std::string::npos);
        EXPECT_EQ(modeOf(QFileInfo(path).isSymLink() ? target : path), before);
        // QFileInfo::exists follows the link, so a dangling link counts as missing and must still
        // read as empty.
        EXPECT_EQ(readText(path), QFileInfo::exists(path) ? bytes : QByteArray());
    }
    plat::resetInstallation();
    plat::setProgramFolder({});
}

TEST(Installation, MalformedFilesGiveAClearErrorThatShowsNoValue)
{
    testsupport::TempDir tmp;
    const QString path = tmp.file("installation.json");
    const QByteArray good = R"({"format":1,"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":"01234"})";
    struct Case {
        QByteArray bytes;
        const char* mentions;
    };
    // Each case breaks one rule: not JSON at all, not an object, a missing or unknown format, a
    // missing, empty or non-string password, a program code that is not exactly five digit
    // characters, or an empty fax backend. Each error must name the part that failed.
    const Case cases[] = {
        {"", "JSON"},
        {"{\"format\":1,", "JSON"},
        {"[1,2]", "object"},
        {R"({"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":"01234"})", "format"},
        {R"({"format":2,"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":"01234"})", "format"},
        {R"({"format":1,"contacts_db_password":"S3cretC","program_code":"01234"})", "settings_db_password"},
        {R"({"format":1,"settings_db_password":"S3cretS","contacts_db_password":"","program_code":"01234"})", "contacts_db_password"},
        {R"({"format":1,"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":"1234"})", "program_code"},
        {R"({"format":1,"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":"12a45"})", "program_code"},
        {R"({"format":1,"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":12345})", "program_code"},
        {R"({"format":1,"settings_db_password":7,"contacts_db_password":"S3cretC","program_code":"01234"})", "settings_db_password"},
        {R"({"format":1,"settings_db_password":"S3cretS","contacts_db_password":"S3cretC","program_code":"01234","fax_backend":""})", "fax_backend"},
    };
    for (const Case& c : cases) {
        writeText(path, c.bytes);
        QString error;
        EXPECT_FALSE(plat::readInstallationFile(path, &error)) << c.bytes.constData();
        EXPECT_TRUE(error.contains(QLatin1String(c.mentions))) << error.toStdString();
        EXPECT_FALSE(error.contains("S3cret")) << error.toStdString();
    }
    QString error;
    // A missing file is an error too, not an empty set of values.
    EXPECT_FALSE(plat::readInstallationFile(tmp.file("missing.json"), &error));
    EXPECT_FALSE(error.isEmpty());

    // The optional values take their defaults.
    writeText(path, good);
    const auto v = plat::readInstallationFile(path, &error);
    ASSERT_TRUE(v) << error.toStdString();
    // Leaving out the optional keys gives faxBackend "spool" and empty fax host and update server
    // address.
    EXPECT_EQ(v->faxBackend, "spool");
    EXPECT_EQ(v->faxHost, "");
    EXPECT_EQ(v->updateServerAddress, "");

    // A bad file in place is never overwritten by a fresh install.
    writeText(path, "{");
    // installValues refuses to replace a file it cannot read, so the broken file stays as it was.
    EXPECT_FALSE(plat::installValues(path));
    EXPECT_EQ(readText(path), "{");
}

TEST(Installation, IsReadOnceFromTheProgramFolder)
{
    testsupport::TempDir tmp;
    plat::setProgramFolder(tmp.path());
    plat::resetInstallation();
    QString error;
    // No file has been written yet, so installation() returns null and sets an error.
    EXPECT_EQ(plat::installation(&error), nullptr);
    EXPECT_FALSE(error.isEmpty());

    plat::resetInstallation();
    const auto v = plat::installValues(plat::installationFilePath());
    ASSERT_TRUE(v);
    ASSERT_NE(plat::installation(), nullptr);
    EXPECT_EQ(plat::installation()->programCode, v->programCode);
    // The file path is the cleaned program folder followed by "/installation.json".
    EXPECT_EQ(plat::installationFilePath(), QDir::cleanPath(tmp.path()) + "/installation.json");

    plat::resetInstallation();
    plat::setProgramFolder({});
}
