/*
 * Tests DesktopShell against real local resources. Fetches go over HTTP to a LocalServer on the
 * loopback address, handler look-ups run whichever xdg-mime comes first on PATH, autostart entries
 * are written under a temporary folder, and clipboard calls use the system clipboard. LocalServer
 * gathers every request byte it receives and writes its fixed answer once a full header block has
 * arrived. It also counts clients that disconnect, so a test can tell what the shell asked for and
 * whether it hung up early. Each fetch test first sets no_proxy for the loopback names.
 */
#include "platform/shell/desktop_shell.h"

#include "support/temp_dir.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace plat::shell;

namespace {

// A one-page HTTP server on the loopback address. Each request gets `answer`
// (nothing at all when it is empty, so the client waits).
class LocalServer {
public:
    // Listens on a port the system picks, which url() reads back. Every accepted socket appends to
    // the same request_ buffer.
    explicit LocalServer(QByteArray answer) : answer_(std::move(answer))
    {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // Drains every pending connection, since one newConnection signal may stand for more
            // than one client.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Counted on any disconnect, whichever side closed, which lets a test see that the
                // client gave up.
                QObject::connect(s, &QTcpSocket::disconnected, s, [this] { ++clientsGone_; });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request_ += s->readAll();
                    // Because request_ accumulates, headers split over several reads are still
                    // found. With an empty answer the socket is left open and silent, so the
                    // client can only time out or abandon the request.
                    if (!request_.contains("\r\n\r\n") || answer_.isEmpty())
                        return;
                    s->write(answer_);
                    // Closing after the answer is what ends a body sent without Content-Length.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl url(const QString& path = "/update-link/phone-update.txt") const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    QByteArray request() const { return request_; }
    int clientsGone() const { return clientsGone_; }

private:
    QTcpServer server_;
    QByteArray answer_;
    QByteArray request_;
    int clientsGone_ = 0;
};

// Builds a minimal HTTP/1.1 response with a fixed reason phrase, because only the status number is
// read. For example, httpAnswer(404, "no such file") announces Content-Length: 12. Without the
// length, the body ends only when the server closes the connection.
QByteArray httpAnswer(int status, const QByteArray& body, bool withLength = true)
{
    QByteArray a = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (withLength)
        a += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return a + "\r\n" + body;
}

// Sets no_proxy for the rest of the process, naming only the loopback addresses the local server
// uses.
struct NoProxyForLoopback {
    NoProxyForLoopback() { qputenv("no_proxy", "127.0.0.1,localhost"); }
};

} // namespace

TEST(DesktopShellFetch, BodyOfASuccessfulAnswer)
{
    NoProxyForLoopback np;
    const QByteArray body(300, 'v'); // longer than one 256-byte read
    LocalServer server(httpAnswer(200, body));
    DesktopShell shell;
    const FetchResult r = shell.fetchAndWait(server.url());
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.body, body);
    // The request line shows the shell asked with GET, for the URL's path, over HTTP/1.1.
    EXPECT_TRUE(server.request().startsWith("GET /update-link/phone-update.txt HTTP/1.1\r\n"));
}

