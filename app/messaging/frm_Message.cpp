/*
 * Runs the message centre: three tabs for received, sent and draft messages over two grids, one
 * bound to the inbox table and one to the sent table, where sent and draft rows differ by the
 * Draft flag. folder_ records the tab shown and decides which list is read and deleted from. side_
 * records which grid last moved and decides which list is viewed or printed. The row buttons come
 * from the folder, whether rows exist and the rights, and are re-derived after every read; changes
 * announced by folderChanges re-read the list only when it is the sent or draft folder being
 * shown.
 */
#include "app/messaging/frm_Message.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/messaging/frm_DRF_Sent.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/frm_View_Msg.h"
#include "app/messaging/message_changes.h"
#include "app/messaging/message_store.h"
#include "app/reports/frm_I_Report.h"
#include "app/reports/frm_S_Report.h"
#include "app/messaging/message_texts.h"
#include "app/modMain.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <optional>

using namespace plat;
using common::Right;
using messaging::Folder;
namespace texts = messaging::texts;

RURAR_REGISTER_FORM(frm_Message);

namespace {

constexpr double WidthTw = 9000;
constexpr double HeightTw = 6450;
// The grids leave 150 twips at each side of the form: 9000 - 300 = 8700.
constexpr double GridWidthTw = WidthTw - 300;

// Both queries filter by the user's ID; the sent query also filters by the Draft flag, which
// readFolder binds.
const QString kInbox = QStringLiteral("SELECT * FROM tbl_Message_Receive WHERE ID1 = ?");
const QString kSentFolder = QStringLiteral("SELECT * FROM tbl_Message_Sent WHERE Draft = ? AND ID1 = ?");

// The ID of the list's current row, if it has one.
std::optional<qint64> currentId(const data::DataControl* list)
{
    const data::Recordset* rs = list->recordset();
    // Without a current row there is no ID, and each command that uses this does nothing.
    if (!rs->hasCurrentRow())
        return std::nullopt;
    return rs->value(QStringLiteral("ID")).toLongLong();
}

} // namespace

frm_Message::frm_Message() : Form(QStringLiteral("frm_Message"))
{
    setWindowTitle(texts::CentreCaption);
    setShowInTaskbar(false);
    setSizeTw(WidthTw, HeightTw);
    frame = forms::buildFrame(this, texts::CentreCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, [this] {
        ResetIdle();
        unload();
    });

    Receive = forms::named(new data::DataControl(this), QStringLiteral("Receive"));
    Sent = forms::named(new data::DataControl(this), QStringLiteral("Sent"));
    // The connection is made at construction, but refreshSentList ignores the signal until the
    // form is loaded.
    connect(&messaging::folderChanges(), &messaging::FolderChanges::changed, this, &frm_Message::refreshSentList);

    buildTabs();
    buildGrids();
    buildButtons();
}

void frm_Message::buildTabs()
{
    Picture2 = forms::make<forms::TabStrip>(this, QStringLiteral("Picture2"), {45, 435, WidthTw - 90, 480});
    Picture2->addTab(QStringLiteral("PD"), QStringLiteral("LD"), texts::TabInbox, {WidthTw - 1800, 45, 1650, 390});
    Picture2->addTab(QStringLiteral("PE"), QStringLiteral("LE"), texts::TabSent, {WidthTw - 3510, 45, 1650, 390});
    Picture2->addTab(QStringLiteral("PP"), QStringLiteral("LP"), texts::TabDraft, {WidthTw - 5220, 45, 1650, 390});
    PD = Picture2->picture(0);
    LD = Picture2->label(0);
    PE = Picture2->picture(1);
    LE = Picture2->label(1);
    PP = Picture2->picture(2);
    LP = Picture2->label(2);
    connect(Picture2, &forms::TabStrip::chosen, this, [this](int i) {
        ResetIdle();
        // The tab index is used as the folder number here, and showFolder converts back the same
        // way; the tabs are added in the order inbox, sent, draft.
        showFolder(Folder(i));
    });
}

