#pragma once
// The log of sent faxes: every row of tbl_Fax by date, shown one at a time in
// the viewer, deleted after a question, or its text handed back to the fax
// editor that opened the log, for sending again (resendChosen; the text alone:
// formatting and pictures are not logged). The list is read when the window
// opens and changes by its own deletes; a row another PC removed meanwhile makes
// the list read again.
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

    // Shows the log modeless; the log itself when it is one (not a stand-in).
    static frm_Fax_List* open();

    plat::forms::Frame frame;
    plat::data::DataGrid* DataGrid = nullptr;
    plat::forms::XPButton* cmd_View = nullptr;
    plat::forms::XPButton* cmd_Del = nullptr;
    plat::forms::XPButton* cmd_Send = nullptr;
    plat::forms::XPButton* cmd_Close = nullptr;

    plat::data::DataControl* Fax = nullptr;

signals:
    // The resend button: the current row's text. The editor
    // that opened the log takes it and closes the log.
    void resendChosen(const QString& text);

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
