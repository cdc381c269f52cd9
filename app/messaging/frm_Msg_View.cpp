#include "app/messaging/frm_Msg_View.h"

#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/message_common.h"
#include "app/messaging/message_store.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/core/paths.h"
#include "platform/core/units.h"
#include "platform/data/binding.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/shell.h"

#include <QPlainTextEdit>

using namespace plat;
namespace texts = messaging::texts;

RURAR_REGISTER_FORM(frm_Msg_View);

namespace {
constexpr double WidthTw = 6300;
constexpr double HeightTw = 4335;
} // namespace

frm_Msg_View::frm_Msg_View() : Form(QStringLiteral("frm_Msg_View"))
{
    setWindowTitle(texts::PopupCaption);
    setShowInTaskbar(false);
    setSizeTw(WidthTw, HeightTw);

    Background = new forms::Image(this);
    Background->setObjectName(QStringLiteral("Background"));
    Background->setStretch(true);
    Background->setPicture(messaging::popupBackground(QSize(twipsToPx(WidthTw), twipsToPx(HeightTw))));
    forms::place(Background, 0, 0, WidthTw, HeightTw);

    frame = forms::buildFrame(this, texts::PopupCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Msg_View::cmd_Exit_Click);

    Label1 = new forms::Label(texts::SenderOf, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setReadingOrder(Qt::LeftToRight);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    forms::place(Label1, 4950, 660, 1140, 420);

    LFerestande = new forms::Label(this);
    LFerestande->setObjectName(QStringLiteral("LFerestande"));
    LFerestande->setFont(forms::designFont(QStringLiteral("B Titr"), 18, true));
    LFerestande->setForeColor(0x00C00000);
    LFerestande->setTextFormat(Qt::PlainText); // a name is shown as stored, never as markup
    LFerestande->setLayoutDirection(Qt::RightToLeft);
    LFerestande->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(LFerestande, 210, 540, 4680, 600);

    T1 = new QPlainTextEdit(this);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setReadOnly(true);
    T1->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12.75, true));
    messaging::rightToLeftText(T1);
    forms::place(T1, 210, 1230, 5880, 2340);

    cmd_New = new forms::XPButton(texts::Reply, this);
    cmd_New->setObjectName(QStringLiteral("cmd_New"));
    cmd_New->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    forms::place(cmd_New, 210, 3690, 1800, 450);
    connect(cmd_New, &forms::XPButton::clicked, this, &frm_Msg_View::cmd_New_Click);

    Message = new data::DataControl(this);
    Message->setObjectName(QStringLiteral("Message"));
    Users = new data::DataControl(this);
    Users->setObjectName(QStringLiteral("Users"));
    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
    data::bind(LFerestande, Message, QStringLiteral("Frestande"));
    data::bind(T1, Message, QStringLiteral("Matn"));
}

void frm_Msg_View::onLoad()
{
    id_ = modMain.Msg_ID.toLongLong();
    try {
        Message->setConnectionString(modMain.Con_Phone);
        Message->setRecordSource(QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE ID = ?"), {id_});
        Message->refresh();
    } catch (const data::DbError& e) {
        qWarning("new-message pop-up: reading message %lld: %s", id_, qPrintable(e.message()));
    }
    if (!Message->recordset()->hasCurrentRow()) {
        unload(); // deleted meanwhile: nothing to announce
        return;
    }
    try {
        messaging::openUserRow(Users);
    } catch (const data::DbError& e) {
        qWarning("new-message pop-up: reading the user's rights: %s", qPrintable(e.message()));
    }
    messaging::paintTheme(this, Setting);
    try {
        messaging::markRead(messaging::messageDatabase(), id_);
    } catch (const data::DbError& e) {
        // The poll remembers what it announced: the message does not pop up again in this run.
        qWarning("new-message pop-up: marking message %lld: %s", id_, qPrintable(e.message()));
    }
    shell::playSound(programPath(QStringLiteral("\\Database\\Sound\\Message.wav")));
}

void frm_Msg_View::onActivate()
{
    try {
        Users->refresh();
    } catch (const data::DbError& e) {
        qWarning("new-message pop-up: reading the user's rights: %s", qPrintable(e.message()));
        Users->recordset()->close();
    }
    cmd_New->setEnabled(messaging::right(Users, "M_Sent"));
}

void frm_Msg_View::onUnload()
{
    Message->recordset()->close();
    Users->recordset()->close();
    Setting->recordset()->close();
}

void frm_Msg_View::cmd_New_Click()
{
    ResetIdle();
    unload();
    // The pop-up is gone: a composer that cannot open says so on its own.
    messaging::guard(nullptr, [] { forms::instance<frm_New_Msg>()->show(); }, texts::ReadFailed);
}

void frm_Msg_View::cmd_Exit_Click()
{
    ResetIdle();
    unload();
}
