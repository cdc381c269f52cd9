#pragma once
// The reminder engine: what each tick of the main window's TReminder does.
//
// It keeps no schedule: every tick reads the stored rows again and looks at
// the minutes from where the last pass stopped up to the tick's minute. A
// reminder fires once for the last of its occurrences in those minutes that
// has not fired (reminders::dueIn); so a reminder whose moment passed while
// the program was closed, the PC slept or a tick waited on a window pops up
// at the next tick, once, saying when it was due. Where the engine stopped
// looking is kept in the file Database/Data/reminders.seen, so that the
// first tick after a start looks back to it; without the file it starts at
// the clock.
//
// A tick asks the definition table for the rows whose time lies in its
// minutes (one query; a long stretch reads every row); only when there are
// such rows does it read their state rows that are "ON". Before a firing it
// reads the pair once more, so that a reminder never fires twice for one day.
// A reminder due in the tick's own minute fires alone, the next one at the
// next tick; late ones fire together, in the order of their moments.
//
// While a window of the program is open modally, or when a firing fails, the
// pop-up is shown modally and the tick waits for it, then goes on with the
// next due row (the modal road). No tick starts while one waits, so when a
// tick has waited it then looks at the minutes that came meanwhile.
//
// A firing whose writes the database refuses pops its reminder up once: the
// engine remembers it while its moment is in sight, and one error box says
// that the firing could not be saved.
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
    // Fires the due reminders of the window's minutes; false when it stopped
    // after an on-time pop-up, leaving the rest to the next tick.
    bool look(const QDateTime& from, const QDateTime& until);
    Fired fire(qint64 id, const QDateTime& due, const QDateTime& from, const QDateTime& until);
    // Where the last pass stopped: kept in memory and in the file.
    void lookedUpTo(const QDateTime& minute);

    QDateTime lookedFrom_;               // the first minute the next pass looks at
    bool waited_ = false;                // the running tick waited for a window
    QHash<qint64, QDateTime> unsaved_;   // reminder -> due moment of a firing not saved
};

} // namespace reminders
