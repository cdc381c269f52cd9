#include "app/messaging/frm_Msg_View.h"

#include "app/common/activation.h"
#include "app/common/guard.h"
#include "app/common/popups.h"
#include "app/common/rights.h"
#include "app/common/theme.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/message_pictures.h"
#include "app/messaging/message_store.h"
#include "app/messaging/message_texts.h"
#include "app/contacts_file.h"
#include "app/modMain.h"
#include "platform/core/paths.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/looks.h"
#include "platform/data/storage/row_copy.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/shell.h"

#include <QPointer>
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

    Background = forms::make<forms::Image>(this, QStringLiteral("Background"), {0, 0, WidthTw, HeightTw});
    Background->setStretch(true);
    Background->setPicture(messaging::popupBackground(QSize(twipsToPx(WidthTw), twipsToPx(HeightTw))));

    frame = forms::buildFrame(this, texts::PopupCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Msg_View::cmd_Exit_Click);

    Label1 = forms::caption(this, QStringLiteral("Label1"), texts::SenderOf, {4950, 660, 1140, 420});
    Label1->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LFerestande = forms::label(this, QStringLiteral("LFerestande"), QString(), {210, 540, 4680, 600});
    LFerestande->setFont(forms::designFont(QStringLiteral("B Titr"), 18, true));
    LFerestande->setForeColor(forms::TitleBlue);
    LFerestande->setTextFormat(Qt::PlainText); // a name is shown as stored, never as markup

    T1 = forms::make<QPlainTextEdit>(this, QStringLiteral("T1"), {210, 1230, 5880, 2340});
    forms::storedTextBox(T1);
    T1->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12.75, true));
    forms::rightToLeftText(T1);

    cmd_New = forms::make<forms::XPButton>(this, QStringLiteral("cmd_New"), {210, 3690, 1800, 450}, texts::Reply);
    cmd_New->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    connect(cmd_New, &forms::XPButton::clicked, this, &frm_Msg_View::cmd_New_Click);

    Message = forms::named(new data::DataControl(this), QStringLiteral("Message"));
    data::bind(LFerestande, Message, QStringLiteral("Frestande"));
    data::bind(T1, Message, QStringLiteral("Matn"));
}

bool frm_Msg_View::popUp(qint64 messageId, std::shared_ptr<data::Database> found)
{
    QPointer<forms::Form> popup = forms::createNewOf<frm_Msg_View>();
    if (auto* view = dynamic_cast<frm_Msg_View*>(popup.data())) {
        view->setMessageId(messageId);
        view->found_ = std::move(found);
    }
    popup->show();
    return popup && !popup->isUnloaded();
}

void frm_Msg_View::onLoad()
{
    // The poll's own work: a message that cannot be read shows no pop-up, and
    // the poll announces it again at its next tick (message_poll.h).
    common::logOnly(this, "reading the message", [this] {
        Message->setConnectionString(modMain.Con_Phone);
        Message->setRecordSource(QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE ID = ?"), {id_});
        if (found_)
            Message->recordset()->open(found_, data::copiedRowsWhere(QStringLiteral("ID")), {id_});
        else
            Message->refresh();
    });
    if (!Message->recordset()->hasCurrentRow()) {
        unload(); // deleted meanwhile: nothing to announce
        return;
    }
    common::paintTheme(this);
    common::placeBesideOthers(this);
    // Marked by a look, which the window never waits for; a failed mark is
    // only logged: the poll remembers what it announced.
    const qint64 id = id_;
    contactsFile::looks().look<bool>(
        this, [id](const data::Looks::Db& db) { return messaging::markRead(db, id); }, [](bool&) {},
        [this](std::exception_ptr failure) { common::logFailure(this, "marking the message read", failure); });
    shell::playSound(programPath(QStringLiteral("\\Database\\Sound\\Message.wav")));
    // The poll's tick shows the pop-up, no command of the user's: the rights
    // are read only when the file answers at once, and there is no reply
    // while they have not been read; a change of them is told.
    const auto allowReply = [this](const common::UserRights& rights) {
        cmd_New->setEnabled(rights.has(common::Right::M_Sent));
    };
    allowReply(common::rightsWithoutWaiting(this).value_or(common::UserRights()));
    common::followRights(this, allowReply);
}

void frm_Msg_View::onUnload()
{
    Message->recordset()->close();
}

void frm_Msg_View::cmd_New_Click()
{
    ResetIdle();
    unload();
    // The pop-up is gone: a composer that cannot open says so without an owner.
    common::guard(nullptr, [] { forms::show<frm_New_Msg>(); });
}

void frm_Msg_View::cmd_Exit_Click()
{
    ResetIdle();
    unload();
}
