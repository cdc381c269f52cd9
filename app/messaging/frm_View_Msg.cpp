/*
 * Builds the message viewer: a name box and a text box filled in code, plus two data controls, one
 * per table. showRecord uses the control that matches `side`. openFor stores the ID and side on
 * the form before showing it. Each showRecord clears the boxes, reads the row by ID and fills them
 * only when the row exists.
 */
#include "app/messaging/frm_View_Msg.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace plat;
namespace texts = messaging::texts;

RURAR_REGISTER_FORM(frm_View_Msg);

frm_View_Msg::frm_View_Msg() : RecordViewer(QStringLiteral("frm_View_Msg"), texts::ViewCaption, 6600, 5100)
{
    setShowInTaskbar(false);

    L1 = forms::caption(this, QStringLiteral("L1"), texts::SenderOf, {4950, 660, 1440, 330});
    T1 = forms::make<QLineEdit>(this, QStringLiteral("T1"), {1830, 630, 3060, 375});
    forms::storedTextBox(T1);
    forms::rightToLeftText(T1);
    forms::endsWithEllipsis(T1); // a long name shows its beginning

    Label2 = forms::caption(this, QStringLiteral("Label2"), texts::TextLabel, {4950, 1140, 1440, 330});
    T2 = forms::make<QPlainTextEdit>(this, QStringLiteral("T2"), {210, 1530, 6180, 2700});
    forms::storedTextBox(T2);
    T2->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75));
    T2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    forms::rightToLeftText(T2);

    cmd_Close = closeButton({210, 4410, 1380, 450}, texts::Close);
    cmd_Close->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));

    // Neither control is bound to a box: showRecord copies the values itself, because the name
    // column differs by side.
    Receive = forms::named(new data::DataControl(this), QStringLiteral("Receive"));
    Sent = forms::named(new data::DataControl(this), QStringLiteral("Sent"));
}

void frm_View_Msg::openFor(const QString& messageId, messaging::Side side)
{
    forms::Form* f = forms::unloaded<frm_View_Msg>();
    if (auto* view = dynamic_cast<frm_View_Msg*>(f)) {
        // Both are set before show() so that the read at activation uses this message, not the one
        // shown before.
        view->recordId = messageId;
        view->side = side;
    }
    f->show();
}

void frm_View_Msg::showRecord()
{
    const bool sentSide = side == messaging::Side::Sent;
    data::DataControl* source = sentSide ? Sent : Receive;
    source->setConnectionString(modMain.Con_Phone);
    source->setRecordSource(sentSide ? QStringLiteral("SELECT * FROM tbl_Message_Sent WHERE ID = ?")
                                     : QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE ID = ?"),
                            {recordId});
    // The caption follows the side: a sent message or draft names its recipient (Girande), a
    // received one its sender (Frestande).
    L1->setText(sentSide ? texts::RecipientOf : texts::SenderOf);
    // Cleared before the read, so a row that no longer exists leaves empty boxes rather than the
    // previous message.
    T1->clear();
    T2->clear();
    source->refresh();
    const data::Recordset* rs = source->recordset();
    if (!rs->hasCurrentRow())
        return; // deleted meanwhile
    forms::setStoredText(T1, rs->value(sentSide ? QStringLiteral("Girande") : QStringLiteral("Frestande")).toString());
    forms::setStoredText(T2, rs->value(QStringLiteral("Matn")).toString());
}

