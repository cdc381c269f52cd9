#pragma once
// The draft window: one draft of the logged-in user (Draft_Msg_ID, set by
// openFor, which the message centre calls), with its text in the box and no recipient picked. Send
// turns the draft into the sent message in place and delivers it; Draft saves
// it again with the new recipient, text and time. Coming back to the window
// keeps what was typed; only another draft reloads it.
#include "app/messaging/message_writer.h"

class frm_DRF_Sent : public MessageWriter {
    Q_OBJECT

public:
    frm_DRF_Sent();

    // Shows the draft with that ID (Draft_Msg_ID), modeless.
    static void openFor(const QString& draftId);

    plat::data::DataControl* Sent = nullptr; // the draft row

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    void write(Action action, const messaging::User& to, const QString& text) override;

private:
    QString draftId_;
    bool holdsDraft_ = false;
};
