#pragma once
// The viewer: one message of the message centre's current list (View_Msg_ID,
// set by openFor), received (Msg_Side "Frestande") or sent and draft (Msg_Side
// "Girande"), with the other party's name and the text, read-only. Each
// activation shows the message named then; viewing marks nothing read.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QLineEdit;
class QPlainTextEdit;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
class XPButton;
} // namespace plat::forms

class frm_View_Msg : public plat::forms::Form {
    Q_OBJECT

public:
    frm_View_Msg();

    // Shows the message with that ID (View_Msg_ID) of the side Msg_Side names, modeless.
    static void openFor(const QString& messageId);

    plat::forms::Frame frame;
    plat::forms::Label* L1 = nullptr; // ": فرستنده" or ": گيرنده"
    QLineEdit* T1 = nullptr;          // the other party
    plat::forms::Label* Label2 = nullptr;
    QPlainTextEdit* T2 = nullptr; // the text
    plat::forms::XPButton* cmd_Close = nullptr;

    plat::data::DataControl* Receive = nullptr;
    plat::data::DataControl* Sent = nullptr;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void showMessage();
};
