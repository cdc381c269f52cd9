#pragma once
// The draft window: one draft of the logged-in user (named by openFor, which
// the message centre calls), with its text in the box and no recipient picked. Send
// turns the draft into the sent message in place and delivers it; Draft saves
// it again with the new recipient, text and time. Coming back to the window
// keeps what was typed; only another draft reloads it.
#include "app/messaging/message_writer.h"

class frm_DRF_Sent : public MessageWriter {
    Q_OBJECT

public:
    frm_DRF_Sent();

    // Shows the draft with that ID, modeless.
    static void openFor(const QString& draftId);

    // The draft to show (its ID as text), set by the opener; read at each activation.
    QString draftId;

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
