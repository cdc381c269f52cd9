#pragma once
// The viewer: one message of the message centre's current list (named by
// openFor), received or sent and draft (the side its opener names), with
// the other party's name and the text, read-only. Each activation shows the
// message named then; viewing marks nothing read.
#include "app/messaging/message_store.h"
#include "app/messaging/record_viewer.h"

class QLineEdit;
class QPlainTextEdit;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
class XPButton;
} // namespace plat::forms

class frm_View_Msg : public messaging::RecordViewer {
    Q_OBJECT

public:
    frm_View_Msg();

    // Shows the message with that ID of that side, modeless.
    static void openFor(const QString& messageId, messaging::Side side);

    // The side of the message, set by the opener; read at each activation.
    messaging::Side side = messaging::Side::Received;

    plat::forms::Label* L1 = nullptr; // ": فرستنده" or ": گيرنده"
    QLineEdit* T1 = nullptr;          // the other party
    plat::forms::Label* Label2 = nullptr;
    QPlainTextEdit* T2 = nullptr; // the text
    plat::forms::XPButton* cmd_Close = nullptr;

    plat::data::DataControl* Receive = nullptr;
    plat::data::DataControl* Sent = nullptr;

protected:
    void showRecord() override;
};