void frm_Message::buildGrids()
{
    DataGrid = forms::make<data::DataGrid>(this, QStringLiteral("DataGrid"), {150, 1035, GridWidthTw, 4530});
    DataGrid->addColumn(QStringLiteral("R_Date"), texts::ColReceiveDate, 1800);
    DataGrid->addColumn(QStringLiteral("R_Time"), texts::ColReceiveTime, 1500);
    // The third column takes the width the first two leave, less 270 twips: 8700 - 3300 - 270 =
    // 5130.
    DataGrid->addColumn(QStringLiteral("Frestande"), texts::ColSender, GridWidthTw - 3300 - 270);
    DataGrid->setDataSource(Receive);

    // Both grids share one place, and showFolder keeps exactly one of them visible.
    DataGrid1 = forms::make<data::DataGrid>(this, QStringLiteral("DataGrid1"), {150, 1035, GridWidthTw, 4530});
    DataGrid1->addColumn(QStringLiteral("S_Date"), texts::ColSendDate, 1800);
    DataGrid1->addColumn(QStringLiteral("S_Time"), texts::ColSendTime, 1500);
    DataGrid1->addColumn(QStringLiteral("Girande"), texts::ColRecipient, GridWidthTw - 3300 - 270);
    DataGrid1->setDataSource(Sent);
    DataGrid1->hide();

    connect(DataGrid, &data::DataGrid::RowColChange, this, [this] {
        ResetIdle();
        side_ = messaging::Side::Received;
    });
    // Whichever grid moved last sets side_, which view and print then follow.
    connect(DataGrid1, &data::DataGrid::RowColChange, this, [this] { side_ = messaging::Side::Sent; });
}

void frm_Message::buildButtons()
{
    struct ButtonDef {
        forms::XPButton** button;
        const char* name;
        const QString& caption;
        void (frm_Message::*click)();
    };
    const ButtonDef defs[5] = {{&cmd_New, "cmd_New", texts::NewMessage, &frm_Message::cmd_New_Click},
                               {&cmd_Sent, "cmd_Sent", texts::SendMessage, &frm_Message::cmd_Sent_Click},
                               {&cmd_Del, "cmd_Del", texts::DeleteMessage, &frm_Message::cmd_Del_Click},
                               {&cmd_View, "cmd_View", texts::ViewMessage, &frm_Message::cmd_View_Click},
                               {&cmd_Print, "cmd_Print", texts::PrintList, &frm_Message::cmd_Print_Click}};
    for (int i = 0; i < 5; ++i) {
        // Right to left: the first stands rightmost.
        auto* b = forms::make<forms::XPButton>(this, QString::fromLatin1(defs[i].name),
                                               {WidthTw - 150 - 1560 - i * 1650.0, 5730, 1560, 450}, defs[i].caption);
        b->setFont(forms::designFont(QStringLiteral("B Yekan"), 9.75));
        // Every row button starts disabled until applyRights and applyRowButtons enable it. The
        // first button sits at 9000 - 150 - 1560 = 7290, and each next one 1650 further left, so
        // the fifth is at 690.
        b->setEnabled(false);
        connect(b, &forms::XPButton::clicked, this, defs[i].click);
        *defs[i].button = b;
    }
}

// ---- Load and activation ----------------------------------------------------------

void frm_Message::onLoad()
{
    Receive->setConnectionString(modMain.Con_Phone);
    // Only the inbox is read at load. The sent list gets its connection here, but its query is set
    // only when a sent or draft folder is shown.
    Receive->setRecordSource(kInbox, {modMain.User_ID});
    Receive->refresh();
    Sent->setConnectionString(modMain.Con_Phone);
    common::paintTheme(this);
    folder_ = Folder::Inbox;
    side_ = messaging::Side::Received;
    Picture2->select(0);
    rights_ = common::readUserRights();
    common::followRights(this, [this](const common::UserRights& rights) {
        rights_ = rights;
        applyRights();
    });
}

void frm_Message::onActivate()
{
    applyRights();
}

void frm_Message::applyRights()
{
    cmd_New->setEnabled(rights_.has(Right::M_Sent));
    applyRowButtons();
}

void frm_Message::onUnload()
{
    Receive->recordset()->close();
    Sent->recordset()->close();
}

// ---- Folders -------------------------------------------------------------------------

