#pragma once
// The main window: a narrow borderless bar along the right edge of the screen,
// loaded once by the start-up and kept until the program ends.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <functional>

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Timer;
}

class frm_Main : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Main();

    plat::forms::Frame frame;

    // Data controls.
    plat::data::DataControl* Setting = nullptr;  // the settings row (Con_Setting)
    plat::data::DataControl* Users = nullptr;    // tbl_User (Con_Phone)
    plat::data::DataControl* Reminder = nullptr; // every reminder of this PC, by R_Date (Con_Local_Phone)

    // The reminder engine's timer: 10 s, from the load until the program ends.
    plat::forms::Timer* TReminder = nullptr;

    // What a tick of TReminder does; set by the reminders.
    static std::function<void(frm_Main&)>& reminderEngine();

    // Reads the reminder list again and sorts it by R_Date.
    void refreshReminders();

protected:
    void onLoad() override;
};
