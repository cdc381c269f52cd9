#pragma once
// The shell of a Linux desktop: QDesktopServices for addresses, Qt Multimedia
// for sounds, the network interfaces for the probe, QNetworkAccessManager for
// fetches, an XDG autostart entry for the start with the session.
#include "platform/shell/shell.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;

namespace plat::shell {

class DesktopShell final : public Shell {
public:
    // `autostartFolder` empty: $XDG_CONFIG_HOME/autostart (~/.config/autostart).
    // `programFile` empty: this executable.
    explicit DesktopShell(const QString& autostartFolder = {}, const QString& programFile = {});
    ~DesktopShell() override;

    // Limits of fetch() (tests make them small).
    void setFetchLimits(int timeoutMs, qint64 maxBytes);

    // Path of the autostart entry.
    QString autostartFile() const;

    void playSound(const QString& wavFile) override;
    bool isNetworkAlive() override;
    bool setAutostart(bool enabled) override;
    bool autostartEnabled() override;
    QString computerName() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    void setClipboardImage(const QImage& image) override;

    // False when the desktop's look-up of handlers (xdg-mime) names no program
    // for addresses of `scheme` ("tel", "mailto"); true when it names one or
    // cannot be asked.
    static bool schemeMayHaveHandler(const QString& scheme);

    // The Exec= value that starts `programFile` (quoted as the desktop entry
    // format asks), or an empty text when the path cannot be written there.
    static QString desktopExec(const QString& programFile);

protected:
    bool openAllowedUrl(const QUrl& url) override;
    void fetchAllowedUrl(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done) override;

private:
    QNetworkAccessManager* network();

    QString autostartFolder_;
    QString programFile_;
    int timeoutMs_ = FetchTimeoutMs;
    qint64 maxBytes_ = FetchMaxBytes;
    QObject owner_; // parent of the manager and of the sounds that play
    QNetworkAccessManager* network_ = nullptr;
};

} // namespace plat::shell
