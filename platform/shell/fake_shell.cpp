/*
 * A Shell for tests: each request is appended to a public list. Fetches are answered from the
 * answers table on a zero-time timer, or parked in waiting_ while their address is held, until
 * release() schedules them. The constructor installs the fake and keeps the shell it replaced. The
 * destructor puts that shell back only while this fake is still the current one.
 */
#include "platform/shell/fake_shell.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace plat::shell {

FakeShell::FakeShell()
{
    previous_ = install(this);
}

FakeShell::~FakeShell()
{
    if (&current() == this)
        install(previous_);
}

void FakeShell::answer(const QUrl& url, const QByteArray& body, int httpStatus)
{
    FetchResult r;
    r.httpStatus = httpStatus;
    // Mirrors the desktop shell: a status outside 2xx carries no body and the same text, so 404
    // gives "HTTP status 404".
    r.ok = httpStatus >= 200 && httpStatus <= 299;
    if (r.ok)
        r.body = body;
    else
        r.error = QStringLiteral("HTTP status %1").arg(httpStatus);
    answers.insert(url, r);
}

// httpStatus stays 0, as for a desktop fetch that got no answer.
void FakeShell::failFetch(const QUrl& url, const QString& error)
{
    FetchResult r;
    r.error = error;
    answers.insert(url, r);
}

bool FakeShell::openAllowedUrl(const QUrl& url)
{
    opened.append(url);
    return openSucceeds;
}

void FakeShell::playSound(const QString& wavFile)
{
    playedSounds.append(wavFile);
}

void FakeShell::fetchAllowedUrl(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done)
{
    // Recorded before the hold check, so held fetches are counted in fetched as well.
    fetched.append(url);
    if (held_.contains(url)) {
        waiting_.append({url, context, context != nullptr, std::move(done)});
        return;
    }
    answerLater(url, context, context != nullptr, std::move(done));
}

void FakeShell::answerLater(const QUrl& url, QPointer<QObject> context, bool hadContext,
                            std::function<void(const FetchResult&)> done)
{
    FetchResult r;
    r.error = QStringLiteral("no answer set for this address");
    // The answer is looked up now, not when the timer fires. For a held fetch that moment is
    // release(), so a test can set the answer just before releasing.
    r = answers.value(url, r);
    // Answer later, as a real fetch does.
    QTimer::singleShot(0, QCoreApplication::instance(), [context, hadContext, r, done = std::move(done)] {
        // The same rule as the desktop shell: a context destroyed in the meantime gets no call.
        if (hadContext && !context)
            return;
        done(r);
    });
}

void FakeShell::release(const QUrl& url)
{
    held_.remove(url);
    // The list is taken out and rebuilt, so entries for other addresses keep their order. Released
    // entries whose context is gone are still scheduled, but their callback returns without
    // calling done.
    const QList<Waiting> all = std::exchange(waiting_, {});
    for (const Waiting& w : all) {
        if (w.url == url)
            answerLater(w.url, w.context, w.hadContext, w.done);
        else
            waiting_.append(w);
    }
}

int FakeShell::waiting() const
{
    return int(std::count_if(waiting_.cbegin(), waiting_.cend(),
                             [](const Waiting& w) { return !w.hadContext || w.context; }));
}

bool FakeShell::setAutostart(bool enabled)
{
    // An unwritable autostart fails and leaves the flag as it was.
    if (!autostartWritable)
        return false;
    autostart = enabled;
    return true;
}

void FakeShell::setClipboardText(const QString& text)
{
    clipboard = text;
    // Like a real clipboard, text replaces a picture and a picture replaces text.
    clipboardPicture = QImage();
}

void FakeShell::setClipboardImage(const QImage& image)
{
    clipboardPicture = image;
    clipboard.clear();
}

} // namespace plat::shell
