#pragma once
// The log of sent faxes: every row of tbl_Fax by date, shown one at a time in
// the viewer, deleted after a question, or its text put back into the fax
// editor for sending again (the text alone: formatting and pictures are not
// logged). The list is read when the window opens and changes by its own
// deletes; a row another PC removed meanwhile makes the list read again.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

namespace plat::data {
class DataControl;
class DataGrid;
} // namespace plat::data
namespace plat::forms {
class XPButton;
}

class frm_Fax_List : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Fax_List();

    plat::forms::Frame frame;
    plat::data::DataGrid* DataGrid = nullptr;
    plat::forms::XPButton* cmd_View = nullptr;
    plat::forms::XPButton* cmd_Del = nullptr;
    plat::forms::XPButton* cmd_Send = nullptr;
    plat::forms::XPButton* cmd_Close = nullptr;

    plat::data::DataControl* Fax = nullptr;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void applyRowRule();
    bool currentRowStillThere();
    void reread();
    void cmd_View_Click();
    void cmd_Del_Click();
    void cmd_Send_Click();
};
