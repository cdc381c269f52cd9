#pragma once
// Tells the main window's reminder list that the reminders changed: the editors
// tell it after a save or a delete, the pop-up of a one-time reminder when it
// shows and when it closes. The main window reads its list again; none of them
// knows the main window.
//
//   connect(&reminders::reminderChanges(), &reminders::ReminderChanges::changed, this, ...);
//   emit reminders::reminderChanges().changed(id);   // or QString(): no row to move to
#include <QObject>
#include <QString>

namespace reminders {

class ReminderChanges : public QObject {
    Q_OBJECT

signals:
    // `current`: the reminder the list moves to after reading; empty: none.
    void changed(const QString& current);
};

// The one notifier of the program.
ReminderChanges& reminderChanges();

} // namespace reminders
