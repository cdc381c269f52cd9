/*
 * Implements the Shell interface for a Linux desktop through Qt. Addresses go to QDesktopServices,
 * with an xdg-mime query first for tel and mailto. Sounds are parsed by readWave and played on a
 * QAudioSink that releases itself. Fetches run on one QNetworkAccessManager made on first use; the
 * lambdas of each request share a State that holds the body and the first abort reason. The
 * manager and every playing sink are children of owner_, so they end with the shell, and the
 * autostart entry is a desktop file written atomically and read back line by line.
 */
#include "platform/shell/desktop_shell.h"

#include "platform/shell/wave.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTimer>

#include <climits>

namespace plat::shell {

namespace {

// The proxy that the system's settings name for each request.
class SystemProxyFactory final : public QNetworkProxyFactory {
public:
    // Asked once per request, so each fetch uses the system's proxy settings as they are at that
    // moment.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    }
};

// Wave files larger than this are not played.
constexpr qint64 MaxWaveBytes = 32 * 1024 * 1024;
// How long past its end a sound may keep the device before it is released anyway.
constexpr int SoundGraceMs = 5000;

const char AutostartFileName[] = "rurar-phone-4.desktop";

// Null when there is no application object or when it is only a QCoreApplication, which has no
// clipboard; the clipboard methods check this before touching QGuiApplication.
QGuiApplication* guiApp()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

// Empty arguments are kept empty here and resolved only when used, in autostartFile() and
// setAutostart().
DesktopShell::DesktopShell(const QString& autostartFolder, const QString& programFile)
    : autostartFolder_(autostartFolder), programFile_(programFile)
{
}

DesktopShell::~DesktopShell() = default;

// A fetch reads both values when it starts (the timer's interval, a copy of the byte limit), so a
// change affects only fetches started afterwards.
void DesktopShell::setFetchLimits(int timeoutMs, qint64 maxBytes)
{
    timeoutMs_ = timeoutMs;
    maxBytes_ = maxBytes;
}

// Addresses -----------------------------------------------------------------

bool DesktopShell::schemeMayHaveHandler(const QString& scheme)
{
    // Without xdg-mime on the path nothing can be asked, so the address is let through.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    // False only when the query finished within five seconds, exited normally with code 0 and
    // printed nothing but blanks. A timeout, a crash or a non-zero code all count as a possible
    // handler. waitForFinished blocks the calling thread meanwhile.
    return !(query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
             && query.readAllStandardOutput().trimmed().isEmpty());
}

bool DesktopShell::openAllowedUrl(const QUrl& url)
{
    // A telephone or mail address that nothing would open is refused here, so
    // that the caller says so (a web address also has the browsers' fall-backs).
    const QString scheme = url.scheme();
    if ((scheme == u"tel" || scheme == u"mailto") && !schemeMayHaveHandler(scheme))
        return false;
    // The desktop's handler is started with the address as one argument; no
    // command line is ever built from it.
    return QDesktopServices::openUrl(url);
}

// Sound ----------------------------------------------------------------------

void DesktopShell::playSound(const QString& wavFile)
{
    // Audio output needs an application object and its event loop for the state signals and the
    // timer below; without one nothing plays.
    if (!QCoreApplication::instance())
        return;
    QFile file(wavFile);
    // The size is checked before reading, so a file over the limit is never loaded. An empty name,
    // or a file that cannot be opened, also plays nothing.
    if (wavFile.isEmpty() || file.size() > MaxWaveBytes || !file.open(QIODevice::ReadOnly))
        return;
    const std::optional<Wave> wave = readWave(file.readAll());
    if (!wave)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // The samples are played in the file's own format, so a format the default output refuses
    // plays nothing.
    if (device.isNull() || !device.isFormatSupported(wave->format))
        return;

    // Parented to owner_, so a sound still playing when the shell is destroyed goes with it. The
    // buffer is the sink's child and is deleted with it.
    auto* sink = new QAudioSink(device, wave->format, &owner_);
    auto* source = new QBuffer(sink);
    source->setData(wave->samples);
    source->open(QIODevice::ReadOnly);
    // Three paths can call release: the state change, the grace timer and an error at start. The
    // "released" property on the sink turns every call after the first into a no-op, so stop() and
    // deleteLater() run once.
    auto release = [sink] {
        if (sink->property("released").toBool())
            return;
        sink->setProperty("released", true);
        sink->stop();
        sink->deleteLater();
    };
    // Idle: every sample has been played. Stopped: the device failed.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [release](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            release();
    });
    // Released in any case some seconds after it should have ended.
    const qint64 ms = wave->format.durationForBytes(qint32(qMin<qint64>(wave->samples.size(), INT_MAX))) / 1000;
    // The duration is capped at ten minutes before the grace is added, so the sum fits in an int.
    // The timer's context is the sink, so the timer goes away if the sink is deleted earlier.
    QTimer::singleShot(int(qMin<qint64>(ms, 10 * 60 * 1000)) + SoundGraceMs, sink, release);
    sink->start(source);
    // An error straight after start() releases the sink at once instead of leaving it to the
    // timer.
    if (sink->error() != QAudio::NoError)
        release();
}

// Network --------------------------------------------------------------------

