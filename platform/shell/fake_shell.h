#pragma once
// A shell for tests: records what the program asks of the desktop and answers
// as the test says. It installs itself when made and puts the previous shell
// back when destroyed.
#include "platform/shell/shell.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace plat::shell {

class FakeShell final : public Shell {
public:
    FakeShell();
    ~FakeShell() override;
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    // What was asked.
    QList<QUrl> opened;         // allowed addresses handed to the desktop
    QStringList playedSounds;   // every wave file asked for, played or not
    QList<QUrl> fetched;        // addresses fetched (allowed ones only)

    // How it answers.
    bool openSucceeds = true;
    bool networkAlive = true;
    QHash<QUrl, FetchResult> answers; // an address without an answer fails
    bool autostart = false;
    bool autostartWritable = true;
    QString name = QStringLiteral("TEST-PC");
    QString clipboard;
    QImage clipboardPicture;

    // Shorthands for `answers`.
    void answer(const QUrl& url, const QByteArray& body, int httpStatus = 200);
    void failFetch(const QUrl& url, const QString& error = QStringLiteral("unreachable"));
    // Fetches of a held address wait, as a slow server keeps a program
    // waiting, until release() answers them (those whose context is gone get
    // nothing). waiting() counts the held fetches whose context still lives.
    void hold(const QUrl& url) { held_.insert(url); }
    void release(const QUrl& url);
    int waiting() const;

    void playSound(const QString& wavFile) override;
    bool isNetworkAlive() override { return networkAlive; }
    bool setAutostart(bool enabled) override;
    bool autostartEnabled() override { return autostart; }
    QString computerName() override { return name; }
    void setClipboardText(const QString& text) override;
    QString clipboardText() override { return clipboard; }
    void setClipboardImage(const QImage& image) override;

protected:
    bool openAllowedUrl(const QUrl& url) override;
    void fetchAllowedUrl(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done) override;

private:
    struct Waiting {
        QUrl url;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void(const FetchResult&)> done;
    };
    void answerLater(const QUrl& url, QPointer<QObject> context, bool hadContext,
                     std::function<void(const FetchResult&)> done);

    Shell* previous_ = nullptr;
    QSet<QUrl> held_;
    QList<Waiting> waiting_;
};

} // namespace plat::shell
