#pragma once
// The window of a new reminder ("new reminder"): modeless, one instance,
// opened by the main window's reminder button. From its load until Save or
// Cancel it holds a pending new row in each reminder table.
#include "app/reminders/reminder_editor.h"

class frm_Add_Reminder : public reminders::ReminderEditor {
    Q_OBJECT

public:
    frm_Add_Reminder();

protected:
    void onLoad() override;
};
