#include "app/frm_Main.h"

#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/timer.h"
#include "platform/core/units.h"
#include "platform/forms/twips.h"

#include <QGuiApplication>
#include <QScreen>

using namespace plat;

frm_Main::frm_Main() : Form(QStringLiteral("frm_Main"), Border::None)
{
    setWindowTitle(QStringLiteral("نرم افزار دفتر تلفن zodo"));
    setBackColor(0x00E0E0E0);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    setStartPosition(StartPosition::Manual);
    setSizeTw(4605, 9000);

    frame = forms::buildFrame(this, QStringLiteral("دفتر تلفن zodo"), forms::FrameStyle{true, 50});
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [] { EndProgram(); });

    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
    Users = new data::DataControl(this);
    Users->setObjectName(QStringLiteral("Users"));
    Reminder = new data::DataControl(this);
    Reminder->setObjectName(QStringLiteral("Reminder"));

    TReminder = new forms::Timer(this, 10000, true);
    TReminder->setObjectName(QStringLiteral("TReminder"));
    connect(TReminder, &forms::Timer::tick, this, [this] {
        if (reminderEngine())
            reminderEngine()(*this);
    });
}

std::function<void(frm_Main&)>& frm_Main::reminderEngine()
{
    static std::function<void(frm_Main&)> engine;
    return engine;
}

void frm_Main::refreshReminders()
{
    Reminder->refresh();
    Reminder->recordset()->setSort(QStringLiteral("R_Date"));
}

void frm_Main::onLoad()
{
    Users->setConnectionString(modMain.Con_Phone);
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User"));
    Users->refresh();

    Reminder->setConnectionString(modMain.Con_Local_Phone);
    Reminder->setRecordSource(QStringLiteral("SELECT * FROM tbl_Reminder"));
    refreshReminders();

    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    forms::paintFrame(this, Setting->recordset()->value(QStringLiteral("Color_Theme")).toLongLong());

    // Along the right edge of the desktop's free area.
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const double screenW = pxToTwips(avail.width());
    const double screenH = pxToTwips(avail.height());
    setSizeTw(4605, screenH - 430);
    moveTw(pxToTwips(avail.x()) + screenW - 4610, pxToTwips(avail.y()));
}
