/*
 * Tests the address helpers that sit in front of the current shell. isAllowedUrl decides which
 * URLs may be opened, and webUrl, mailtoUrl and telUrl turn stored text into a single URL.
 * openUrl, openMailAddress, dial and openWebAddress then hand that URL to the shell. A FakeShell
 * built in a test body becomes current(), records each opened URL in its opened list, and reports
 * failure when openSucceeds is false.
 */
#include "platform/shell/fake_shell.h"

#include <gtest/gtest.h>

using namespace plat::shell;

TEST(ShellAddresses, OnlyWebMailAndTelephoneAddressesAreOpened)
{
    // Constructing the fake makes it current() until the end of this test, so every openUrl below
    // reaches it.
    FakeShell fake;
    struct Case {
        const char* url;
        bool allowed;
    };
    // Schemes are matched without regard to case, as the upper-case HTTPS row shows. A web address
    // with no host, a mailto with nothing after the colon, an empty string and bare host text are
    // all refused.
    const Case cases[] = {
        {"http://example.org/download.zip", true},
        {"https://example.org", true},
        {"HTTPS://EXAMPLE.ORG/a", true},
        {"mailto:support@example.org", true},
        {"tel:+982112345678", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/x", false},
        {"smb://server/share", false},
        {"data:text/html,hi", false},
        {"http://", false},
        {"mailto:", false},
        {"", false},
        {"example.org", false}, // no scheme: not an address to open as it stands
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(isAllowedUrl(url), c.allowed) << c.url;
        // Cleared for each case so the size check counts only this URL's open: one for an allowed
        // address and none for a refused one, which shows a refused URL never reaches the shell.
        fake.opened.clear();
        EXPECT_EQ(current().openUrl(url), c.allowed) << c.url;
        EXPECT_EQ(fake.opened.size(), c.allowed ? 1 : 0) << c.url;
    }
    // With the fake reporting failure, an allowed address still yields false, so openUrl returns
    // what the shell answered and not just the result of the check.
    fake.openSucceeds = false;
    EXPECT_FALSE(current().openUrl(QUrl("https://example.org")));
}

TEST(ShellAddresses, WebSiteTextsBecomeWebAddressesOrNothing)
{
    struct Case {
        QString text;
        const char* url; // "" when refused
    };
    const Case cases[] = {
        {"www.example.ir", "http://www.example.ir"},
        {"  www.example.ir/page  ", "http://www.example.ir/page"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"https://example.com/a b", "https://example.com/a%20b"},
        {"HTTP://Example.com", "http://example.com"},
        {QString::fromUtf8("www.\u0645\u062B\u0627\u0644.ir"), "http://www.xn--mgbh0fb.ir"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"mailto:a@b.c", ""},
        {"ftp://example.com", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        const QUrl url = webUrl(c.text);
        // Comparing the encoded form checks the exact bytes handed to the desktop, including
        // percent-escapes and host encoding.
        EXPECT_EQ(QString::fromLatin1(url.toEncoded()), QString::fromLatin1(c.url)) << c.text.toStdString();
    }
}

TEST(ShellAddresses, MailAndTelephoneAddressesAreEncodedAsOneAddress)
{
    // Blanks around the address are trimmed before it becomes the path of a mailto URL.
    const QUrl plain = mailtoUrl(" someone@example.org ");
    EXPECT_EQ(plain.toEncoded(), "mailto:someone@example.org");

    // Nothing in a stored address can add a header or a recipient.
    const QUrl sneaky = mailtoUrl("a@example.org?cc=b@example.org&body=x\nBcc: c@example.org");
    EXPECT_TRUE(isAllowedUrl(sneaky));
    // The question mark becomes %3F and the newline %0A, so the whole text stays in the path and
    // the URL carries no query that a mail program could read as cc, body or extra headers.
    EXPECT_FALSE(sneaky.hasQuery());
    EXPECT_EQ(sneaky.toEncoded(), "mailto:a@example.org%3Fcc=b@example.org&body=x%0ABcc:%20c@example.org");

    // The spaces and the tab are removed from the number, while the dash stays.
    EXPECT_EQ(telUrl(" 021 8888-1234\t").toEncoded(), "tel:0218888-1234");
    // A hash sign is escaped as %23, so it stays part of the number instead of starting a
    // fragment.
    EXPECT_EQ(telUrl("+98#1").toEncoded(), "tel:+98%231");
    // Blanks alone leave nothing to dial.
    EXPECT_FALSE(isAllowedUrl(telUrl("  ")));

    FakeShell fake;
    EXPECT_TRUE(openMailAddress("someone@example.org"));
    EXPECT_TRUE(dial("09121234567"));
    EXPECT_TRUE(openWebAddress("www.example.ir"));
    EXPECT_FALSE(openWebAddress("javascript:alert(1)"));
    EXPECT_FALSE(dial(" "));
    // Only the three allowed opens are recorded, in call order; the refused web text and the blank
    // number never reached the fake.
    EXPECT_EQ(fake.opened, QList<QUrl>({QUrl("mailto:someone@example.org"), QUrl("tel:09121234567"),
                                        QUrl("http://www.example.ir")}));
    fake.openSucceeds = false; // the desktop has no handler
    EXPECT_FALSE(openMailAddress("someone@example.org"));
}
