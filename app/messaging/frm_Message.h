#pragma once
// The message centre: the logged-in user's messages in three folders, Inbox
// (tbl_Message_Receive), Sent and Draft (tbl_Message_Sent), chosen on the grey
// selector strip. From here the user writes a new message, sends a draft,
// views, deletes and prints the current list.
//
// It reads its Sent list again when a writing window changed the folder shown
// (messaging::folderChanges()), and hands its current list (Receive or Sent) to
// the message report windows.
#include "app/common/rights.h"
#include "app/messaging/message_rules.h"
#include "app/messaging/message_store.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

namespace plat::data {
class DataControl;
class DataGrid;
} // namespace plat::data
namespace plat::forms {
class Label;
class PictureBox;
class TabStrip;
class XPButton;
} // namespace plat::forms

class frm_Message : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Message();

    plat::forms::Frame frame;

    // The selector strip: Inbox, Sent and Draft from right to left.
    plat::forms::TabStrip* Picture2 = nullptr;
    plat::forms::PictureBox* PD = nullptr;
    plat::forms::Label* LD = nullptr;
    plat::forms::PictureBox* PE = nullptr;
    plat::forms::Label* LE = nullptr;
    plat::forms::PictureBox* PP = nullptr;
    plat::forms::Label* LP = nullptr;

    plat::data::DataGrid* DataGrid = nullptr;  // Receive: the Inbox
    plat::data::DataGrid* DataGrid1 = nullptr; // Sent: the Sent and Draft folders

    plat::forms::XPButton* cmd_New = nullptr;
    plat::forms::XPButton* cmd_Sent = nullptr;
    plat::forms::XPButton* cmd_Del = nullptr;
    plat::forms::XPButton* cmd_View = nullptr;
    plat::forms::XPButton* cmd_Print = nullptr;

    plat::data::DataControl* Receive = nullptr; // the user's received messages
    plat::data::DataControl* Sent = nullptr;    // the user's sent messages or drafts

    messaging::Folder folder() const { return folder_; }

    void showFolder(messaging::Folder folder); // a click on a tab
    void cmd_New_Click();
    void cmd_Sent_Click();
    void cmd_View_Click();
    void cmd_Del_Click();
    void cmd_Print_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    // Reads the Sent list again when `changed` is the folder shown.
    void refreshSentList(messaging::Folder changed);
    void buildTabs();
    void buildGrids();
    void buildButtons();
    void readFolder();
    void applyRowButtons();
    void applyRights(); // the commands that the rights enable
    plat::data::DataControl* shownList() const;

    messaging::Folder folder_ = messaging::Folder::Inbox;
    // The list the view and print commands take: the one whose row moved last,
    // else the folder's.
    messaging::Side side_ = messaging::Side::Received;
    common::UserRights rights_; // read at the load, and again when told that they changed
};
