/*
 * Tests the spool backend, the fax-number check, the choice of backend and the fake service.
 * SpoolFixture makes a temporary folder holding a page PDF and a body RTF, plus a FaxJob that
 * points at them; the spool path lies under that folder, and SpoolFaxService makes it itself.
 * After each submit the test lists the job folders, hidden ones included, so a temporary folder
 * left behind by a failed write would show. The backend tests swap the process-wide current()
 * service through install(), useBackend() and the construction of a FakeFaxService, then restore
 * the one that was in place before.
 */
#include "platform/fax/fake_fax.h"
#include "platform/fax/spool_fax.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace plat::fax;

namespace {

// An ASSERT_TRUE inside a void helper ends only this helper, so the calling test goes on with the
// file unwritten.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct SpoolFixture : ::testing::Test {
    testsupport::TempDir dir;
    // This member is initialised from dir, so dir must stay declared before it. The spool folder
    // is not made here.
    QString spool = dir.file("Database/Fax");
    FaxJob job;

    void SetUp() override
    {
        writeFile(dir.file("page.pdf"), "%PDF-1.4 page");
        writeFile(dir.file("body.rtf"), "{\\rtf1 body}");
        job.number = "+982112345678";
        job.recipientName = QString::fromUtf8("شرکت \"نمونه\" @ دفتر");
        job.pagePdf = dir.file("page.pdf");
        job.bodyRtf = dir.file("body.rtf");
        job.user = QString::fromUtf8("مدير");
        // The offset of 12600 seconds is +03:30, which job.json must keep. The job id begins with
        // this local time written as digits.
        job.submitted = QDateTime(QDate(2025, 3, 1), QTime(10, 15, 30), Qt::OffsetFromUTC, 12600);
    }

    QStringList jobFolders() const
    {
        // Hidden is included so that a dot-named temporary folder left by a write would be counted
        // too.
        return QDir(spool).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
};

} // namespace

TEST(FaxNumber, DigitsWithAnOptionalLeadingPlus)
{
    struct Case {
        const char* number;
        bool ok;
    } cases[] = {
        {"02188776655", true}, {"+982188776655", true}, {"7", true},     {"", false},
        {"+", false},          {"021-8877", false},     {"021 88", false}, {"++98", false},
        {"98+21", false},      {"12a", false},          {"-5", false},   {"۰۲۱", false},
    };
    // A number passes only as at most one leading '+' followed by one or more ASCII digits.
    // Separators, a second or inner '+', letters, '-' and Persian digits all fail.
    for (const Case& c : cases)
        EXPECT_EQ(isFaxNumber(QString::fromUtf8(c.number)), c.ok) << c.number;
}

TEST_F(SpoolFixture, AJobIsOneFolderWithThePageTheBodyAndItsDescription)
{
    SpoolFaxService service(spool);
    // A folder that can be made and written counts as installed; this backend has no devices.
    EXPECT_TRUE(service.isInstalled());
    EXPECT_TRUE(service.devices().isEmpty());

    const Outcome sent = service.submit(job);
    ASSERT_TRUE(sent.ok()) << sent.detail.toStdString();
    // There is exactly one folder, named by the returned id.
    ASSERT_EQ(jobFolders(), QStringList{sent.jobId}); // no temporary left beside it
    EXPECT_TRUE(sent.jobId.startsWith("20250301-101530-"));

    const QDir folder(QDir(spool).filePath(sent.jobId));
    EXPECT_EQ(readFile(folder.filePath("page.pdf")), "%PDF-1.4 page");
    EXPECT_EQ(readFile(folder.filePath("body.rtf")), "{\\rtf1 body}");
    const QJsonObject d = QJsonDocument::fromJson(readFile(folder.filePath("job.json"))).object();
    EXPECT_EQ(d.value("number").toString(), job.number);
    EXPECT_EQ(d.value("name").toString(), job.recipientName);
    EXPECT_EQ(d.value("user").toString(), job.user);
    EXPECT_EQ(d.value("submitted").toString(), "2025-03-01T10:15:30+03:30");

    // A second job is a folder of its own.
    EXPECT_TRUE(service.submit(job).ok());
    EXPECT_EQ(jobFolders().size(), 2);
}

TEST_F(SpoolFixture, FailuresLeaveNoJobBehind)
{
    SpoolFaxService service(spool);
    FaxJob badNumber = job;
    badNumber.number = "021-8877";
    // The number is checked before any folder is made.
    EXPECT_EQ(service.submit(badNumber).failure, Failure::NumberRejected);

    FaxJob noPage = job;
    noPage.pagePdf = dir.file("missing.pdf");
    const Outcome missing = service.submit(noPage);
    // A page that cannot be copied fails as CannotWrite and the detail names the file. The
    // half-built job folder is removed.
    EXPECT_EQ(missing.failure, Failure::CannotWrite);
    EXPECT_TRUE(missing.detail.contains("missing.pdf"));
    EXPECT_TRUE(jobFolders().isEmpty());
}

