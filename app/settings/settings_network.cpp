// The settings window's page "شبکه و چاپ": the server database (the option,
// the server file's path and the connection test) and the report header and
// footer. The option and the path are stored when the window closes and take
// effect at the next start.
#include "app/settings/settings_network.h"

#include "app/common/guard.h"
#include "app/common/settings_row.h"
#include "app/contacts_file.h"
#include "app/modMain.h"
#include "app/settings/settings_controls.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/apart.h"
#include "platform/core/paths.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/builders.h"
#include "platform/forms/form.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/xpbutton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

namespace {

// The two signs of the test: a white tick on green, a white cross on red.
QPixmap testSign(int px, bool ok)
{
    // The pixmap is px square with a transparent fill. The disc is inset by 1 px and the stroke is
    // px/8 wide; with px = 28 the disc is 26 px across and the stroke is 3.5 px.
    QPixmap pm(px, px);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ok ? QColor(0x00, 0xA0, 0x00) : QColor(0xC0, 0x00, 0x00));
    p.drawEllipse(QRectF(1, 1, px - 2, px - 2));
    QPen pen(Qt::white, px / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    if (ok) {
        // The tick's three points are fractions of px, so the sign scales with the pixmap.
        p.drawPolyline(QPolygonF({QPointF(px * 0.28, px * 0.52), QPointF(px * 0.44, px * 0.68),
                                  QPointF(px * 0.72, px * 0.34)}));
    } else {
        p.drawLine(QPointF(px * 0.32, px * 0.32), QPointF(px * 0.68, px * 0.68));
        p.drawLine(QPointF(px * 0.68, px * 0.32), QPointF(px * 0.32, px * 0.68));
    }
    return pm;
}

} // namespace

NetworkPage::NetworkPage(forms::Form* window, QWidget* page, data::DataControl* setting)
    : QObject(window), window_(window)
{
    fram_Network = forms::titledFrame(page, QStringLiteral("fram_Network"), tx::NetworkFrame,
                                      {0, 0, PageWidthTw, 3300});
    forms::caption(fram_Network, QStringLiteral("Label7"), tx::CurrentUser, {6960, 2760, 1680, 360});
    // This label stays empty until load() writes the logged-in user's name into it.
    T9 = forms::label(fram_Network, QStringLiteral("T9"), QString(), {3000, 2700, 3900, 480});
    T9->setFont(forms::designFont(QStringLiteral("B Yekan"), 14, true));
    T9->setForeColor(forms::Blue);

    fram_Print = forms::titledFrame(page, QStringLiteral("fram_Print"), tx::PrintFrame,
                                    {0, 3420, PageWidthTw, 2760});
    forms::label(fram_Print, QStringLiteral("Label8"), tx::HeaderTitle, {180, 360, 8460, 300})
        ->setForeColor(forms::TitleBlue);
    forms::caption(fram_Print, QStringLiteral("Label9"), tx::HeaderLabel, {6960, 720, 1680, 315});
    T10 = lineBox(fram_Print, QStringLiteral("T10"), {180, 720, 6720, 315});
    forms::label(fram_Print, QStringLiteral("Label10"), tx::FooterTitle, {180, 1200, 8460, 300})
        ->setForeColor(forms::TitleBlue);
    forms::caption(fram_Print, QStringLiteral("Label11"), tx::FooterLabel, {6960, 1560, 1680, 315});
    T11 = lineBox(fram_Print, QStringLiteral("T11"), {180, 1560, 6720, 315});
    forms::caption(fram_Print, QStringLiteral("Label12"), tx::PrintNote, {180, 2100, 8460, 300})
        ->setForeColor(forms::DarkRed);

    chkConnect = forms::make<QCheckBox>(fram_Network, QStringLiteral("chkConnect"), {4740, 420, 3900, 300}, tx::Connect);
    chkConnect->setLayoutDirection(Qt::RightToLeft);
    forms::caption(fram_Network, QStringLiteral("Label13"), tx::ServerPathLabel, {6600, 900, 2040, 315});
    T8 = forms::make<QLineEdit>(fram_Network, QStringLiteral("T8"), {780, 900, 5760, 315});
    forms::leftToRightText(T8); // a path reads left to right
    cmd_Path = forms::make<forms::XPButton>(fram_Network, QStringLiteral("cmd_Path"), {180, 885, 540, 345}, tx::Browse);
    cmd_Test = forms::make<forms::XPButton>(fram_Network, QStringLiteral("cmd_Test"), {6600, 1440, 2040, 420},
                                            tx::TestConnection);
    cmd_S_Backup = forms::make<forms::XPButton>(fram_Network, QStringLiteral("cmd_S_Backup"), {3600, 1440, 2940, 420},
                                                tx::ServerBackup);
    // cmd_S_Backup is only enabled and disabled on this page; its click is connected by the
    // window.
    for (forms::XPButton* b : {cmd_Path, cmd_Test, cmd_S_Backup})
        b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));

    // The result of the test; neither sign shows before a test has run.
    const int sign = twipsToPx(420);
    imgOK = forms::make<forms::Image>(fram_Network, QStringLiteral("imgOK"), {8220, 2040, 420, 420});
    imgOK->setPicture(testSign(sign, true));
    imgError = forms::make<forms::Image>(fram_Network, QStringLiteral("imgError"), {8220, 2040, 420, 420});
    imgError->setPicture(testSign(sign, false));
    lblOK = forms::caption(fram_Network, QStringLiteral("lblOK"), tx::ServerOk, {180, 2040, 7980, 420});
    lblOK->setForeColor(forms::Green);
    lblError = forms::caption(fram_Network, QStringLiteral("lblError"), tx::ServerError, {180, 2040, 7980, 420});
    lblError->setForeColor(forms::DarkRed);
    for (forms::Label* l : {lblOK, lblError})
        l->setFont(forms::designFont(QStringLiteral("B Yekan"), 11, true));
    // All four result widgets start hidden; showServerTest shows one pair.
    for (QWidget* sign : std::initializer_list<QWidget*>{imgOK, lblOK, imgError, lblError})
        sign->hide();

    // The option and the path are bound to the settings row's fields, so they are written with the
    // row.
    data::bind(chkConnect, setting, common::setting::R_Network.name());
    data::bind(T8, setting, common::setting::Server_Path.name());
    // clicked fires only on a user's click, so the setChecked in beforeSave does not run this
    // slot.
    connect(chkConnect, &QCheckBox::clicked, this, &NetworkPage::chkConnect_Click);
    connect(T8, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(cmd_Path, &forms::XPButton::clicked, this, &NetworkPage::cmd_Path_Click);
    connect(cmd_Test, &forms::XPButton::clicked, this, &NetworkPage::cmd_Test_Click);
}

