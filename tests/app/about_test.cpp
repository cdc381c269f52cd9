// The about box: its addresses and the update check.
#include "app/frm_About.h"
#include "app/main_texts.h"
#include "app/modMain.h"
#include "app/modUpdate.h"
#include "fixture/program_folder.h"
#include "platform/core/units.h"
#include "platform/dialogs/script.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/fake_shell.h"
#include "support/ui.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Each test gets a fresh program folder, a dialog script and a FakeShell. The shell is the last
// member, so it is installed after the others and uninstalled first.
class About : public ::testing::Test {
protected:
    frm_About* open()
    {
        auto* w = forms::instance<frm_About>();
        w->show();
        return w;
    }
    // The two files of an update check; serve() answers both with status 200.
    QUrl versionUrl() const { return QUrl(folder.values().updateServerAddress + UpdateVersionPath); }
    QUrl linkUrl() const { return QUrl(folder.values().updateServerAddress + UpdateLinkPath); }
    void serve(const QByteArray& version, const QByteArray& link)
    {
        shell.answer(versionUrl(), version);
        shell.answer(linkUrl(), link);
    }

    // A click on the update button, and the answers that come afterwards.
    static void check(frm_About* w)
    {
        // FakeShell answers on a zero-time timer, never inside click(), so the results appear only
        // after settle() has let the events run.
        w->cmd_Update->click();
        testsupport::settle();
    }

    testsupport::ProgramFolder folder;
    dialogs::Script script;
    shell::FakeShell shell;
};

} // namespace

TEST_F(About, ShowsTheProgramInTheThemeAndOpensTheMakersAddresses)
{
    // The theme is read back from the table afterwards, and the expectations use that stored
    // value.
    folder.setting()->execute("UPDATE tbl_Setting SET Color_Theme = ?", {0x000000C0});
    frm_About* w = open();
    const qint64 theme = folder.setting()->scalar("SELECT Color_Theme FROM tbl_Setting").toLongLong();
    EXPECT_EQ(w->frame.S1->backColor(), theme);
    EXPECT_EQ(w->frame.cmd_Exit->backColor(), theme);
    EXPECT_EQ(w->LSoftware->palette().color(QPalette::WindowText), storedColor(theme));
    EXPECT_EQ(w->frame.LCaption->text(), mainTexts::AboutCaption);
    EXPECT_EQ(w->lbl_Version->text(), mainTexts::VersionText);
    EXPECT_EQ(w->cmd_Update->backColor(), theme);
    EXPECT_EQ(w->cmd_Update->secondColor(), theme);
    EXPECT_FALSE(w->lbl_Update->isVisible());
    EXPECT_EQ(w->lbl_Website->text(), folder.values().webSiteAddress);

    // A non-zero idle count shows that the address clicks reset it.
    modMain.Idle_Count = 3;
    QTest::mouseClick(w->lbl_Website, Qt::LeftButton);
    QTest::mouseClick(w->img_Company, Qt::LeftButton);
    QTest::mouseClick(w->lbl_Email, Qt::LeftButton);
    EXPECT_EQ(modMain.Idle_Count, 0);
    ASSERT_EQ(shell.opened.size(), 3);
    // The label and the company picture open the same web address; the mail label opens the mailto
    // address built by the same helper the test uses.
    EXPECT_EQ(shell.opened[0], shell::webUrl(folder.values().webSiteAddress));
    EXPECT_EQ(shell.opened[1], shell.opened[0]);
    EXPECT_EQ(shell.opened[2], shell::mailtoUrl(folder.values().supportMailAddress));

    // Before a check the update label does nothing.
    QTest::mouseClick(w->lbl_Update, Qt::LeftButton);
    // Nothing is opened until a check has set a link.
    EXPECT_EQ(shell.opened.size(), 3);
}

TEST_F(About, UpdateCheckComparesTheServersVersionWithOurs)
{
    struct Case {
        QByteArray version;
        QString message;
        bool offered;
    };
    // Only a newer version fetches and offers the link. Equal, empty and unreadable answers all
    // read as the latest, and a multi-line answer with 4.4 first counts as newer.
    const Case cases[] = {
        {"4.3", mainTexts::LatestVersion, false},
        {"4.30", mainTexts::LatestVersion, false},
        {"4.3.1", mainTexts::LatestVersion, false},
        {"", mainTexts::LatestVersion, false},
        {"new!", mainTexts::LatestVersion, false},
        {"4.31", mainTexts::NewVersionReady, true},
        {"5", mainTexts::NewVersionReady, true},
        {"4.4\r\n4.3\r\n", mainTexts::NewVersionReady, true},
    };
    frm_About* w = open();
    for (const Case& c : cases) {
        // The link is padded with blanks and CRLF; Update_Link holds it trimmed.
        serve(c.version, "  https://example.org/phone-setup.exe \r\n");
        check(w);
        EXPECT_TRUE(w->lbl_Update->isVisible());
        EXPECT_EQ(w->lbl_Update->text(), c.message) << c.version.toStdString();
        EXPECT_EQ(w->Update_Link, c.offered ? "https://example.org/phone-setup.exe" : "") << c.version.toStdString();
    }
    // Each of the 8 checks fetches the version, and the 3 newer ones also fetch the link: 8 + 3 =
    // 11.
    EXPECT_EQ(shell.fetched.size(), 2 * 3 + 5) << "the link only for a newer version";
    EXPECT_TRUE(script.shown().isEmpty());

    // The trimmed link is the one opened.
    QTest::mouseClick(w->lbl_Update, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl("https://example.org/phone-setup.exe"));
}

