#include "app/frm_About.h"

#include "app/mainPictures.h"
#include "app/mainTexts.h"
#include "app/modMain.h"
#include "app/modUpdate.h"
#include "platform/core/config.h"
#include "platform/core/units.h"
#include "platform/data/data_control.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/shell.h"

#include <QFrame>
#include <QUrl>

using namespace plat;
namespace mt = mainTexts;

RURAR_REGISTER_FORM(frm_About);

namespace {

constexpr qint64 Black = 0x00000000;
constexpr qint64 Blue = 0x00FF0000;
constexpr qint64 Brown = 0x00004080;
constexpr qint64 Magenta = 0x00C000C0;

forms::Label* label(QWidget* parent, const char* name, const QString& text, double x, double y, double w, double h)
{
    auto* l = new forms::Label(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    l->setForeColor(Black);
    forms::place(l, x, y, w, h);
    return l;
}

// A frame with its title on the top edge, at the right.
QFrame* frameBox(QWidget* parent, const char* name, const QString& title, double x, double y, double w, double h)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid #A0A0A0; border-radius: 3px; }").arg(name));
    forms::place(box, x, y + 120, w, h - 120);
    auto* caption = new forms::Label(title, parent);
    caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
    caption->setForeColor(Blue);
    caption->setBackColor(0x00E0E0E0);
    caption->adjustSize();
    forms::place(caption, x + w - 150 - pxToTwips(caption->width()), y, pxToTwips(caption->width()), 240);
    return box;
}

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
    setBackColor(0x00E0E0E0);
    setSizeTw(6810, 5355);
    frame = forms::buildFrame(this, mt::AboutCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });

    Frame2 = frameBox(this, "Frame2", mt::AboutFrame2, 150, 555, 6510, 2265);
    img_Company = new forms::Image(Frame2);
    img_Company->setObjectName(QStringLiteral("img_Company"));
    img_Company->setPicture(CompanyLogo(twipsToPx(1440)));
    img_Company->setHandCursor(true);
    forms::place(img_Company, 240, 360, 1440, 1440);
    connect(img_Company, &forms::Image::clicked, this, &frm_About::openWebSite);

    LSoftware = label(Frame2, "LSoftware", mt::SoftwareName, 1860, 300, 4500, 540);
    LSoftware->setFont(forms::designFont(QStringLiteral("B Yekan"), 14.25));
    lbl_Version = label(Frame2, "lbl_Version", mt::VersionText, 1860, 840, 4500, 420);
    lbl_Version->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12.75));
    lbl_Version->setForeColor(0x00404040);

    Line1 = new QFrame(Frame2);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setStyleSheet(QStringLiteral("QFrame#Line1 { border: none; border-top: 1px dotted #808080; }"));
    forms::place(Line1, 1860, 1320, 4500, 30);

    const QString web = values().webSiteAddress;
    const QString mail = values().supportMailAddress;
    Label11 = label(Frame2, "Label11", mt::WebSiteLabel, 5100, 1410, 1260, 330);
    lbl_Website = label(Frame2, "lbl_Website", web, 1860, 1410, 3180, 330);
    Label12 = label(Frame2, "Label12", mt::EmailLabel, 5100, 1800, 1260, 330);
    lbl_Email = label(Frame2, "lbl_Email", mail, 1860, 1800, 3180, 330);
    for (forms::Label* l : {lbl_Website, lbl_Email}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setForeColor(Brown);
        l->setCursor(Qt::PointingHandCursor);
    }
    connect(lbl_Website, &forms::Label::clicked, this, &frm_About::openWebSite);
    connect(lbl_Email, &forms::Label::clicked, this, &frm_About::writeMail);

    Frame1 = frameBox(this, "Frame1", mt::AboutFrame1, 150, 2940, 6510, 2250);
    Label9 = label(Frame1, "Label9", mt::ExplainLine1, 90, 330, 6330, 330);
    Label10 = label(Frame1, "Label10", mt::ExplainLine2, 90, 660, 6330, 330);
    Label10->setReadingOrder(Qt::LeftToRight);

    cmd_Update = new forms::XPButton(mt::UpdateButton, Frame1);
    cmd_Update->setObjectName(QStringLiteral("cmd_Update"));
    cmd_Update->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75));
    cmd_Update->setForeColor(0x00FFFFFF);
    forms::place(cmd_Update, 240, 1260, 2400, 480);
    connect(cmd_Update, &forms::XPButton::clicked, this, &frm_About::cmd_Update_Click);

    lbl_Update = label(Frame1, "lbl_Update", QString(), 2760, 1290, 3660, 420);
    QFont f = lbl_Update->font();
    f.setBold(true);
    lbl_Update->setFont(f);
    lbl_Update->setForeColor(Magenta);
    lbl_Update->setReadingOrder(Qt::LeftToRight);
    lbl_Update->hide();
    connect(lbl_Update, &forms::Label::clicked, this, &frm_About::lbl_Update_Click);

    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
}

void frm_About::onLoad()
{
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    const qint64 theme = Setting->recordset()->value(QStringLiteral("Color_Theme")).toLongLong();
    forms::paintTheme(this, theme);
    LSoftware->setForeColor(theme);
    cmd_Update->setThemeColor(theme);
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
    if (!shell::current().isNetworkAlive()) {
        dialogs::Box box;
        box.prompt = mt::NoInternet;
        box.title = dialogs::texts::ErrorTitle;
        box.icon = dialogs::Icon::Exclamation;
        box.iconSound = 48;
        (void)dialogs::messageBox(this, box);
        return;
    }
    showUpdateState(mt::Fetching, true);

    // The downloads wait with user input held back; the lock may unload this
    // window meanwhile, and then there is nothing left to tell.
    forms::KeepAlive keep(this);
    const QString server = values().updateServerAddress;
    const DownloadedText version = Download_Text(server + QLatin1String(UpdateVersionPath));
    if (keep.gone())
        return;
    const DownloadedText link = Download_Text(server + QLatin1String(UpdateLinkPath));
    if (keep.gone())
        return;

    const bool newer = version.ok && VersionNumber(version.text) > ProgramVersion;
    if (!version.ok || (newer && !link.ok)) {
        // Nothing can be said of the versions: no download is offered.
        Update_Link.clear();
        showUpdateState(mt::UpdateCheckFailed, false);
        return;
    }
    if (newer) {
        Update_Link = link.text.trimmed();
        showUpdateState(mt::NewVersionReady, true);
    } else {
        Update_Link.clear();
        showUpdateState(mt::LatestVersion, false);
    }
}

void frm_About::lbl_Update_Click()
{
    if (Update_Link.isEmpty())
        return;
    const QUrl url(Update_Link);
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
