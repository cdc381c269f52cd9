#include "app/messaging/message_writer.h"

#include "app/messaging/frm_Message.h"
#include "app/messaging/message_common.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/data/data_combo.h"
#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QPlainTextEdit>

using namespace plat;
namespace texts = messaging::texts;

namespace {

forms::Label* fieldLabel(QWidget* parent, const char* name, const QString& text, double y)
{
    auto* l = new forms::Label(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setReadingOrder(Qt::LeftToRight);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    forms::place(l, 4950, y, 1440, 330);
    return l;
}

forms::XPButton* button(QWidget* parent, const char* name, const QString& caption, double x)
{
    auto* b = new forms::XPButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    forms::place(b, x, 4410, 1380, 450);
    return b;
}

} // namespace

MessageWriter::MessageWriter(const QString& name, messaging::Writer kind) : Form(name), kind_(kind)
{
    setWindowTitle(texts::SendMessage);
    setShowInTaskbar(false);
    setBackColor(0x00E0E0E0);
    setSizeTw(6600, 5100);
    frame = forms::buildFrame(this, texts::SendMessage);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &MessageWriter::cmd_Cancel_Click);

    Label1 = fieldLabel(this, "Label1", texts::RecipientLabel, 660);
    DCombo = new data::DataCombo(this);
    DCombo->setObjectName(QStringLiteral("DCombo"));
    DCombo->setEditable(false); // chosen from the list only
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
    forms::place(DCombo, 1830, 630, 3060, 375);

    Label2 = fieldLabel(this, "Label2", texts::TextLabel, 1140);
    T1 = new QPlainTextEdit(this);
    T1->setObjectName(QStringLiteral("T1"));
    T1->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75));
    T1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    T1->setTabChangesFocus(true);
    messaging::rightToLeftText(T1);
    forms::place(T1, 210, 1530, 6180, 2700);

    cmd_Sent = button(this, "cmd_Sent", texts::SendMessage, 5010);
    cmd_Draft = button(this, "cmd_Draft", texts::Draft, 3540);
    cmd_Cancel = button(this, "cmd_Cancel", texts::Cancel, 210);
    cmd_Sent->setEnabled(false);
    cmd_Draft->setEnabled(false);

    Users = new data::DataControl(this);
    Users->setObjectName(QStringLiteral("Users"));
    Setting = new data::DataControl(this);
    Setting->setObjectName(QStringLiteral("Setting"));
    DCombo->setRowSource(Users);
    DCombo->setListField(QStringLiteral("U_Name"));

    connect(DCombo, &data::DataCombo::Click, this, [this] {
        ResetIdle();
        applyRule();
    });
    connect(DCombo, &QComboBox::currentIndexChanged, this, &MessageWriter::applyRule);
    connect(T1, &QPlainTextEdit::textChanged, this, [this] {
        ResetIdle();
        applyRule();
    });
    connect(cmd_Sent, &forms::XPButton::clicked, this, &MessageWriter::cmd_Sent_Click);
    connect(cmd_Draft, &forms::XPButton::clicked, this, &MessageWriter::cmd_Draft_Click);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &MessageWriter::cmd_Cancel_Click);
}

std::optional<messaging::User> MessageWriter::recipient() const
{
    const int i = DCombo->currentIndex();
    const data::Recordset* rs = Users->recordset();
    if (i < 0 || !rs->isOpen())
        return std::nullopt;
    const int row = rs->positionOf(DCombo->itemData(i).value<data::Bookmark>());
    if (row < 0)
        return std::nullopt;
    return messaging::User{rs->valueAt(row, rs->fieldIndex(QStringLiteral("ID"))).toLongLong(),
                           rs->valueAt(row, rs->fieldIndex(QStringLiteral("U_Name"))).toString()};
}

void MessageWriter::readUsers()
{
    Users->setConnectionString(modMain.Con_Phone);
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User"));
    Users->refresh();
    DCombo->setCurrentIndex(-1);
    applyRule();
}

void MessageWriter::applyRule()
{
    const auto to = recipient();
    const bool on =
        messaging::canWrite(kind_, to.has_value(), to && to->id == modMain.User_ID.toLongLong(), T1->toPlainText());
    cmd_Sent->setEnabled(on);
    cmd_Draft->setEnabled(on);
}

void MessageWriter::cmd_Sent_Click()
{
    ResetIdle();
    run(Action::Send);
}

void MessageWriter::cmd_Draft_Click()
{
    ResetIdle();
    run(Action::Draft);
}

void MessageWriter::run(Action action)
{
    const auto to = recipient();
    if (!to)
        return;
    const QString& failed = action == Action::Send ? texts::SendFailed : texts::DraftFailed;
    try {
        write(action, *to, T1->toPlainText());
    } catch (const messaging::Refused& r) {
        if (!messaging::showFailure(this, std::current_exception(), failed))
            return; // the lock closed the window meanwhile
        // The picked user is gone: the list is read again and the text stays.
        if (r.reason() == messaging::Refusal::RecipientGone)
            messaging::guard(this, [this] { readUsers(); }, texts::ReadFailed);
        return;
    } catch (...) {
        messaging::showFailure(this, std::current_exception(), failed);
        return;
    }
    unload();
    // The centre shows the new row when the folder it changed is the one shown.
    if (auto* centre = forms::find<frm_Message>()) {
        if (action == Action::Draft || kind_ == messaging::Writer::DraftWindow)
            centre->refreshSentList(messaging::Folder::Draft);
        if (action == Action::Send)
            centre->refreshSentList(messaging::Folder::Sent);
    }
}

void MessageWriter::cmd_Cancel_Click()
{
    ResetIdle();
    unload();
}

void MessageWriter::onUnload()
{
    Users->recordset()->close();
    Setting->recordset()->close();
}
