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
// next due row of the same tick time (the modal road). No tick starts while
// one waits, so when a tick has waited it then fires, once each and in ID
// order, the reminders of today whose minute came while it waited.
//
// A firing whose writes the database refuses pops its reminder up once: the
// engine remembers it for the rest of its minute, and one error box says that
// the firing could not be saved.
//
// The engine lives as a child of the main window, which runs it at each tick
// of its TReminder; it never stops the timer.
#include <QDateTime>
#include <QHash>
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
    // The due reminders of the tick's minute, until one pops up modeless.
    void fireDueAt(const QString& tickTime);
    Fired fire(qint64 id, const QString& tickTime);
    // Fires the due reminders of today whose time lies between the two
    // moments (minutes included), in ID order.
    void catchUp(const QDateTime& from, const QDateTime& until);

    bool waited_ = false;                // the running tick waited for a window
    QHash<qint64, QString> unsaved_;     // reminder -> "date time" of a firing not saved
};

} // namespace reminders
