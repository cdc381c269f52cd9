/*
 * About window: shows the program's name, version, web site and support address, and checks for a
 * newer version. The check downloads a version text from the update server and, only when that
 * version is newer than ProgramVersion, a link text. Every outcome, and the TUpdate time limit
 * too, ends in endUpdateCheck(), which stops the timer, deletes updateWait_, enables the button
 * again and shows the state in lbl_Update. updateWait_ is the context of both downloads and is
 * also deleted at unload.
 */
#include "app/frm_About.h"

#include "app/common/theme.h"
#include "app/main_pictures.h"
#include "app/main_texts.h"
#include "app/modMain.h"
#include "app/modUpdate.h"
#include "platform/core/config.h"
#include "platform/core/units.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/shell.h"

#include <QFrame>
#include <QUrl>

using namespace plat;
namespace mt = mainTexts;

RURAR_REGISTER_FORM(frm_About);

namespace {

// When installation() gives nothing, a static default InstallationValues is returned, so the
// labels and the links read its fields rather than a null pointer.
const InstallationValues& values()
{
    static const InstallationValues none;
    const InstallationValues* v = installation();
    return v ? *v : none;
}

} // namespace

frm_About::frm_About() : Form(QStringLiteral("frm_About"))
{
    setShowInTaskbar(false);
    setSizeTw(6810, 5355);
    frame = forms::buildFrame(this, mt::AboutCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });
    buildProgramFrame();
    buildUpdateFrame();
    forms::declareThemed(this, {{QStringLiteral("LSoftware"), forms::ThemePart::Fore},
                                {QStringLiteral("cmd_Update"), forms::ThemePart::Button}});
}

void frm_About::buildProgramFrame()
{
    Frame2 = forms::titledFrame(this, QStringLiteral("Frame2"), mt::AboutFrame2, {150, 555, 6510, 2265});
    img_Company = forms::make<forms::Image>(Frame2, QStringLiteral("img_Company"), {240, 480, 1440, 1440});
    // The logo is drawn at 1440 twips converted to pixels, the size of its image box.
    img_Company->setPicture(CompanyLogo(twipsToPx(1440)));
    img_Company->setHandCursor(true);
    // The logo opens the web site, as the web-site label does.
    connect(img_Company, &forms::Image::clicked, this, &frm_About::openWebSite);

    LSoftware = forms::label(Frame2, QStringLiteral("LSoftware"), mt::SoftwareName, {1860, 420, 4500, 540});
    LSoftware->setFont(forms::designFont(QStringLiteral("B Yekan"), 14.25));
    lbl_Version = forms::label(Frame2, QStringLiteral("lbl_Version"), mt::VersionText, {1860, 960, 4500, 420});
    lbl_Version->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12.75));
    lbl_Version->setForeColor(forms::DarkGrey);

    Line1 = forms::make<QFrame>(Frame2, QStringLiteral("Line1"), {1860, 1440, 4500, 30});
    Line1->setStyleSheet(QStringLiteral("QFrame#Line1 { border: none; border-top: 1px dotted #808080; }"));

    Label11 = forms::label(Frame2, QStringLiteral("Label11"), mt::WebSiteLabel, {5100, 1530, 1260, 330});
    lbl_Website = forms::label(Frame2, QStringLiteral("lbl_Website"), values().webSiteAddress, {1860, 1530, 3180, 330});
    Label12 = forms::label(Frame2, QStringLiteral("Label12"), mt::EmailLabel, {5100, 1920, 1260, 330});
    lbl_Email = forms::label(Frame2, QStringLiteral("lbl_Email"), values().supportMailAddress, {1860, 1920, 3180, 330});
    // Both address labels get the same look: bold, brown, a hand cursor and left-to-right text for
    // the address.
    for (forms::Label* l : {lbl_Website, lbl_Email}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setForeColor(forms::Brown);
        l->setCursor(Qt::PointingHandCursor);
        forms::leftToRightText(l);
    }
    connect(lbl_Website, &forms::Label::clicked, this, &frm_About::openWebSite);
    connect(lbl_Email, &forms::Label::clicked, this, &frm_About::writeMail);
}

