#pragma once
// What the composer (frm_New_Msg) and the draft window (frm_DRF_Sent) share:
// the layout (recipient picker, text box, send, draft and cancel buttons),
// the enabling rule, and the send and draft commands, which keep the window
// and its text when the write fails and close it when it succeeded.
//
// The recipient is chosen from the list only; its ID and name come from the
// picked row, so two users who share a name stay apart.
#include "app/messaging/message_rules.h"
#include "app/messaging/message_store.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <optional>

class QPlainTextEdit;

namespace plat::data {
class DataCombo;
class DataControl;
} // namespace plat::data
namespace plat::forms {
class Label;
class XPButton;
} // namespace plat::forms

class MessageWriter : public plat::forms::Form {
    Q_OBJECT

public:
    plat::forms::Frame frame;
    plat::forms::Label* Label1 = nullptr; // ": نام گيرنده"
    plat::data::DataCombo* DCombo = nullptr;
    plat::forms::Label* Label2 = nullptr; // ": متن پيام"
    QPlainTextEdit* T1 = nullptr;
    plat::forms::XPButton* cmd_Sent = nullptr;
    plat::forms::XPButton* cmd_Draft = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;

    plat::data::DataControl* Users = nullptr; // every user: the picker's list

    // The user the picker shows, from the row it was picked from.
    std::optional<messaging::User> recipient() const;

    void cmd_Sent_Click();
    void cmd_Draft_Click();
    void cmd_Cancel_Click();

protected:
    MessageWriter(const QString& name, messaging::Writer kind);

    void onUnload() override;

    // Reads every user into the picker, which then shows nobody.
    void readUsers();
    // Sets the send and draft buttons by the rule.
    void applyRule();

    enum class Action { Send, Draft };
    // Writes the message; throws what the store throws.
    virtual void write(Action action, const messaging::User& to, const QString& text) = 0;

private:
    void run(Action action);

    messaging::Writer kind_;
};
