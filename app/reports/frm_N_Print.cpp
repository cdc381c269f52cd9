/*
 * Builds the contact list's portrait or landscape chooser in design units and opens the settings
 * row and theme on load. On print it emits printChosen with the landscape option's state and then
 * closes itself. Cancel and the frame's exit button only unload.
 */
#include "app/reports/frm_N_Print.h"

#include "app/common/settings_row.h"
#include "app/common/theme.h"
#include "app/reports/report_texts.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QRadioButton>

using namespace plat;
namespace texts = reports::texts;

RURAR_REGISTER_FORM(frm_N_Print);

frm_N_Print::frm_N_Print() : Form(QStringLiteral("frm_N_Print"))
{
    setSizeTw(5880, 2265);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, texts::ChooserCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] { unload(); });

    const QFont font = forms::designFont(QStringLiteral("B Yekan"), 9.75);
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::ChooserFrame, {2580, 540, 3120, 1470});
    Opt1 = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt1"), {240, 420, 2700, 375}, texts::OptPortrait);
    Opt2 = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt2"), {240, 900, 2700, 375}, texts::OptLandscape);
    Opt1->setFont(font);
    Opt2->setFont(font);
    // Portrait is the default, so printChosen(false) is emitted unless the user picks landscape.
    Opt1->setChecked(true);

    cmd_Print = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Print"), {180, 660, 2220, 495}, texts::CmdPrint);
    cmd_Cancel =
        forms::make<forms::XPButton>(this, QStringLiteral("cmd_Cancel"), {180, 1380, 2220, 495}, texts::CmdCancel);
    cmd_Print->setFont(font);
    cmd_Cancel->setFont(font);
    connect(cmd_Print, &forms::XPButton::clicked, this, &frm_N_Print::cmd_Print_Click);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, [this] { unload(); });

    // Setting is only opened on the settings row in onLoad; nothing else in this file reads it.
    Setting = forms::named(new data::DataControl(this), QStringLiteral("Setting"));
}

void frm_N_Print::onLoad()
{
    // A settings row that cannot be read keeps the chooser from opening: the
    // failure reaches the print command, which tells the user.
    common::openSettingRow(Setting);
    common::paintTheme(this);
}

frm_N_Print* frm_N_Print::open()
{
    return forms::open<frm_N_Print>();
}

void frm_N_Print::cmd_Print_Click()
{
    // printChosen's receiver shows its report modally inside the emit. keep tells whether this
    // chooser was unloaded meanwhile, so unload runs only on a window that is still there.
    forms::KeepAlive keep(this);
    emit printChosen(Opt2->isChecked());
    if (!keep.gone())
        unload();
}
