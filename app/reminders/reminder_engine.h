#pragma once
// The reminder engine: what each tick of the main window's TReminder does.
//
// It keeps no schedule: every tick reads the stored rows again and fires at
// most one due reminder (records the firing in both tables and opens a new
// frm_Reminder_On). A tick asks the definition table for the rows whose time
// is the tick's minute (one query); only when there are such rows does it
// read their state rows that are "ON". Before a firing it reads the pair once
// more, so that a reminder never fires twice on one day.
//
// While a window of the program is open modally, or when a firing fails, the
// pop-up is shown modally and the tick waits for it, then goes on with the
// next due row of the same tick time (the modal road).
//
// The engine lives as a child of the main window and is installed into
// frm_Main::reminderEngine() when the program starts; it never shows a
// message of its own and never stops the timer.
#include <QObject>
#include <QString>

class frm_Main;

namespace plat::data {
class DataControl;
}

namespace reminders {

class ReminderEngine : public QObject {
    Q_OBJECT

public:
    explicit ReminderEngine(frm_Main& main);

    // The engine of this main window, made at its first tick.
    static ReminderEngine& of(frm_Main& main);

    plat::data::DataControl* Reminder1 = nullptr;     // definitions of the tick's minute (Con_Local_Phone)
    plat::data::DataControl* Reminder_User = nullptr; // their state rows that are "ON" (Con_Setting)

    // One tick.
    void tick();

private:
    enum class Fired { No, Modeless, Modal };
    Fired fire(qint64 id, const QString& tickTime);
};

} // namespace reminders
