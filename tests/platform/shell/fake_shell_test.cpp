/*
 * Tests FakeShell itself. A FakeShell makes itself current() for its lifetime and puts the
 * previous shell back when destroyed. It records sounds, clipboard text and pictures, and its
 * flags set network state and whether autostart can be written. Fetches are answered from a table
 * filled by answer() and failFetch(), and fetch() delivers its callback only from the event loop
 * and only while the context still exists.
 */
#include "platform/shell/fake_shell.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace plat::shell;

TEST(FakeShell, InstallsItselfAndRecordsWhatWasAsked)
{
    // Kept to check that the shell in place before is back once the fake is destroyed.
    Shell* before = &current();
    {
        FakeShell fake;
        EXPECT_EQ(&current(), &fake);
        playSound("/nowhere/Reminder.wav");
        EXPECT_EQ(fake.playedSounds, QStringList({"/nowhere/Reminder.wav"}));

        fake.networkAlive = false;
        EXPECT_FALSE(current().isNetworkAlive());
        EXPECT_TRUE(current().setAutostart(true));
        EXPECT_TRUE(current().autostartEnabled());
        // With autostart unwritable, setAutostart(false) fails and the enabled state set earlier
        // stays.
        fake.autostartWritable = false;
        EXPECT_FALSE(current().setAutostart(false));
        EXPECT_TRUE(current().autostartEnabled());

        current().setClipboardText("x");
        EXPECT_EQ(fake.clipboard, "x");
        QImage picture(4, 4, QImage::Format_RGB32);
        // Putting a picture on the clipboard leaves no text, as clipboardText() then answers an
        // empty string.
        current().setClipboardImage(picture);
        EXPECT_EQ(current().clipboardText(), "");
        EXPECT_EQ(fake.clipboardPicture.size(), QSize(4, 4));
    }
    EXPECT_EQ(&current(), before);
}

TEST(FakeShell, FetchesAnswerLaterAsTheTestSays)
{
    FakeShell fake;
    const QUrl version("http://updates.example/update-link/phone-update.txt");
    const QUrl link("http://updates.example/update-link/phone-link.txt");
    fake.answer(version, "4.4\r\n");
    fake.failFetch(link);

    bool called = false;
    FetchResult got;
    QObject context;
    current().fetch(version, &context, [&](const FetchResult& r) {
        called = true;
        got = r;
    });
    EXPECT_FALSE(called); // never inside fetch() itself
    QCoreApplication::processEvents();
    ASSERT_TRUE(called);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.body, "4.4\r\n");

    // failFetch makes the link fail, and a URL with no answer set fails too.
    EXPECT_FALSE(current().fetchAndWait(link).ok);
    EXPECT_FALSE(current().fetchAndWait(QUrl("http://other.example/")).ok);
    // A 404 answer counts as failure: the status is kept and the body text is dropped.
    fake.answer(link, "gone", 404);
    const FetchResult missing = current().fetchAndWait(link);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.httpStatus, 404);
    EXPECT_TRUE(missing.body.isEmpty());

    // Other schemes fail without reaching the shell.
    EXPECT_FALSE(current().fetchAndWait(QUrl("file:///etc/passwd")).ok);
    EXPECT_FALSE(current().fetchAndWait(QUrl("mailto:a@b.c")).ok);
    // Four fetches reached the fake: version, the failed link, the unknown host and the 404 link.
    // The file and mailto URLs were refused before reaching it.
    EXPECT_EQ(fake.fetched.size(), 4);
}

TEST(FakeShell, NoAnswerReachesAContextThatIsGone)
{
    FakeShell fake;
    fake.answer(QUrl("http://x.example/"), "body");
    bool called = false;
    auto context = std::make_unique<QObject>();
    current().fetch(QUrl("http://x.example/"), context.get(), [&](const FetchResult&) { called = true; });
    // A refused scheme also answers only through the event loop, since called is still false when
    // the context is destroyed.
    current().fetch(QUrl("file:///x"), context.get(), [&](const FetchResult&) { called = true; });
    context.reset();
    // Both answers would arrive here, after the context is gone, so neither callback runs.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