void frm_About::buildUpdateFrame()
{
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), mt::AboutFrame1, {150, 2940, 6510, 2250});
    Label9 = forms::label(Frame1, QStringLiteral("Label9"), mt::ExplainLine1, {90, 450, 6330, 330});
    Label10 = forms::caption(Frame1, QStringLiteral("Label10"), mt::ExplainLine2, {90, 780, 6330, 330});

    cmd_Update = forms::make<forms::XPButton>(Frame1, QStringLiteral("cmd_Update"), {240, 1380, 2400, 480},
                                              mt::UpdateButton);
    cmd_Update->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75));
    cmd_Update->setForeColor(forms::White);
    connect(cmd_Update, &forms::XPButton::clicked, this, &frm_About::cmd_Update_Click);
    // A tick means the check ran past UpdateCheckBudgetMs, and the check ends as failed.
    TUpdate = forms::named(new forms::Timer(this, UpdateCheckBudgetMs, false), QStringLiteral("TUpdate"));
    connect(TUpdate, &forms::Timer::tick, this, [this] { endUpdateCheck(mt::UpdateCheckFailed); });

    lbl_Update = forms::caption(Frame1, QStringLiteral("lbl_Update"), QString(), {2760, 1410, 3660, 420});
    QFont f = lbl_Update->font();
    f.setBold(true);
    lbl_Update->setFont(f);
    lbl_Update->setForeColor(forms::Magenta);
    // Hidden until the first check shows a state.
    lbl_Update->hide();
    connect(lbl_Update, &forms::Label::clicked, this, &frm_About::lbl_Update_Click);
}

void frm_About::onLoad()
{
    common::paintTheme(this);
}

void frm_About::showUpdateState(const QString& text, bool link)
{
    lbl_Update->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    lbl_Update->setText(text);
    lbl_Update->show();
}

void frm_About::cmd_Update_Click()
{
    ResetIdle();
    if (updateWait_)
        return; // a check is under way
    // With no network the user is told at once, and no download starts.
    if (!shell::current().isNetworkAlive()) {
        dialogs::errorBox(this, mt::NoInternet);
        return;
    }
    showUpdateState(mt::Fetching, true);

    // The window stays usable while the two files come; one time limit holds
    // for both, and closing the window ends the wait.
    cmd_Update->setEnabled(false);
    // A new object for each check: both downloads take it as their context, and endUpdateCheck()
    // deletes it.
    updateWait_ = new QObject(this);
    TUpdate->setEnabled(false);
    TUpdate->setEnabled(true);
    // The server address is read once and captured, so the second download asks the same server as
    // the first.
    const QString server = values().updateServerAddress;
    Download_Text(server + QLatin1String(UpdateVersionPath), updateWait_, [this, server](const DownloadedText& version) {
        if (!version.ok) {
            endUpdateCheck(mt::UpdateCheckFailed);
            return;
        }
        // The text is read as a VersionNumber: an equal or older number ends with LatestVersion,
        // and only a higher one goes on to fetch the link.
        if (VersionNumber(version.text) <= ProgramVersion) {
            endUpdateCheck(mt::LatestVersion);
            return;
        }
        // The same updateWait_ is the context, so the time limit and the unload end this second
        // download too.
        Download_Text(server + QLatin1String(UpdateLinkPath), updateWait_, [this](const DownloadedText& link) {
            // A newer version whose link cannot be read offers nothing.
            if (link.ok)
                endUpdateCheck(mt::NewVersionReady, link.text.trimmed());
            else
                endUpdateCheck(mt::UpdateCheckFailed);
        });
    });
}

void frm_About::endUpdateCheck(const QString& state, const QString& link)
{
    // Stopped first, so the timer cannot end again a check that has already ended.
    TUpdate->setEnabled(false);
    delete updateWait_; // a download still under way ends
    cmd_Update->setEnabled(true);
    Update_Link = link;
    // The failure and latest-version states come without a link, so the label shows an arrow
    // cursor and its click does nothing.
    showUpdateState(state, !link.isEmpty());
}

void frm_About::onUnload()
{
    // Ends a check still under way when the window closes.
    delete updateWait_;
}

void frm_About::lbl_Update_Click()
{
    // Empty until a check finds a newer version with a readable link.
    if (Update_Link.isEmpty())
        return;
    const QUrl url(Update_Link);
    // Only http and https links open; a link text with another scheme, or with none, is ignored.
    if (url.scheme() == u"http" || url.scheme() == u"https")
        shell::current().openUrl(url);
}

void frm_About::openWebSite()
{
    ResetIdle();
    shell::openWebAddress(values().webSiteAddress);
}

void frm_About::writeMail()
{
    ResetIdle();
    shell::openMailAddress(values().supportMailAddress);
}
