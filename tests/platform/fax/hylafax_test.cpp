/*
 * Tests HylaFaxService against small shell scripts put first on PATH in place of sendfax, faxstat,
 * faxconfig and faxanswer. Each script records its arguments and what its standard input is open
 * on. A test builds a StandIns, adds the scripts it needs, calls the service, then reads the logs
 * back through arguments() and standardInput() to check the exact command line. StandIns must live
 * for the whole test, because its destructor puts PATH back and its temporary folder holds both
 * the scripts and the logs. job() fills a FaxJob with fixed paths, so only the name and the number
 * vary.
 */
#include "platform/fax/hylafax.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace plat::fax;

namespace {

// A missing or unreadable file reads as empty, so a log that was never written gives arguments()
// an empty list and standardInput() an empty string.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Puts a folder of stand-in programs first on PATH (alone with `only`) while it lives.
class StandIns {
public:
    explicit StandIns(bool only = false) : saved_(qgetenv("PATH"))
    {
        bin_ = dir_.file("bin");
        QDir().mkpath(bin_);
        qputenv("PATH", only ? bin_.toLocal8Bit() : (bin_ + ":").toLocal8Bit() + saved_);
    }
    ~StandIns() { qputenv("PATH", saved_); }

    // A program `name` that writes its arguments (NUL-separated) to log(name),
    // what its standard input is to log(name) + ".stdin", then runs `body`.
    void add(const QString& name, const QByteArray& body)
    {
        const QString path = QDir(bin_).filePath(name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nPATH=/usr/bin:/bin\n");
        // Each argument is ended by a NUL byte, so arguments holding spaces, quotes or line breaks
        // come back whole.
        f.write("for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + log(name).toLocal8Bit() + "'\n");
        // Records the file that descriptor 0 is open on; the tests expect /dev/null there.
        f.write("readlink /proc/self/fd/0 > '" + log(name).toLocal8Bit() + ".stdin'\n");
        f.write(body + "\n");
        f.close();
        // Without the owner's execute bit the script could not be run from PATH. Adding the same
        // name again truncates and rewrites the script, and the tests use this to change a tool's
        // behaviour in the middle of a test.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString log(const QString& name) const { return dir_.file(name + ".log"); }
    QStringList arguments(const QString& name) const
    {
        // Splitting on NUL leaves an empty element after the final terminator, which removeLast
        // drops: "-n\0-s\0" gives ["-n", "-s", ""], then ["-n", "-s"]. An empty log gives [""],
        // then an empty list.
        QStringList args = QString::fromUtf8(readFile(log(name))).split(QChar(0));
        args.removeLast();
        return args;
    }
    QString standardInput(const QString& name) const
    {
        // trimmed drops the line break that readlink writes.
        return QString::fromUtf8(readFile(log(name) + ".stdin")).trimmed();
    }

private:
    testsupport::TempDir dir_;
    QString bin_;
    QByteArray saved_;
};

// The fields are, in order: number, recipient name, page PDF, body RTF, user and an empty
// submission time.
FaxJob job(const QString& name, const QString& number = "02188776655")
{
    return {number, name, "/tmp/page.pdf", "/tmp/body.rtf", "u", {}};
}

} // namespace

TEST(HylaFax, SendfaxGetsTheDestinationAsItsManualGivesIt)
{
    StandIns bin;
    // The line sendfax prints carries the request id, which submit must return as jobId.
    bin.add("sendfax", "echo 'request id is 42 (group id 42) for host faxhost (1 file)'");
    HylaFaxService service({"faxhost:4559", {}, 5000, 5000});

    const Outcome sent = service.submit(job(QString::fromUtf8("دفتر مرکزی")));
    ASSERT_TRUE(sent.ok()) << sent.detail.toStdString();
    EXPECT_EQ(sent.jobId, "42");
    // The name and the number travel together as one -d value, name@number; the body RTF path is
    // not passed.
    EXPECT_EQ(bin.arguments("sendfax"),
              QStringList({"-n", "-s", "a4", "-h", "faxhost:4559", "-d",
                           QString::fromUtf8("دفتر مرکزی@02188776655"), "/tmp/page.pdf"}));
    EXPECT_EQ(bin.standardInput("sendfax"), "/dev/null");

    // The name never moves the job to another number.
    const struct {
        const char* name;
        const char* destination;
    } names[] = {
        {"", "02188776655"},
        {"a@b", "ab@02188776655"},
        {"@@", "02188776655"},
        {"O'Neil \"Jr\": sales #2", "O'Neil \"Jr\": sales #2@02188776655"},
        {"\u200Fعلی\u200F", "\u200Fعلی\u200F@02188776655"},
        {"two\nlines\r", "twolines@02188776655"},
    };
    // The name loses every '@' and its CR and LF characters before "@number" is appended. A name
    // that ends up empty gives the bare number, as for "" and "@@". Quotes, colons, '#' and
    // direction marks are kept.
    for (const auto& n : names)
        EXPECT_EQ(HylaFaxService::destination(QString::fromUtf8(n.name), "02188776655"),
                  QString::fromUtf8(n.destination))
            << n.name;
}

TEST(HylaFax, FailuresOfSendfaxAreReported)
{
    StandIns bin;
    // With these two small limits, a sendfax that sleeps 20 seconds is stopped and reported as
    // TimedOut.
    HylaFaxService quick({{}, {}, 300, 300});

    // A nonzero exit is reported as Refused, and the detail carries what sendfax wrote to standard
    // error.
    bin.add("sendfax", "echo 'Can not reach service hylafax at host \"localhost\".' >&2; exit 255");
    Outcome o = quick.submit(job("x"));
    EXPECT_EQ(o.failure, Failure::Refused);
    EXPECT_TRUE(o.detail.contains("Can not reach service")) << o.detail.toStdString();

    // exec replaces the shell with sleep, so the process the service waits on is the sleep itself.
    bin.add("sendfax", "exec sleep 20");
    EXPECT_EQ(quick.submit(job("x")).failure, Failure::TimedOut);

    // A number the service cannot dial never reaches sendfax.
    QFile::remove(bin.log("sendfax"));
    // The log was removed just before this call, so its absence afterwards shows that the number
    // was checked before sendfax was started.
    EXPECT_EQ(quick.submit(job("x", "021-8877")).failure, Failure::NumberRejected);
    EXPECT_FALSE(QFile::exists(bin.log("sendfax")));
}

TEST(HylaFax, InstalledWhenSendfaxIsThereAndTheServerAnswers)
{
    StandIns bin(true);
    HylaFaxService service({{}, {}, 5000, 5000});
    EXPECT_FALSE(service.isInstalled()); // no sendfax
    EXPECT_EQ(service.submit(job("x")).failure, Failure::NotAvailable);

    bin.add("sendfax", "exit 0");
    bin.add("faxstat", "echo 'Can not reach service hylafax at host \"localhost\".' >&2");
    EXPECT_FALSE(service.isInstalled()); // faxstat ends with 0 but nobody answered
    EXPECT_TRUE(service.devices().isEmpty());

    // Devices are the names after "Modem" on faxstat's lines, in order; the scheduler line adds
    // none.
    bin.add("faxstat", "echo 'HylaFAX scheduler on pc: Running'\n"
                       "echo 'Modem ttyS0 (+98.21.5551234): Running and idle'\n"
                       "echo 'Modem ttyACM1 (+98.21.5551235): Waiting for modem to come ready'");
    EXPECT_TRUE(service.isInstalled());
    EXPECT_EQ(service.devices(), QStringList({"ttyS0", "ttyACM1"}));
    EXPECT_EQ(bin.standardInput("faxstat"), "/dev/null");
}

TEST(HylaFax, AnswerModeAndAnswerNowTalkToTheDeviceThroughTheSpool)
{
    StandIns bin;
    bin.add("faxconfig", "exit 0");
    bin.add("faxanswer", "exit 0");
    HylaFaxService service({{}, "/var/spool/test-fax", 5000, 5000});

    // Auto-answer is set through faxconfig on that modem in the given spool, with one ring before
    // answering.
    EXPECT_TRUE(service.setAutoAnswer("ttyS0").ok());
    EXPECT_EQ(bin.arguments("faxconfig"),
              QStringList({"-q", "/var/spool/test-fax", "-m", "ttyS0", "RingsBeforeAnswer", "1"}));
    EXPECT_TRUE(service.answerNow("ttyS0").ok());
    EXPECT_EQ(bin.arguments("faxanswer"), QStringList({"-q", "/var/spool/test-fax", "-h", "fax", "ttyS0"}));

    // A device name that could be read as an option is no device.
    EXPECT_EQ(service.answerNow("-h").failure, Failure::NoDevice);
    EXPECT_EQ(service.setAutoAnswer("").failure, Failure::NoDevice);

    // A nonzero exit from faxanswer is reported as Refused.
    bin.add("faxanswer", "echo 'faxanswer: ttyS0: Can not open FIFO' >&2; exit 1");
    EXPECT_EQ(service.answerNow("ttyS0").failure, Failure::Refused);
}