TEST_F(SpoolFixture, AFolderThatCannotBeWrittenIsNoServiceAndRefusesJobs)
{
    // A folder that cannot be made (its parent is a file) ...
    writeFile(dir.file("file"), "x");
    // The parent is a regular file, so the folder cannot be made and the service reports itself as
    // not installed.
    SpoolFaxService unmade(dir.file("file/Fax"));
    EXPECT_FALSE(unmade.isInstalled());
    EXPECT_EQ(unmade.submit(job).failure, Failure::CannotWrite);

    // ... and a read-only one (the superuser writes into it all the same).
    if (::geteuid() == 0)
        return;
    // The superuser check just above returns early, because permission bits would not stop that
    // user's writes.
    ASSERT_TRUE(QDir().mkpath(spool));
    // The folder can be read and searched but not written, so nothing can be made inside it.
    QFile::setPermissions(spool, QFile::ReadOwner | QFile::ExeOwner);
    SpoolFaxService readOnly(spool);
    EXPECT_FALSE(readOnly.isInstalled());
    EXPECT_EQ(readOnly.submit(job).failure, Failure::CannotWrite);
    // Write permission is given back so the temporary folder can be listed and removed.
    QFile::setPermissions(spool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(jobFolders().isEmpty());
}

TEST_F(SpoolFixture, AFullDiskIsReportedAndNothingIsLeft)
{
    // A file-size limit makes every write past 64 bytes fail, as on a full disk.
    writeFile(dir.file("page.pdf"), QByteArray(4096, 'p'));
    // The 4096-byte page cannot be copied under the 64-byte limit set below.
    SpoolFaxService service(spool);
    ASSERT_TRUE(service.isInstalled());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the process when a write passes the limit. With the signal ignored, the
    // write fails with an error instead, and submit must report that error.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the signal handler are put back straight after submit, before any assertion
    // writes output under them.
    const Outcome full = service.submit(job);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(full.failure, Failure::CannotWrite);
    EXPECT_TRUE(jobFolders().isEmpty());
}

TEST(FaxBackend, TheInstallationValueChoosesTheBackend)
{
    testsupport::TempDir dir;
    // install(nullptr) returns the service that was in place and leaves none installed. current()
    // still answers, with a service whose submit reports NotAvailable.
    FaxService* before = install(nullptr);
    EXPECT_FALSE(isFaxServiceInstalled());
    EXPECT_EQ(current().submit({}).failure, Failure::NotAvailable);

    // "spool" needs its folder as the second argument, "hylafax" takes none, and an unknown name
    // returns false.
    EXPECT_TRUE(useBackend("spool", dir.file("spool")));
    EXPECT_NE(dynamic_cast<SpoolFaxService*>(&current()), nullptr);
    EXPECT_TRUE(isFaxServiceInstalled());
    EXPECT_TRUE(useBackend("hylafax", {}));
    EXPECT_EQ(dynamic_cast<SpoolFaxService*>(&current()), nullptr);
    EXPECT_FALSE(useBackend("windows", {}));
    // Puts back the service that was in place, so other tests see it.
    install(before);
}

TEST(FakeFax, KeepsEachJobWithItsFilesAsTheyWereThen)
{
    testsupport::TempDir dir;
    FakeFaxService fake;
    // Constructing the fake makes it current().
    EXPECT_EQ(&current(), &fake);
    writeFile(dir.file("b.rtf"), "first");
    // The PDF does not exist, yet submit succeeds; the fake keeps the body's text as it was read
    // at submit time.
    FaxJob job{"0211", "x", dir.file("none.pdf"), dir.file("b.rtf"), "u", {}};
    EXPECT_TRUE(current().submit(job).ok());
    writeFile(dir.file("b.rtf"), "second");
    job.number = "02-11";
    // A rejected number is still recorded, so two entries are kept.
    EXPECT_EQ(current().submit(job).failure, Failure::NumberRejected);
    ASSERT_EQ(fake.submitted.size(), 2u);
    EXPECT_EQ(fake.submitted[0].rtf, "first");
    EXPECT_EQ(fake.submitted[1].rtf, "second");

    fake.fails = true;
    // With fails set, isInstalled reports false; asked counts those questions, one so far.
    EXPECT_FALSE(isFaxServiceInstalled());
    EXPECT_EQ(fake.asked, 1);
}
