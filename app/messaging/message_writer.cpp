/*
 * Builds the shared writing form: a user picker fed by a DataControl over tbl_User, a
 * right-to-left text box and three buttons. Each change of pick or text reruns applyRule, which
 * asks canWrite and enables send and draft together. A click reads the picked user again and hands
 * the write to the subclass's write(). A failure keeps the window, a Refused shows its reason, and
 * success unloads the window and announces the folders it changed.
 */
#include "app/messaging/message_writer.h"

#include "app/common/guard.h"
#include "app/messaging/message_changes.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QPlainTextEdit>

using namespace plat;
namespace texts = messaging::texts;

MessageWriter::MessageWriter(const QString& name, messaging::Writer kind) : Form(name), kind_(kind)
{
    setWindowTitle(texts::SendMessage);
    setShowInTaskbar(false);
    // Sizes and the rectangles below are in twips.
    setSizeTw(6600, 5100);
    frame = forms::buildFrame(this, texts::SendMessage);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &MessageWriter::cmd_Cancel_Click);

    Label1 = forms::caption(this, QStringLiteral("Label1"), texts::RecipientLabel, {4950, 660, 1440, 330});
    DCombo = forms::make<data::DataCombo>(this, QStringLiteral("DCombo"), {1830, 630, 3060, 375});
    DCombo->setEditable(false); // chosen from the list only
    forms::storedTextPicker(DCombo);
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));

    Label2 = forms::caption(this, QStringLiteral("Label2"), texts::TextLabel, {4950, 1140, 1440, 330});
    T1 = forms::make<QPlainTextEdit>(this, QStringLiteral("T1"), {210, 1530, 6180, 2700});
    T1->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75));
    T1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    T1->setTabChangesFocus(true);
    forms::rightToLeftText(T1);

    const auto button = [this](const char* name, const QString& caption, double x) {
        auto* b = forms::make<forms::XPButton>(this, QString::fromLatin1(name), {x, 4410, 1380, 450}, caption);
        b->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
        return b;
    };
    cmd_Sent = button("cmd_Sent", texts::SendMessage, 5010);
    cmd_Draft = button("cmd_Draft", texts::Draft, 3540);
    cmd_Cancel = button("cmd_Cancel", texts::Cancel, 210);
    // Both buttons start off. The first applyRule, in readUsers, decides their real state.
    cmd_Sent->setEnabled(false);
    cmd_Draft->setEnabled(false);

    Users = forms::named(new data::DataControl(this), QStringLiteral("Users"));
    // The picker's rows come from Users, and each row shows U_Name. The ID is recovered through
    // the row's bookmark in recipient().
    DCombo->setRowSource(Users);
    DCombo->setListField(QStringLiteral("U_Name"));

    connect(DCombo, &data::DataCombo::Click, this, [] { ResetIdle(); });
    // Picking or clearing a user re-evaluates the buttons just as typing does.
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
    // A closed record set, before readUsers or after unload, means nobody is picked.
    if (i < 0 || !rs->isOpen())
        return std::nullopt;
    // The item's bookmark is mapped back to a row. A negative position means the row is no longer
    // in the set, and the pick is treated as empty.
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
    // After a refresh the picker shows nobody, so applyRule turns send and draft off until a new
    // pick.
    DCombo->setCurrentIndex(-1);
    applyRule();
}

void MessageWriter::applyRule()
{
    const auto to = recipient();
    // User_ID is text and is compared as a number. Example: with User_ID "7" and a picked ID 7,
    // the composer disables both buttons, while the draft window still allows them when the text
    // is not empty.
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
    // The pick is read at click time. Without a pick the click does nothing.
    const auto to = recipient();
    if (!to)
        return;
    std::optional<messaging::Refusal> refused;
    // Refused is caught inside the lambda, so common::guard sees it as success and only sets
    // refused. Any other exception makes guard return false and receives the failure text chosen
    // here.
    const bool written = common::guard(
        this,
        [&] {
            try {
                write(action, *to, T1->toPlainText());
            } catch (const messaging::Refused& r) {
                refused = r.reason();
            }
        },
        action == Action::Send ? texts::SendFailed : texts::DraftFailed);
    if (!written)
        return; // the window and its text stay
    if (refused) {
        const bool gone = *refused == messaging::Refusal::RecipientGone;
        if (dialogs::errorBox(this, gone ? texts::RecipientGone : texts::DraftGone).ownerGone)
            return; // the lock closed the window meanwhile
        // The picked user is gone: the list is read again and the text stays.
        if (gone)
            common::guard(this, [this] { readUsers(); });
        return;
    }
    // The window is unloaded before the signals go out.
    unload();
    // A window that shows the folder it changed shows the new row.
    if (action == Action::Draft || kind_ == messaging::Writer::DraftWindow)
        emit messaging::folderChanges().changed(messaging::Folder::Draft);
    if (action == Action::Send)
        emit messaging::folderChanges().changed(messaging::Folder::Sent);
}

void MessageWriter::cmd_Cancel_Click()
{
    ResetIdle();
    unload();
}

void MessageWriter::onUnload()
{
    // Closing the record set also makes recipient() return nobody from then on.
    Users->recordset()->close();
}
