#include "app/tools/frm_Tools.h"

#include "app/modMain.h"
#include "app/tools/sent_query.h"
#include "app/tools/tools_texts.h"
#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QFrame>
#include <QRadioButton>

using namespace plat;
namespace texts = tools::texts;

RURAR_REGISTER_FORM(frm_Tools);

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

constexpr double FrameLeftTw = 180;
constexpr double FrameWidthTw = 6375;
constexpr double FrameHeightTw = 1860;

} // namespace

frm_Tools::frm_Tools() : Form(QStringLiteral("frm_Tools"))
{
    setSizeTw(WidthTw, HeightTw);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    frame = forms::buildFrame(this, texts::ToolsCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });
    Users = named(new data::DataControl(this), "Users");
    Setting = named(new data::DataControl(this), "Setting");
    Sent = named(new data::DataControl(this), "Sent");

    buildReport({&Frame1, "Frame1", &texts::FrameReminders, &Opt1, "Opt1", &texts::Opt1, &Opt2, "Opt2", &texts::Opt2,
                 &T1, "T1", &T2, "T2", &cmd_R_Print, "cmd_R_Print"},
                600);
    buildReport({&Frame2, "Frame2", &texts::FrameReceived, &Opt3, "Opt3", &texts::Opt3, &Opt4, "Opt4", &texts::Opt4,
                 &T3, "T3", &T4, "T4", &cmd_I_Print, "cmd_I_Print"},
                2580);
    buildReport({&Frame3, "Frame3", &texts::FrameSent, &Opt5, "Opt5", &texts::Opt5, &Opt6, "Opt6", &texts::Opt6, &T5,
                 "T5", &T6, "T6", &cmd_S_Print, "cmd_S_Print"},
                4560);

    cmd_Calander = named(new forms::XPButton(texts::ShowCalendar, this), "cmd_Calander");
    cmd_Calander->setFont(forms::designFont(QStringLiteral("B Yekan"), 15.75));
    forms::place(cmd_Calander, FrameLeftTw, 6570, FrameWidthTw, 780);

    connect(cmd_R_Print, &forms::XPButton::clicked, this, &frm_Tools::cmd_R_Print_Click);
    connect(cmd_I_Print, &forms::XPButton::clicked, this, &frm_Tools::cmd_I_Print_Click);
    connect(cmd_S_Print, &forms::XPButton::clicked, this, &frm_Tools::cmd_S_Print_Click);
    connect(cmd_Calander, &forms::XPButton::clicked, this, &frm_Tools::cmd_Calander_Click);
}

void frm_Tools::buildReport(const Report& r, double top)
{
    auto* f = named(new QFrame(this), r.frameName);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    forms::place(f, FrameLeftTw, top, FrameWidthTw, FrameHeightTw);
    auto* title = new forms::Label(*r.title, f);
    title->setForeColor(0x00C00000);
    title->setBackColor(0x8000000F);
    title->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    title->adjustSize();
    title->move(f->width() - title->width() - 8, 0);
    *r.frame = f;

    auto* all = named(new QRadioButton(*r.allCaption, f), r.allName);
    all->setLayoutDirection(Qt::RightToLeft);
    forms::place(all, 1500, 330, 4695, 315);
    all->setChecked(true);
    auto* range = named(new QRadioButton(*r.rangeCaption, f), r.rangeName);
    range->setLayoutDirection(Qt::RightToLeft);
    forms::place(range, 1500, 690, 4695, 315);
    *r.all = all;
    *r.range = range;

    // From, "to", to: read from the right.
    auto* from = named(new forms::MaskEdBox(texts::DateMask, f), r.fromName);
    auto* to = named(new forms::MaskEdBox(texts::DateMask, f), r.toName);
    forms::place(from, 4335, 1140, 1380, 315);
    auto* between = new forms::Label(texts::To, f);
    between->setAlignment(Qt::AlignCenter);
    forms::place(between, 3795, 1140, 480, 315);
    forms::place(to, 2355, 1140, 1380, 315);
    for (forms::MaskEdBox* t : {from, to}) {
        t->setLayoutDirection(Qt::LeftToRight);
        t->setAlignment(Qt::AlignCenter);
        t->setSelectAllOnFocus(true);
        connect(t, &forms::MaskEdBox::changed, this, [] { ResetIdle(); });
    }
    *r.from = from;
    *r.to = to;
    enableRange(from, to, false);
    // Enter in the from box moves on to the to box.
    connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });

    auto* button = named(new forms::XPButton(texts::MakeReport, f), r.buttonName);
    forms::place(button, 180, 1080, 1800, 495);
    *r.button = button;

    connect(all, &QRadioButton::clicked, this, [this, from, to] {
        ResetIdle();
        enableRange(from, to, false);
    });
    connect(range, &QRadioButton::clicked, this, [this, from, to] {
        ResetIdle();
        enableRange(from, to, true);
        from->setFocus();
    });
}

void frm_Tools::enableRange(forms::MaskEdBox* from, forms::MaskEdBox* to, bool on)
{
    for (forms::MaskEdBox* t : {from, to}) {
        t->setEnabled(on);
        const QColor back = QColor::fromRgb(on ? 0xFFFFFF : 0xE0E0E0);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, back);
        t->setPalette(p);
        t->setProperty("backColor", on ? BoxOnColor : BoxOffColor);
    }
}

void frm_Tools::onLoad()
{
    Users->setConnectionString(modMain.Con_Phone);
    Setting->setConnectionString(modMain.Con_Setting);
    Setting->setRecordSource(QStringLiteral("SELECT * FROM tbl_Setting"));
    Setting->refresh();
    Sent->setConnectionString(modMain.Con_Phone);
    if (Setting->recordset()->hasCurrentRow()) {
        const qint64 theme = Setting->recordset()->value(QStringLiteral("Color_Theme")).toLongLong();
        forms::paintFrame(this, theme);
        cmd_Calander->setThemeColor(theme);
    }
}

void frm_Tools::onActivate()
{
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User WHERE ID = ?"), {modMain.User_ID});
    Users->refresh();
    const data::Recordset* u = Users->recordset();
    const bool canPrint = u->hasCurrentRow() && u->value(QStringLiteral("C_Print")).toBool();
    for (forms::XPButton* b : {cmd_R_Print, cmd_I_Print, cmd_S_Print})
        b->setEnabled(canPrint);
}

void frm_Tools::cmd_R_Print_Click()
{
    ResetIdle();
    modMain.Report_Title = texts::ReminderReportTitle;
    forms::showByName(QStringLiteral("frm_R_Report"), forms::ShowMode::Modal);
}

void frm_Tools::cmd_I_Print_Click()
{
    modMain.Report_Title = texts::ReceivedReportTitle;
    modMain.Report_From_Msg = false;
    forms::showByName(QStringLiteral("frm_I_Report"), forms::ShowMode::Modal);
}

void frm_Tools::cmd_S_Print_Click()
{
    ResetIdle();
    modMain.Report_Title = texts::SentReportTitle;
    modMain.Report_From_Msg = false;
    const tools::Statement s = tools::sentMessages(Opt6->isChecked(), T5->text(), T6->text());
    Sent->setRecordSource(s.sql, s.params);
    Sent->refresh();
    forms::showByName(QStringLiteral("frm_S_Report"), forms::ShowMode::Modal);
}

void frm_Tools::cmd_Calander_Click()
{
    forms::showByName(QStringLiteral("frm_Calander"));
}
