/*
 * Holds the installed shell for the whole process and the non-virtual front of Shell. openUrl and
 * fetch pass every address through isAllowedUrl before the protected hooks see it, so
 * implementations receive only allowed addresses, and only web ones to fetch. current() falls back
 * to a DesktopShell made on first use. The free helpers turn user text into web, mailto or tel
 * addresses and open them through current().
 */
#include "platform/shell/shell.h"

#include "platform/shell/desktop_shell.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace plat::shell {

namespace {

// Not owned; install() swaps it and hands back the previous one.
Shell* installed = nullptr;

bool isWebScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https";
}

} // namespace

bool isAllowedUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (isWebScheme(scheme))
        return !url.host().isEmpty();
    if (scheme == u"mailto" || scheme == u"tel")
        return !url.path().isEmpty();
    return false;
}

bool Shell::openUrl(const QUrl& url)
{
    return isAllowedUrl(url) && openAllowedUrl(url);
}

void Shell::fetch(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done)
{
    // mailto and tel addresses pass isAllowedUrl but are not fetched; they get the same deferred
    // error as any other scheme.
    if (isAllowedUrl(url) && isWebScheme(url.scheme())) {
        fetchAllowedUrl(url, context, std::move(done));
        return;
    }
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    // Deferred to a zero-time timer, so done is never called from inside fetch(), as with a real
    // download.
    QTimer::singleShot(0, QCoreApplication::instance(), [guard, hadContext, done = std::move(done)] {
        if (hadContext && !guard)
            return;
        FetchResult r;
        r.error = QStringLiteral("not an http or https address");
        done(r);
    });
}

FetchResult Shell::fetchAndWait(const QUrl& url)
{
    QEventLoop loop;
    FetchResult result;
    bool finished = false;
    // The loop is the context, and it lives until this method returns.
    fetch(url, &loop, [&](const FetchResult& r) {
        result = r;
        finished = true;
        loop.quit();
    });
    // If done has already run, exec() is skipped, since no later quit() would come to end it.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

Shell& current()
{
    if (installed)
        return *installed;
    // Made once and kept to the end of the process: it must not outlive Qt's
    // own clean-up in a static destructor.
    static DesktopShell* desktop = new DesktopShell;
    return *desktop;
}

Shell* install(Shell* shell)
{
    Shell* old = installed;
    installed = shell;
    return old;
}

QUrl webUrl(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression webScheme(QStringLiteral("^https?://"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hostAndPort(QStringLiteral("^[^/?#@:]+:[0-9]+([/?#]|$)"));
    QUrl url;
    if (webScheme.match(t).hasMatch())
        url = QUrl(t, QUrl::TolerantMode);
    else if (!withScheme.match(t).hasMatch() || hostAndPort.match(t).hasMatch())
        url = QUrl(QStringLiteral("http://") + t, QUrl::TolerantMode);
    return isAllowedUrl(url) && isWebScheme(url.scheme()) ? url : QUrl();
}

QUrl mailtoUrl(const QString& address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes the text literally, so a "?" or "&" in it is percent-encoded into the path
    // instead of starting a query.
    url.setPath(address.trimmed(), QUrl::DecodedMode);
    return url;
}

QUrl telUrl(const QString& number)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    QString digits;
    // Only white space is dropped: "+1 555 0100" gives the path "+15550100".
    for (const QChar c : number)
        if (!c.isSpace())
            digits += c;
    url.setPath(digits, QUrl::DecodedMode);
    return url;
}

bool openWebAddress(const QString& text)
{
    return current().openUrl(webUrl(text));
}

bool openMailAddress(const QString& address)
{
    return current().openUrl(mailtoUrl(address));
}

bool dial(const QString& number)
{
    return current().openUrl(telUrl(number));
}

void playSound(const QString& wavFile)
{
    current().playSound(wavFile);
}

} // namespace plat::shell
