#include "app/messaging/frm_View_Msg.h"

#include "app/messaging/message_common.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/data/data_control.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace plat;
namespace texts = messaging::texts;

RURAR_REGISTER_FORM(frm_View_Msg);

frm_View_Msg::frm_View_Msg() : Form(QStringLiteral("frm_View_Msg"))
{
    setWindowTitle(texts::ViewCaption);
    setShowInTaskbar(false);
    setBackColor(0x00E0E0E0);
    setSizeTw(6600, 5100);
    frame = forms::buildFrame(this, texts::ViewCaption);
    auto close = [this] {
        ResetIdle();
        unload();
    };
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, close);

    L1 = new forms::Label(texts::SenderOf, this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setReadingOrder(Qt::LeftToRight);
    L1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(L1, 4950, 660, 1440, 330);
    T1 = new QLineEdit(this);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setReadOnly(true);
    T1->setLayoutDirection(Qt::RightToLeft);
    T1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    forms::place(T1, 1830, 630, 3060, 375);

    Label2 = new forms::Label(texts::TextLabel, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setReadingOrder(Qt::LeftToRight);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(Label2, 4950, 1140, 1440, 330);
    T2 = new QPlainTextEdit(this);
    T2->setObjectName(QStringLiteral("T2"));
    T2->setReadOnly(true);
    T2->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75));
    T2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    messaging::rightToLeftText(T2);
    forms::place(T2, 210, 1530, 6180, 2700);

    cmd_Close = new forms::XPButton(texts::Close, this);
    cmd_Close->setObjectName(QStringLiteral("cmd_Close"));
    cmd_Close->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    forms::place(cmd_Close, 210, 4410, 1380, 450);
    connect(cmd_Close, &forms::XPButton::clicked, this, close);

    Receive = new data::DataControl(this);
    Receive->setObjectName(QStringLiteral("Receive"));
    Sent = new data::DataControl(this);
    Sent->setObjectName(QStringLiteral("Sent"));
    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
}

void frm_View_Msg::onLoad()
{
    messaging::paintTheme(this, Setting);
}

void frm_View_Msg::onActivate()
{
    messaging::guard(this, [this] { showMessage(); }, texts::ReadFailed);
}

void frm_View_Msg::showMessage()
{
    const bool sentSide = modMain.Msg_Side == QLatin1String("Girande");
    data::DataControl* source = sentSide ? Sent : Receive;
    source->setConnectionString(modMain.Con_Phone);
    source->setRecordSource(sentSide ? QStringLiteral("SELECT * FROM tbl_Message_Sent WHERE ID = ?")
                                     : QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE ID = ?"),
                            {modMain.View_Msg_ID});
    L1->setText(sentSide ? texts::RecipientOf : texts::SenderOf);
    T1->clear();
    T2->clear();
    source->refresh();
    const data::Recordset* rs = source->recordset();
    if (!rs->hasCurrentRow())
        return; // deleted meanwhile
    T1->setText(rs->value(sentSide ? QStringLiteral("Girande") : QStringLiteral("Frestande")).toString());
    T2->setPlainText(rs->value(QStringLiteral("Matn")).toString());
}

void frm_View_Msg::onUnload()
{
    Receive->recordset()->close();
    Sent->recordset()->close();
    Setting->recordset()->close();
}