TEST_F(About, OnlyWebLinksAreOpened)
{
    frm_About* w = open();
    // Every check offers a new version. Only the upper-case http link is opened, with its scheme
    // lowered by QUrl; the file, mailto and javascript links are refused.
    for (const char* link : {"file:///etc/passwd", "mailto:x@example.org", "javascript:alert(1)", "HTTP://example.org/a"}) {
        serve("9", link);
        check(w);
        EXPECT_EQ(w->lbl_Update->text(), mainTexts::NewVersionReady);
        modMain.Idle_Count = 2;
        QTest::mouseClick(w->lbl_Update, Qt::LeftButton);
        EXPECT_EQ(modMain.Idle_Count, 2) << "the update label leaves the idle count";
    }
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened[0], QUrl("http://example.org/a"));
}

TEST_F(About, AFailedDownloadSaysTheCheckCouldNotBeMade)
{
    frm_About* w = open();
    shell.failFetch(versionUrl());
    shell.answer(linkUrl(), "https://example.org/x");
    check(w);
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::UpdateCheckFailed);
    EXPECT_TRUE(w->Update_Link.isEmpty());
    // The version failed, so the link was never fetched.
    EXPECT_EQ(shell.fetched, QList<QUrl>{versionUrl()}) << "no link is fetched when the version failed";

    // A 404 makes the fake answer not ok, with no body.
    shell.answer(versionUrl(), "", 404);
    check(w);
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::UpdateCheckFailed) << "a missing file is no answer";

    // A newer version whose link cannot be read offers nothing.
    shell.answer(versionUrl(), "5");
    shell.failFetch(linkUrl());
    check(w);
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::UpdateCheckFailed);
    QTest::mouseClick(w->lbl_Update, Qt::LeftButton);
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(About, TheCheckWaitsWithoutBlockingUnderOneTimeLimitForBothFiles)
{
    frm_About* w = open();
    // One timer of UpdateCheckBudgetMs covers both downloads.
    EXPECT_EQ(w->TUpdate->interval(), UpdateCheckBudgetMs);
    shell.hold(versionUrl());
    w->cmd_Update->click(); // returns at once
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::Fetching);
    EXPECT_FALSE(w->cmd_Update->isEnabled()) << "no second check while one waits";
    EXPECT_TRUE(w->TUpdate->isEnabled());
    w->TUpdate->fire(); // the time is up
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::UpdateCheckFailed);
    EXPECT_TRUE(w->cmd_Update->isEnabled());
    // waiting() leaves out held fetches whose context is gone, so 0 shows that the timeout dropped
    // the context the fetch was given.
    EXPECT_EQ(shell.waiting(), 0) << "the download was ended";
    shell.answer(versionUrl(), "5");
    // The late answer finds its context destroyed, so the fake never calls back and the label
    // stays as it is.
    shell.release(versionUrl());
    testsupport::settle();
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::UpdateCheckFailed) << "a late answer changes nothing";

    // The link's download runs under what is left of the same limit.
    shell.hold(linkUrl());
    check(w);
    ASSERT_EQ(shell.waiting(), 1);
    EXPECT_TRUE(w->TUpdate->isEnabled());
    w->TUpdate->fire();
    EXPECT_EQ(w->lbl_Update->text(), mainTexts::UpdateCheckFailed);
    EXPECT_EQ(shell.waiting(), 0);
    EXPECT_TRUE(w->Update_Link.isEmpty());

    // Closing the window ends the wait.
    check(w);
    ASSERT_EQ(shell.waiting(), 1);
    // Closing the window drops the context as well; the answer released afterwards brings no
    // message.
    w->frame.cmd_Exit->clicked();
    EXPECT_EQ(shell.waiting(), 0);
    shell.answer(linkUrl(), "https://example.org/x");
    shell.release(linkUrl());
    testsupport::settle();
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(About, NoNetworkShowsTheMessageAndFetchesNothing)
{
    frm_About* w = open();
    shell.networkAlive = false;
    // Prepares the OK answer for the message box that the click shows.
    script.answerBox(dialogs::texts::OkCaption);
    w->cmd_Update->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].prompt, mainTexts::NoInternet);
    EXPECT_EQ(script.shown()[0].title, dialogs::texts::ErrorTitle);
    // Without a network the check stops before any download.
    EXPECT_TRUE(shell.fetched.isEmpty());
    EXPECT_FALSE(w->lbl_Update->isVisible());
}
