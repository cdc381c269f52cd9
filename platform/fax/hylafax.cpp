/*
 * Drives the HylaFAX command-line programs. Each operation builds an argument vector, and run()
 * starts the program under a nested event loop with a time-out. The captured exit code and output
 * then become an Outcome or a device list. When set, the host option is passed as -h to faxstat
 * and sendfax, and the spool option as -q to faxconfig and faxanswer. Fax numbers are checked
 * before sendfax runs, and device names before faxconfig or faxanswer.
 */
#include "platform/fax/hylafax.h"

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace plat::fax {

namespace {

// Result of one program run: when found is false nothing was started, and exitCode stays -1 when
// the program is missing or timed out.
struct Run {
    bool found = false;    // the program is installed
    bool timedOut = false;
    bool finished = false; // it ran to its end (any exit code)
    int exitCode = -1;
    QString out;
    QString err;
};

// The programs of the server package live in sbin folders, which a user's
// PATH often lacks.
QString findProgram(const QString& name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

Run run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    Run r;
    const QString path = findProgram(program);
    if (path.isEmpty())
        return r;
    r.found = true;

    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    // With no standard input, a program that prompts reads end of file at once rather than
    // blocking.
    p.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forces untranslated messages so that the output patterns matched later ("Modem", "request id
    // is") stay in English.
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("C"));
    p.setProcessEnvironment(env);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failure to start ends the wait here; other errors such as a crash are followed by
    // finished, which quits the loop.
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        r.timedOut = true;
        loop.quit();
    });
    p.start();
    timer.start(timeoutMs);
    // Skips the wait when start() left the process not running, as when it could not be started;
    // otherwise the loop would sit until the timer fires.
    if (p.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // On time-out the program is killed and given two seconds to end; finished stays false and
    // exitCode -1, so callers see no exit code.
    if (r.timedOut) {
        p.kill();
        p.waitForFinished(2000);
    } else {
        // finished is true only for a normal exit of a started program; a crash leaves it false
        // whatever the exit code.
        r.finished = p.exitStatus() == QProcess::NormalExit && p.error() != QProcess::FailedToStart;
        r.exitCode = p.exitCode();
    }
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Standard error is trimmed because it goes into the Outcome detail; standard output is kept
    // whole for line matching.
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

// The outcome of a program that was to end with exit code 0.
Outcome outcomeOf(const QString& program, const Run& r)
{
    // Checks run in this order: missing program, then time-out, then a crash or nonzero exit,
    // which becomes Refused with the exit code and error text, e.g. "sendfax failed (exit code 1):
    // ...".
    if (!r.found)
        return Outcome::failed(Failure::NotAvailable, QStringLiteral("%1 is not installed").arg(program));
    if (r.timedOut)
        return Outcome::failed(Failure::TimedOut, QStringLiteral("%1 did not finish in time").arg(program));
    if (!r.finished || r.exitCode != 0)
        return Outcome::failed(Failure::Refused,
                               QStringLiteral("%1 failed (exit code %2): %3").arg(program).arg(r.exitCode).arg(r.err));
    return Outcome::success();
}

bool isDeviceName(const QString& device)
{
    // Accepts names like "ttyS0" or "ttyUSB0": a first letter, digit or underscore, then those or
    // dots and hyphens. A leading "-" or a "/" is refused, so a name cannot be read as an option
    // or a path.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return form.match(device).hasMatch();
}

} // namespace

HylaFaxService::HylaFaxService(HylaFaxOptions options) : options_(std::move(options)) {}

QString HylaFaxService::destination(const QString& name, const QString& number)
{
    // Example: name "Ann@Office\n" with number "0301234" keeps "AnnOffice" and gives
    // "AnnOffice@0301234"; a name of only "@" or spaces gives the number alone.
    QString kept;
    for (QChar c : name) {
        const QChar::Category cat = c.category();
        if (c == u'@' || cat == QChar::Other_Control || cat == QChar::Separator_Line
            || cat == QChar::Separator_Paragraph)
            continue;
        kept += c;
    }
    kept = kept.trimmed();
    return kept.isEmpty() ? number : kept + u'@' + number;
}

QStringList HylaFaxService::sendfaxArguments(const FaxJob& job) const
{
    // Only the PDF is handed to sendfax; the job's RTF is not used by this backend, and the host
    // option goes before -d.
    QStringList args{QStringLiteral("-n"), QStringLiteral("-s"), QStringLiteral("a4")};
    if (!options_.host.isEmpty())
        args << QStringLiteral("-h") << options_.host;
    args << QStringLiteral("-d") << destination(job.recipientName, job.number) << job.pagePdf;
    return args;
}

bool HylaFaxService::isInstalled()
{
    // Without sendfax nothing can be submitted, so faxstat is not even run.
    if (findProgram(QStringLiteral("sendfax")).isEmpty())
        return false;
    QStringList args;
    if (!options_.host.isEmpty())
        args << QStringLiteral("-h") << options_.host;
    // faxstat ends with 0 also when it cannot reach the server: only an answer
    // on its output tells that the server is there.
    const Run r = run(QStringLiteral("faxstat"), args, options_.queryTimeoutMs);
    return r.finished && r.exitCode == 0 && !r.out.trimmed().isEmpty();
}

QStringList HylaFaxService::devices()
{
    QStringList args;
    if (!options_.host.isEmpty())
        args << QStringLiteral("-h") << options_.host;
    const Run r = run(QStringLiteral("faxstat"), args, options_.queryTimeoutMs);
    QStringList found;
    // A failed or timed-out faxstat yields an empty list, the same as no modem.
    if (!r.finished || r.exitCode != 0)
        return found;
    // Takes each line starting "Modem NAME" from faxstat's status, in printed order, keeping only
    // names that isDeviceName accepts.
    static const QRegularExpression modem(QStringLiteral("^Modem (\\S+)"), QRegularExpression::MultilineOption);
    for (auto it = modem.globalMatch(r.out); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (isDeviceName(name))
            found << name;
    }
    return found;
}

Outcome HylaFaxService::submit(const FaxJob& job)
{
    if (!isFaxNumber(job.number))
        return Outcome::failed(Failure::NumberRejected, QStringLiteral("not a fax number: %1").arg(job.number));
    const QString program = QStringLiteral("sendfax");
    const Run r = run(program, sendfaxArguments(job), options_.submitTimeoutMs);
    Outcome o = outcomeOf(program, r);
    if (o.ok()) {
        // The job id comes from sendfax's "request id is N" text; without that text the success
        // carries an empty jobId.
        static const QRegularExpression id(QStringLiteral("request id is (\\d+)"));
        o.jobId = id.match(r.out).captured(1);
    }
    return o;
}

Outcome HylaFaxService::setAutoAnswer(const QString& device)
{
    // RingsBeforeAnswer 1 has the modem answer incoming calls on the first ring.
    return toModem(QStringLiteral("faxconfig"),
                   {QStringLiteral("-m"), device, QStringLiteral("RingsBeforeAnswer"), QStringLiteral("1")}, device);
}

Outcome HylaFaxService::answerNow(const QString& device)
{
    return toModem(QStringLiteral("faxanswer"), {QStringLiteral("-h"), QStringLiteral("fax"), device}, device);
}

Outcome HylaFaxService::toModem(const QString& program, const QStringList& arguments, const QString& device) const
{
    if (!isDeviceName(device))
        return Outcome::failed(Failure::NoDevice, QStringLiteral("no fax device \"%1\"").arg(device));
    QStringList args;
    // The spool option goes before the program's own arguments.
    if (!options_.spoolFolder.isEmpty())
        args << QStringLiteral("-q") << options_.spoolFolder;
    return outcomeOf(program, run(program, args + arguments, options_.queryTimeoutMs));
}

QString HylaFaxService::computerName()
{
    // Without a host, the local machine name is reported; otherwise the part before any ":", so
    // "faxsrv:4559" gives "faxsrv".
    if (options_.host.isEmpty())
        return FaxService::computerName();
    return options_.host.section(u':', 0, 0);
}

} // namespace plat::fax
