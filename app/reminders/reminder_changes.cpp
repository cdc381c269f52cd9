/*
 * Gives the one notifier, a function-local static built on first use.
 */
#include "app/reminders/reminder_changes.h"

namespace reminders {

ReminderChanges& reminderChanges()
{
    static ReminderChanges changes;
    return changes;
}

} // namespace reminders
