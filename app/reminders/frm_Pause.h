#pragma once
// The snooze dialog of a fired reminder: created anew and shown modally by a
// pop-up (openFor, which names the reminder). Save moves the reminder's stored
// time by the delay in T1, counted from its scheduled time, or from the
// moment of the save when that time has passed (reminders::snoozeAt), and
// makes it due again in both tables; Cancel (or Escape) writes nothing. The dialog tells
// through saved() that the snooze was written.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QFrame;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class DigitEdit;
class TitledFrame;
class XPButton;
} // namespace plat::forms

class frm_Pause : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Pause();

    // Shows a new dialog modally for the reminder with that ID; true when the
    // snooze was written. Throws DbError when the reminder cannot be read (no
    // dialog opens).
    static bool openFor(const QString& reminderId);

    // The reminder to snooze (its ID as text), set by the opener before the load.
    QString reminderId;

    plat::forms::Frame frame;
    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::Label* Label29 = nullptr;
    plat::forms::Label* Label1 = nullptr;
    plat::forms::DigitEdit* T1 = nullptr;
    plat::forms::Label* Label2 = nullptr;
    plat::forms::XPButton* cmd_Save = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;
    plat::data::DataControl* Reminder = nullptr;
    plat::data::DataControl* Reminder_User = nullptr;

    void cmd_Save_Click();
    void cmd_Cancel_Click();

signals:
    // The snooze was written to both rows; the dialog closes next.
    void saved();

protected:
    void onLoad() override;
    void onUnload() override;
    void keyPressEvent(QKeyEvent* e) override;
};
