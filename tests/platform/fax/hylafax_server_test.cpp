// The HylaFAX backend against a real HylaFAX server (faxq and hfaxd from the
// hylafax-server package) that the test starts in a temporary spool folder on
// a free port of this machine. There is no modem: the test plays the part of
// the modem's process (faxgetty) by listening on its FIFO, and a submitted
// job waits in the server's queue. Skipped where the server programs are not
// installed or the test does not run as the superuser (the server processes
// take the fax user's identity).
#include "platform/fax/hylafax.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace plat::fax;

namespace {

const QString TemplateSpool = "/var/spool/hylafax";
const QString ConfigFolder = "/etc/hylafax";
const QString Modem = "ttyTEST";

QString sbin(const QString& name)
{
    const QString path = "/usr/sbin/" + name;
    return QFileInfo(path).isExecutable() ? path : QString();
}

// Copies a folder tree; symbolic links stay links, FIFOs are left out.
bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString target = to + entry.filePath().mid(from.size());
        if (entry.isSymLink()) {
            if (!QFile::link(entry.symLinkTarget(), target))
                return false;
        } else if (entry.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (entry.isFile()) {
            if (!QFile::copy(entry.filePath(), target))
                return false;
        }
    }
    return true;
}

void chownTree(const QString& root, uid_t uid, gid_t gid)
{
    ::lchown(QFile::encodeName(root).constData(), uid, gid);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}

bool makeFifo(const QString& path, mode_t mode, uid_t uid, gid_t gid)
{
    const QByteArray p = QFile::encodeName(path);
    return ::mkfifo(p.constData(), mode) == 0 && ::chown(p.constData(), uid, gid) == 0;
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

int freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// faxq and hfaxd in a spool folder of their own, with one modem that has no
// device behind it.
class LocalServer {
public:
    // Empty when the server runs, else why it cannot run here.
    QString start()
    {
        if (::geteuid() != 0)
            return "the server processes must be started by the superuser";
        if (sbin("faxq").isEmpty() || sbin("hfaxd").isEmpty() || !QFileInfo::exists(TemplateSpool)
            || !QFileInfo::exists(ConfigFolder))
            return "the HylaFAX server (package hylafax-server) is not installed";
        if (QStandardPaths::findExecutable("sendfax").isEmpty() || QStandardPaths::findExecutable("faxstat").isEmpty())
            return "the HylaFAX client (package hylafax-client) is not installed";

        // The server processes run as the owner of the spool template.
        struct stat owner{};
        if (::stat(QFile::encodeName(TemplateSpool).constData(), &owner) != 0)
            return "cannot read the spool template";
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                               | QFile::ExeOther);
        spool_ = dir_.file("spool");
        if (!copyTree(TemplateSpool, spool_) || !copyTree(ConfigFolder, spool_ + "/etc"))
            return "cannot copy the spool template";
        if (!writeText(spool_ + "/etc/config." + Modem, "FAXNumber: +98.21.5551234\n")
            || !writeText(spool_ + "/status/" + Modem, "Running and idle\n"))
            return "cannot describe the modem";
        chownTree(spool_, owner.st_uid, owner.st_gid);
        if (!makeFifo(spool_ + "/FIFO", 0600, owner.st_uid, owner.st_gid)
            || !makeFifo(spool_ + "/FIFO." + Modem, 0644, owner.st_uid, owner.st_gid))
            return "cannot make the server's FIFOs";
        // Hold the modem's FIFO open for reading, as its faxgetty would.
        modemFifo_ = ::open(QFile::encodeName(spool_ + "/FIFO." + Modem).constData(), O_RDWR | O_NONBLOCK);

        const int port = freePort();
        host_ = QStringLiteral("127.0.0.1:%1").arg(port);
        for (QProcess* p : {&faxq_, &hfaxd_})
            p->setStandardInputFile(QProcess::nullDevice());
        faxq_.start(sbin("faxq"), {"-q", spool_, "-D"});
        hfaxd_.start(sbin("hfaxd"), {"-q", spool_, "-d", "-l", "127.0.0.1", "-i", QString::number(port)});
        if (!faxq_.waitForStarted() || !hfaxd_.waitForStarted())
            return "the server processes did not start";
        HylaFaxService probe(options());
        for (int i = 0; i < 50; ++i) {
            if (probe.isInstalled())
                return {};
            QThread::msleep(200);
        }
        return "the server did not answer: " + QString::fromLocal8Bit(hfaxd_.readAllStandardError());
    }

    ~LocalServer()
    {
        for (QProcess* p : {&hfaxd_, &faxq_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(2000);
            }
        }
        if (modemFifo_ >= 0)
            ::close(modemFifo_);
    }

    HylaFaxOptions options() const { return {host_, spool_, 30000, 10000}; }

    // faxstat's list of the send queue, one "id|number|receiver" line per job.
    QString sendQueue() const
    {
        const QString home = dir_.file("home");
        QDir().mkpath(home);
        writeText(home + "/.hylarc", "JobFmt: \"%j|%e|%R\"\n");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start("faxstat", {"-s", "-h", host_});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The messages that the server's processes and programs have written to
    // the modem's FIFO since the last call (each one ends with a NUL).
    QList<QByteArray> modemMessages() const
    {
        QByteArray all;
        char buf[512];
        ssize_t n;
        while ((n = ::read(modemFifo_, buf, sizeof buf)) > 0)
            all.append(buf, n);
        QList<QByteArray> messages = all.split('\0');
        messages.removeAll(QByteArray());
        return messages;
    }

    QString scratch(const QString& name) const { return dir_.file(name); }

private:
    testsupport::TempDir dir_;
    QString spool_;
    QString host_;
    int modemFifo_ = -1;
    QProcess faxq_;
    QProcess hfaxd_;
};

void writePdf(const QString& path)
{
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&pdf);
    p.drawText(QPointF(200, 400), "fax page");
}