data::DataControl* frm_Message::shownList() const
{
    // The inbox shows the Receive list; the sent and draft folders both show Sent.
    return folder_ == Folder::Inbox ? Receive : Sent;
}

void frm_Message::applyRowButtons()
{
    const data::Recordset* rs = shownList()->recordset();
    const bool rows = rs->isOpen() && rs->recordCount() > 0;
    // messaging::rowButtons sets the four buttons from the folder, whether rows exist, and the
    // send, delete and print rights.
    const messaging::RowButtons b = messaging::rowButtons(
        folder_, rows, {rights_.has(Right::M_Sent), rights_.has(Right::M_Del), rights_.has(Right::C_Print)});
    cmd_Sent->setEnabled(b.send);
    cmd_View->setEnabled(b.view);
    cmd_Del->setEnabled(b.del);
    cmd_Print->setEnabled(b.print);
}

void frm_Message::readFolder()
{
    if (folder_ == Folder::Inbox) {
        Receive->refresh();
        return;
    }
    // The Draft parameter is true only for the draft folder, so one query serves both sent and
    // draft.
    Sent->setRecordSource(kSentFolder, {folder_ == Folder::Draft, modMain.User_ID});
    Sent->refresh();
}

void frm_Message::showFolder(Folder folder)
{
    Picture2->select(int(folder));
    folder_ = folder;
    // Changing folder resets side_ to match, so view and print act on the list now shown.
    side_ = folder == Folder::Inbox ? messaging::Side::Received : messaging::Side::Sent;
    DataGrid->setVisible(folder == Folder::Inbox);
    DataGrid1->setVisible(folder != Folder::Inbox);
    // A failed read is reported through guard, and the buttons are still re-derived afterwards.
    common::guard(this, [this] { readFolder(); });
    applyRowButtons();
}

void frm_Message::refreshSentList(Folder changed)
{
    // Nothing happens before load, after unload, for inbox changes, or for a folder other than the
    // one shown.
    if (!isLoaded() || isUnloaded() || changed == Folder::Inbox || changed != folder_)
        return;
    common::guard(this, [this] { readFolder(); });
    applyRowButtons();
}

// ---- Commands ------------------------------------------------------------------------

void frm_Message::cmd_New_Click()
{
    ResetIdle();
    common::guard(this, [] { forms::show<frm_New_Msg>(); });
}

void frm_Message::cmd_Sent_Click()
{
    ResetIdle();
    // This command works from the Sent list's current row, whichever folder is shown.
    const auto id = currentId(Sent);
    if (!id)
        return;
    common::guard(this, [&] { frm_DRF_Sent::openFor(QString::number(*id)); });
}

void frm_Message::cmd_View_Click()
{
    ResetIdle();
    const auto id = currentId(side_ == messaging::Side::Received ? Receive : Sent);
    if (!id)
        return;
    common::guard(this, [&] { frm_View_Msg::openFor(QString::number(*id), side_); });
}

void frm_Message::cmd_Del_Click()
{
    ResetIdle();
    if (dialogs::question(this, texts::DeleteQuestion) != dialogs::Answer::Yes)
        return; // No, or the lock closed the window meanwhile
    // The side comes from the folder shown, not from side_, so the delete acts on the visible
    // list. A failed delete returns before the re-read, while a list with no current row goes
    // straight to it.
    if (const auto id = currentId(shownList())) {
        const auto side = folder_ == Folder::Inbox ? messaging::Side::Received : messaging::Side::Sent;
        if (!common::guard(
                this,
                [&] { messaging::deleteMessage(messaging::messageDatabase(), side, *id, modMain.User_ID.toLongLong()); },
                texts::DeleteFailed))
            return;
    }
    // Read again: the deleted row goes, and what arrived meanwhile comes.
    common::guard(this, [this] { readFolder(); });
    applyRowButtons();
}

void frm_Message::cmd_Print_Click()
{
    ResetIdle();
    // Print follows side_, the grid that last moved, and hands that whole list to the report form.
    const bool received = side_ == messaging::Side::Received;
    common::guard(this, [&] {
        if (received)
            frm_I_Report::openForList(*Receive);
        else
            frm_S_Report::openForList(*Sent);
    });
}
