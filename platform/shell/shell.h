#pragma once
// What the program asks of the desktop: opening web, mail and telephone
// addresses, sounds, the network, the start with the desktop session, the
// computer name and the clipboard.
//
// Windows reach it through plat::shell::current(). The real implementation
// talks to the desktop; tests install a FakeShell (fake_shell.h), which
// records what was asked and answers as the test says.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace plat::shell {

// The name of the program's entry for the start with the desktop session.
inline constexpr auto AutostartName = "Rurar Phone 4";

inline constexpr int FetchTimeoutMs = 30000;
inline constexpr qint64 FetchMaxBytes = 64 * 1024;

struct FetchResult {
    bool ok = false;        // the whole body arrived with an HTTP 2xx status
    QByteArray body;        // the bytes as sent (empty on failure)
    int httpStatus = 0;     // 0 when no answer came
    QString error;          // why it failed, for the developer; never shown to users
};

class Shell {
public:
    virtual ~Shell() = default;

    // Opens an http, https, mailto or tel address with the desktop's handler.
    // Any other address, or an invalid one, is refused and nothing is opened.
    // False when refused or when the desktop has no handler for it.
    bool openUrl(const QUrl& url);

    // Plays a wave file without waiting. A missing or unplayable file, or no
    // sound device, plays nothing and reports nothing.
    virtual void playSound(const QString& wavFile) = 0;

    // Whether this computer has a working network connection.
    virtual bool isNetworkAlive() = 0;

    // HTTP GET of an http or https address with the system's proxy settings,
    // ending within FetchTimeoutMs and failing for bodies over FetchMaxBytes.
    // `done` is called once, later, on the thread of `context`, unless
    // `context` was destroyed first: that ends the download and nothing is
    // called. Other schemes fail at once (still later).
    void fetch(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done);
    // The same, waiting for the answer. User input is held back meanwhile;
    // timers go on running.
    FetchResult fetchAndWait(const QUrl& url);

    // The start with the desktop session (an XDG autostart entry named
    // AutostartName that starts this program).
    virtual bool setAutostart(bool enabled) = 0;
    virtual bool autostartEnabled() = 0;

    virtual QString computerName() = 0;

    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Puts a picture on the clipboard; what it held before is lost.
    virtual void setClipboardImage(const QImage& image) = 0;

protected:
    virtual bool openAllowedUrl(const QUrl& url) = 0;
    virtual void fetchAllowedUrl(const QUrl& url, QObject* context, std::function<void(const FetchResult&)> done) = 0;
};

// The shell in use: the one installed, else the desktop's.
Shell& current();
// Installs `shell` (not owned) and returns the one it replaces; nullptr puts
// the desktop's back.
Shell* install(Shell* shell);

// True for valid http, https, mailto and tel addresses.
bool isAllowedUrl(const QUrl& url);

// A web address as a user or a contact record holds it: an http or https
// address is taken as it is, a bare host ("www.example.com/x") gets "http://";
// any other scheme gives an invalid address.
QUrl webUrl(const QString& text);
// "mailto:" and the address, encoded, so that nothing in it can add headers or
// further recipients.
QUrl mailtoUrl(const QString& address);
// "tel:" and the number without its blanks, encoded; a number of blanks
// alone gives an address that is refused.
QUrl telUrl(const QString& number);

// current().openUrl() of the addresses above; false when nothing was opened
// (refused, or the desktop has no handler), which the caller says to the user.
bool openWebAddress(const QString& text);
bool openMailAddress(const QString& address);
bool dial(const QString& number);
// Plays a wave file through current().
void playSound(const QString& wavFile);

} // namespace plat::shell
