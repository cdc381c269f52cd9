/*
 * Holds the single FolderChanges object, created on first use.
 */
#include "app/messaging/message_changes.h"

namespace messaging {

FolderChanges& folderChanges()
{
    static FolderChanges changes;
    return changes;
}

} // namespace messaging
