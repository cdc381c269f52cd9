/*
 * Holds the program's single ContactChanges notifier, created on first use.
 */
#include "app/contacts/contact_changes.h"

namespace contacts {

ContactChanges& contactChanges()
{
    static ContactChanges changes;
    return changes;
}

} // namespace contacts
