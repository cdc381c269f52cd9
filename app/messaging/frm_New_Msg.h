#pragma once
// The composer: a new message to one user, sent at once (the sender's row and
// the recipient's row) or kept as a draft (the sender's row only). Opened by
// the message centre's new-message button and by the reply of a new-message
// pop-up, for users with M_Sent; shown again while open, it comes to the
// front with what it holds.
#include "app/messaging/message_writer.h"

class frm_New_Msg : public MessageWriter {
    Q_OBJECT

public:
    frm_New_Msg();

protected:
    void onLoad() override;
    void write(Action action, const messaging::User& to, const QString& text) override;
};