bool DesktopShell::isNetworkAlive()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : interfaces) {
        const auto flags = i.flags();
        // Loopback and interfaces that are down or not running are skipped; the first remaining
        // one with any address entry is enough. A machine with only lo up gives false.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

QNetworkAccessManager* DesktopShell::network()
{
    // Created on first use as a child of owner_; the manager takes ownership of the proxy factory.
    if (!network_) {
        network_ = new QNetworkAccessManager(&owner_);
        network_->setProxyFactory(new SystemProxyFactory);
    }
    return network_;
}

void DesktopShell::fetchAllowedUrl(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Rurar Phone 4"));
    // The cache is off both for loading and for saving, so every fetch sees what the server holds
    // now.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed only where they are not less secure (never https to http), at most
    // five in a row.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    QNetworkReply* reply = network()->get(request);
    struct State {
        QByteArray body;
        QString abortReason;
    };
    // The lambdas outlive this call and each holds a copy of the pointer, so the body and the
    // reason live as long as the last of them.
    auto state = std::make_shared<State>();
    // Copied so that the fetch keeps the limit that was in force when it began.
    const qint64 maxBytes = maxBytes_;

    // Only the first reason is kept, because later events such as a timeout or more data may abort
    // again. The finished handler reports that first reason.
    auto abortWith = [reply, state](const QString& why) {
        if (state->abortReason.isEmpty())
            state->abortReason = why;
        reply->abort();
    };
    // A child of the reply, so it is deleted with the reply and cannot fire after it.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [abortWith] { abortWith(QStringLiteral("timed out")); });
    timer->start(timeoutMs_);

    // A Content-Length above the limit aborts before any of the body is read. Without the header,
    // the check is left to readyRead.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, abortWith] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            abortWith(QStringLiteral("answer too large"));
    });
    // Counts what actually arrived, which also covers a missing or wrong Content-Length. With the
    // 64 KiB default, chunks of 40 KiB and 30 KiB make 71680 bytes, over 65536, so the second
    // chunk aborts.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, maxBytes, abortWith] {
        state->body += reply->readAll();
        if (state->body.size() > maxBytes)
            abortWith(QStringLiteral("answer too large"));
    });

    // A caller that stops waiting (its context goes) ends the download.
    if (context)
        QObject::connect(context, &QObject::destroyed, reply, [abortWith] { abortWith(QStringLiteral("cancelled")); });

    // The QPointer shows whether the context died before finished; hadContext tells "no context
    // given" apart from "context gone".
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, guard, hadContext, done] {
        // Data still buffered at the end is added, unless the fetch was aborted.
        if (state->abortReason.isEmpty() && reply->bytesAvailable() > 0)
            state->body += reply->readAll();
        FetchResult r;
        r.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Precedence: the shell's own abort reason comes first, so a timeout reads "timed out"
        // rather than Qt's cancellation text; then a network error; then a status outside 200 to
        // 299. Only otherwise is the result ok with its body. httpStatus stays 0 when no HTTP
        // answer came.
        if (!state->abortReason.isEmpty())
            r.error = state->abortReason;
        else if (reply->error() != QNetworkReply::NoError)
            r.error = reply->errorString();
        else if (r.httpStatus < 200 || r.httpStatus > 299)
            r.error = QStringLiteral("HTTP status %1").arg(r.httpStatus);
        else {
            r.ok = true;
            r.body = state->body;
        }
        // Deleted later because this code runs inside the reply's own signal.
        reply->deleteLater();
        // A context that is gone gets no call, as Shell::fetch promises.
        if (hadContext && !guard)
            return;
        done(r);
    });
}

// Start with the desktop session -------------------------------------------------

QString DesktopShell::autostartFile() const
{
    QString folder = autostartFolder_;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    return QDir(folder).filePath(QString::fromLatin1(AutostartFileName));
}

QString DesktopShell::desktopExec(const QString& programFile)
{
    // A line break would end the Exec= line and start a new key in the desktop file, so such a
    // path, or an empty one, gives empty text.
    if (programFile.isEmpty() || programFile.contains(u'\n') || programFile.contains(u'\r'))
        return {};
    // Inside the quotes ", `, $ and \ take a backslash; the value's own escape
    // rule then doubles every backslash; % is written %%.
    QString quoted;
    // Example: /opt/50%/app becomes "/opt/50%%/app", quotes included; a path a\b becomes "a\\\\b",
    // with four backslashes inside the quotes.
    for (QChar c : programFile) {
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\") + c; // \" after the string rule becomes \\"
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == u'%')
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    return u'"' + quoted + u'"';
}

bool DesktopShell::setAutostart(bool enabled)
{
    const QString path = autostartFile();
    // Switching off succeeds when there is no entry or it was removed; it fails only when an
    // existing file cannot be deleted.
    if (!enabled)
        return !QFileInfo::exists(path) || QFile::remove(path);

    const QString program = programFile_.isEmpty() ? QCoreApplication::applicationFilePath() : programFile_;
    const QString exec = desktopExec(program);
    // A path that cannot be written as Exec= fails before anything is created. The folder is made
    // together with any missing parents.
    if (exec.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(QString::fromLatin1(AutostartName), exec);
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any old entry as it was; the result of commit is returned.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(entry.toUtf8());
    return f.commit();
}

bool DesktopShell::autostartEnabled()
{
    QFile f(autostartFile());
    // A missing or unreadable entry counts as off.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        // Only these two exact lines switch it off. Nothing else is checked, the Exec= program
        // included, so any entry file at this path counts as on.
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    return true;
}

// Computer name and clipboard ------------------------------------------------------

QString DesktopShell::computerName()
{
    return QSysInfo::machineHostName();
}

void DesktopShell::setClipboardText(const QString& text)
{
    // Without a GUI application this does nothing, and clipboardText() then gives empty text.
    if (guiApp())
        QGuiApplication::clipboard()->setText(text);
}

QString DesktopShell::clipboardText()
{
    return guiApp() ? QGuiApplication::clipboard()->text() : QString();
}

void DesktopShell::setClipboardImage(const QImage& image)
{
    if (guiApp())
        QGuiApplication::clipboard()->setImage(image);
}

} // namespace plat::shell