// The server writes a new job's file when the job is made and keeps its
// parameters in memory; when that file's time falls in a later second than
// the one the server noted, the submit reads the file again and finds no
// number ("504 ... null or missing DIALSTRING"), although the server had
// acknowledged it. That is the server's own race at a second's turn, not
// what is tested here: such a job is submitted once more.
Outcome submitPastTheServersRace(const std::function<Outcome()>& submit)
{
    Outcome sent = submit();
    if (!sent.ok() && sent.detail.contains("null or missing DIALSTRING"))
        sent = submit();
    return sent;
}

} // namespace

TEST(HylaFaxServer, AJobWaitsInTheServersQueueForItsNumber)
{
    LocalServer server;
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    HylaFaxService service(server.options());
    EXPECT_TRUE(service.isInstalled());
    EXPECT_EQ(service.devices(), QStringList{Modem});

    const QString pdf = server.scratch("page.pdf");
    writePdf(pdf);
    const FaxJob job{"+982188776655", QString::fromUtf8("O'Neil \"Jr\": a@b \u200Fعلی"), pdf, {}, "u", {}};
    const Outcome sent = submitPastTheServersRace([&] { return service.submit(job); });
    ASSERT_TRUE(sent.ok()) << sent.detail.toStdString();
    ASSERT_FALSE(sent.jobId.isEmpty());

    const QString queue = server.sendQueue();
    EXPECT_TRUE(queue.contains(sent.jobId + "|+982188776655|" + QString::fromUtf8("O'Neil \"Jr\": ab \u200Fعلی")))
        << queue.toStdString();
}

TEST(HylaFaxServer, AnswerModeAndAnswerReachTheModemsProcess)
{
    LocalServer server;
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    // Debian wraps the server's programs in scripts that mount the system's
    // configuration over the system spool; the programs behind them talk to
    // the spool given with -q alone.
    testsupport::TempDir bin;
    const QByteArray savedPath = qgetenv("PATH");
    const QString wrapped = "/usr/lib/hylafax/bin/";
    if (QFileInfo::exists(wrapped + "faxmsg")) {
        QFile::link(wrapped + "faxmsg", bin.file("faxanswer"));
        QFile::link(wrapped + "faxconfig", bin.file("faxconfig"));
        qputenv("PATH", (bin.path() + ":").toLocal8Bit() + savedPath);
    }

    HylaFaxService service(server.options());
    server.modemMessages(); // what the scheduler said to the modem at its start
    const Outcome mode = service.setAutoAnswer(Modem);
    const QList<QByteArray> afterMode = server.modemMessages();
    const Outcome answer = service.answerNow(Modem);
    const QList<QByteArray> afterAnswer = server.modemMessages();
    qputenv("PATH", savedPath);

    ASSERT_TRUE(mode.ok()) << mode.detail.toStdString();
    EXPECT_EQ(afterMode, QList<QByteArray>{"CRingsBeforeAnswer:1"});
    ASSERT_TRUE(answer.ok()) << answer.detail.toStdString();
    EXPECT_EQ(afterAnswer, QList<QByteArray>{"Afax"});
}

TEST(HylaFaxServer, TheFaxHostValueWinsOverTheClientsConfiguration)
{
    LocalServer server;
    if (const QString why = server.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();

    // The client's configuration names another server (the system's file names
    // this PC, as Debian ships it), and so does FAXSERVER.
    testsupport::TempDir home;
    QFile hylarc(home.file(".hylarc"));
    ASSERT_TRUE(hylarc.open(QIODevice::WriteOnly));
    hylarc.write(QStringLiteral("Host: 127.0.0.1:%1\n").arg(freePort()).toLatin1());
    hylarc.close();
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedServer = qgetenv("FAXSERVER");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("FAXSERVER", "127.0.0.1:1");

    FaxService* before = install(nullptr);
    ASSERT_TRUE(useBackend("hylafax", {}));
    const bool withoutHost = current().isInstalled();

    const QString host = server.options().host;
    ASSERT_TRUE(useBackend("hylafax", {}, " " + host + " "));
    const bool withHost = current().isInstalled();
    const QString pdf = server.scratch("page.pdf");
    writePdf(pdf);
    const Outcome sent
        = submitPastTheServersRace([&] { return current().submit({"02188776655", "x", pdf, {}, "u", {}}); });
    install(before);
    qputenv("HOME", savedHome);
    qputenv("FAXSERVER", savedServer);

    EXPECT_FALSE(withoutHost) << "the client reaches the server its configuration names";
    EXPECT_TRUE(withHost);
    ASSERT_TRUE(sent.ok()) << sent.detail.toStdString();
    EXPECT_TRUE(server.sendQueue().contains(sent.jobId + "|02188776655|x"));
}