TEST(DesktopShellFetch, ACallerThatStopsWaitingEndsTheDownload)
{
    NoProxyForLoopback np;
    LocalServer silent{QByteArray()}; // never answers
    DesktopShell shell;
    // The 60-second time-out is far longer than the 5-second waits below, so a closed connection
    // can only come from the abandoned context.
    shell.setFetchLimits(/*timeoutMs=*/60000, /*maxBytes=*/1024);
    bool called = false;
    auto context = std::make_unique<QObject>();
    shell.fetch(silent.url(), context.get(), [&](const FetchResult&) { called = true; });
    QElapsedTimer t;
    t.start();
    // Runs the event loop until the server has the request, so the download has surely started
    // before the context goes away.
    while (silent.request().isEmpty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(silent.request().isEmpty());
    // Destroying the context is how a caller stops waiting; the shell must then close the
    // connection and drop the callback.
    context.reset();
    while (silent.clientsGone() == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(silent.clientsGone(), 1) << "the connection was closed long before the time-out";
    EXPECT_FALSE(called);
}

TEST(DesktopShellFetch, FailuresAreToldApartFromSuccess)
{
    NoProxyForLoopback np;
    DesktopShell shell;
    // A 500 ms time-out and a 1024-byte cap keep the failure cases quick. Each case below must
    // fail with an empty body and a non-empty error text.
    shell.setFetchLimits(/*timeoutMs=*/500, /*maxBytes=*/1024);

    struct Case {
        const char* what;
        QByteArray answer;
    };
    // Size failures are tested both ways: 1025 bytes announced in Content-Length, and 4096 bytes
    // with no length, where the cap must be hit while reading.
    const Case cases[] = {
        {"not found", httpAnswer(404, "no such file")},
        {"server error", httpAnswer(500, "")},
        {"too large, announced", httpAnswer(200, QByteArray(1025, 'x'))},
        {"too large, not announced", httpAnswer(200, QByteArray(4096, 'x'), /*withLength=*/false)},
        {"no answer before the time-out", QByteArray()},
        {"not HTTP", "garbage\r\n\r\n"},
    };
    for (const Case& c : cases) {
        LocalServer server(c.answer);
        const FetchResult r = shell.fetchAndWait(server.url());
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.body.isEmpty()) << c.what;
        EXPECT_FALSE(r.error.isEmpty()) << c.what;
    }

    // Exactly at the cap is still whole.
    LocalServer atCap(httpAnswer(200, QByteArray(1024, 'x')));
    // 1024 bytes equals maxBytes, so the cap is inclusive and only a body of 1025 bytes or more
    // fails.
    EXPECT_TRUE(shell.fetchAndWait(atCap.url()).ok);

    // Nobody listening.
    quint16 closedPort = 0;
    {
        // Listening and then letting the server go out of scope frees a port that was just in use,
        // so nothing should be listening there when the fetch runs.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        closedPort = s.serverPort();
    }
    const FetchResult refused = shell.fetchAndWait(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    EXPECT_FALSE(refused.ok);
    // Status 0 means no HTTP answer arrived at all, unlike the 404 and 500 cases above, which
    // carry their status.
    EXPECT_EQ(refused.httpStatus, 0);
}

TEST(DesktopShellAddresses, ATelephoneOrMailAddressIsRefusedWhenTheDesktopNamesNoHandler)
{
    // The desktop's look-up answered by a stand-in xdg-mime that names the
    // handler written in a file.
    testsupport::TempDir tmp;
    // The script prints the handler file only when its third argument is x-scheme-handler/tel, and
    // it always exits 0. A missing handler file gives empty output, which the shell takes as no
    // handler.
    QFile tool(tmp.file("xdg-mime"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n[ \"$3\" = x-scheme-handler/tel ] && cat '" + tmp.file("handler").toLocal8Bit()
               + "' 2>/dev/null\nexit 0\n");
    tool.close();
    // Made executable for the owner so the shell can run it from PATH.
    tool.setPermissions(tool.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Restores PATH when the test ends, even if an assertion returns early.
    const auto back = qScopeGuard([&] { qputenv("PATH", path); });

    // With no xdg-mime reachable, the look-up cannot run and the scheme is assumed to have a
    // handler.
    qputenv("PATH", "/nonexistent");
    EXPECT_TRUE(DesktopShell::schemeMayHaveHandler("tel")) << "no look-up: the desktop is asked";
    qputenv("PATH", tmp.path().toLocal8Bit() + ":" + path);
    // The script prints nothing for tel while the handler file is missing, and nothing at all for
    // any other type, so mailto counts as unhandled too.
    EXPECT_FALSE(DesktopShell::schemeMayHaveHandler("tel"));
    EXPECT_FALSE(DesktopShell::schemeMayHaveHandler("mailto"));
    DesktopShell shell;
    // Through the Shell interface, a well-formed tel URL is refused once the look-up names no
    // handler.
    EXPECT_FALSE(static_cast<Shell&>(shell).openUrl(telUrl("0912 123-4567")));
    QFile handler(tmp.file("handler"));
    ASSERT_TRUE(handler.open(QIODevice::WriteOnly));
    // Once the script prints a desktop file name, the tel scheme counts as handled again.
    handler.write("dialer.desktop\n");
    handler.close();
    EXPECT_TRUE(DesktopShell::schemeMayHaveHandler("tel"));
}

TEST(DesktopShellAutostart, EntryIsWrittenQueriedAndRemoved)
{
    testsupport::TempDir tmp;
    const QString program = "/opt/Rurar Phone/rurar-phone";
    // The autostart folder and the program path are passed in, so the entry lands in the temporary
    // folder.
    DesktopShell shell(tmp.file("autostart"), program);
    EXPECT_FALSE(shell.autostartEnabled());
    // Turning autostart off with no entry present still succeeds.
    EXPECT_TRUE(shell.setAutostart(false)); // nothing to remove

    ASSERT_TRUE(shell.setAutostart(true));
    EXPECT_TRUE(shell.autostartEnabled());
    QFile f(shell.autostartFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray entry = f.readAll();
    f.close();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nName=Rurar Phone 4\n"));
    // The program path contains a space, so the Exec line wraps it in double quotes.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Rurar Phone/rurar-phone\"\n"));

    ASSERT_TRUE(shell.setAutostart(true)); // again: still one entry
    EXPECT_TRUE(shell.setAutostart(false));
    EXPECT_FALSE(shell.autostartEnabled());
    EXPECT_FALSE(QFile::exists(shell.autostartFile()));

    // An entry that the session was told to skip does not count as enabled.
    ASSERT_TRUE(shell.setAutostart(true));
    // Reopens the file just written by setAutostart for appending, so Hidden=true is added after
    // the other keys of the entry.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("Hidden=true\n");
    f.close();
    EXPECT_FALSE(shell.autostartEnabled());
}

TEST(DesktopShellAutostart, ProgramPathIsQuotedForTheExecLine)
{
    struct Case {
        const char* path;
        const char* exec;
    };
    // The path is wrapped in double quotes. A quote, dollar, backtick or backslash is preceded by
    // a backslash, and that backslash is itself doubled. A percent sign is doubled. A path with a
    // newline, or an empty path, gives an empty result.
    const Case cases[] = {
        {"/usr/bin/rurar", R"("/usr/bin/rurar")"},
        {"/a b/c", R"("/a b/c")"},
        {"/a\"b", R"("/a\\"b")"},
        {"/a$b`c", R"("/a\\$b\\`c")"},
        {"/a\\b", R"("/a\\\\b")"},
        {"/100%/x", R"("/100%%/x")"},
        {"/a\nb", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopShell::desktopExec(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST(DesktopShellClipboard, TextAndPictureGoThroughTheSystemClipboard)
{
    DesktopShell shell;
    // Non-Latin letters plus digits check that the clipboard round trip keeps every character.
    const QString text = QString::fromUtf8("\u0633\u0644\u0627\u0645 123");
    shell.setClipboardText(text);
    EXPECT_EQ(shell.clipboardText(), text);
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    shell.setClipboardImage(picture);
    // The picture is read back from the system clipboard itself, so only its size is compared.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(3, 2));
    EXPECT_FALSE(shell.computerName().isEmpty());
}
