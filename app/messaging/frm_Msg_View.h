#pragma once
// The pop-up of a newly received message: a new window for each message (the
// main window's poll opens one with popUp(), which hands it the message as
// found). It shows the sender and
// the text, marks the message as announced, plays the message sound and
// offers a reply to users with M_Sent. A message that no longer exists closes
// its pop-up at once, without a word. The lock closes every open pop-up.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QPlainTextEdit;

#include <memory>

namespace plat::data {
class Database;
class DataControl;
} // namespace plat::data
namespace plat::forms {
class Image;
class Label;
class XPButton;
} // namespace plat::forms

class frm_Msg_View : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Msg_View();

    // Shows a new pop-up for the received message with that ID, as the poll's
    // look found it (`found` holds its row among the copied rows, row_copy.h):
    // the pop-up shows it without reading the file, and marks it read by a
    // look of its own. True when the pop-up shows; false when the message
    // could not be read or is gone (nothing shows).
    static bool popUp(qint64 messageId, std::shared_ptr<plat::data::Database> found);

    plat::forms::Frame frame;
    plat::forms::Image* Background = nullptr;
    plat::forms::Label* Label1 = nullptr;      // ": فرستنده"
    plat::forms::Label* LFerestande = nullptr; // the sender, as stored
    QPlainTextEdit* T1 = nullptr;              // the text
    plat::forms::XPButton* cmd_New = nullptr;  // reply

    plat::data::DataControl* Message = nullptr; // the received row

    // The received row this pop-up shows: its opener sets it before the show,
    // the load reads it.
    qint64 messageId() const { return id_; }
    void setMessageId(qint64 id) { id_ = id; }

    void cmd_New_Click();
    void cmd_Exit_Click();

protected:
    void onLoad() override;
    void onUnload() override;

private:
    qint64 id_ = 0;
    std::shared_ptr<plat::data::Database> found_;
};