void NetworkPage::applyNetworkEnabling()
{
    // The path and the test buttons are on only while the option is checked and no test is
    // running. This keeps the path from changing during a test and blocks a second test from the
    // button.
    const bool on = chkConnect->isChecked() && !testing_;
    T8->setEnabled(on);
    QPalette pal = T8->palette();
    pal.setColor(QPalette::Base, storedColor(on ? forms::White : forms::DesignBackColor));
    // The disabled group has its own palette entries, so the disabled base colour is set too.
    pal.setColor(QPalette::Disabled, QPalette::Base, storedColor(forms::DesignBackColor));
    T8->setPalette(pal);
    for (forms::XPButton* b : {cmd_Test, cmd_Path, cmd_S_Backup})
        b->setEnabled(on);
}

void NetworkPage::load()
{
    T9->setText(modMain.User_Name);
}

void NetworkPage::shown()
{
    applyNetworkEnabling();
    // A test starts each time the page is chosen with the option on; testing_ turns away a test
    // that is already running.
    if (chkConnect->isChecked())
        startServerTest();
}

void NetworkPage::beforeSave()
{
    // A blank path (spaces count as blank) turns the option off, so the row is never written with
    // the option on and no path.
    if (T8->text().trimmed().isEmpty() && chkConnect->isChecked())
        chkConnect->setChecked(false);
}

void NetworkPage::chkConnect_Click()
{
    ResetIdle();
    applyNetworkEnabling();
}

void NetworkPage::cmd_Path_Click()
{
    ResetIdle();
    dialogs::FileDialog d;
    d.title = tx::ServerDialogTitle;
    d.filter = tx::ServerFileFilter;
    d.initDir = programFolder();
    const dialogs::Choice<QString> c = dialogs::openFile(window_, d);
    // A cancelled dialog or an empty choice leaves the path as it was.
    if (c && !c.value.isEmpty())
        T8->setText(c.value);
}

void NetworkPage::cmd_Test_Click()
{
    ResetIdle();
    startServerTest();
}

// Opens the file named in T8 (as it stands, saved or not) with the key of the
// shared contacts file and reads its occasions: on a connection of its own,
// closed again on the test's thread, never creating a missing file.
void NetworkPage::startServerTest(std::function<void(bool)> then)
{
    // A call made while a test runs returns without ever calling `then`.
    if (testing_)
        return;
    testing_ = true;
    applyNetworkEnabling();
    window_->setCursor(Qt::WaitCursor);
    // The connection text is built from T8 as it stands now and copied into the worker, so later
    // edits do not affect this test.
    const QString text = data::connectionText(T8->text(), ServerDbPassword());
    plat::runApart<bool>(
        contactsFile::noAnswerLimitMs(), this,
        [text] {
            // The count forces a real read of tbl_Shamsi, so a file that opens but lacks that
            // table fails too. Any exception becomes the result's failure.
            auto db = data::Database::openSeparate(text);
            db->scalar(QStringLiteral("SELECT count(*) FROM tbl_Shamsi"));
            return true;
        },
        [this, then](plat::Apart<bool> r) {
            // Running state, cursor and enabling are restored before the result is reported,
            // whatever the outcome.
            testing_ = false;
            window_->unsetCursor();
            applyNetworkEnabling();
            if (r.noAnswer)
                qWarning("%s: testing the server file: it did not answer within %d ms",
                         qPrintable(window_->objectName()), contactsFile::noAnswerLimitMs());
            else if (r.failure)
                common::logFailure(window_, "testing the server file", r.failure);
            // A timeout or a failure carries no value, so both count as failed.
            const bool ok = r.value.value_or(false);
            showServerTest(ok);
            // `then` is skipped once the window is unloaded, so it never acts on a closed window.
            if (then && !window_->isUnloaded())
                then(ok);
        });
}

void NetworkPage::showServerTest(bool ok)
{
    imgOK->setVisible(ok);
    lblOK->setVisible(ok);
    imgError->setVisible(!ok);
    lblError->setVisible(!ok);
}

} // namespace settings
