/*
 * Maps a folder, a user's rights and a writer's state to the enabling results. The windows only
 * copy these onto their buttons.
 */
#include "app/messaging/message_rules.h"

namespace messaging {

QString folderName(Folder folder)
{
    switch (folder) {
    case Folder::Inbox: return QStringLiteral("Inbox");
    case Folder::Sent: return QStringLiteral("Sent");
    case Folder::Draft: return QStringLiteral("Draft");
    }
    return {};
}

RowButtons rowButtons(Folder folder, bool hasRows, const MessageRights& rights)
{
    if (!hasRows)
        return {};
    // The field order follows RowButtons: send, view, delete, print. Example: Inbox with rows and
    // all rights gives {false, true, true, true}.
    return {folder == Folder::Draft && rights.send, true, rights.del, rights.print};
}

bool canWrite(Writer writer, bool recipientPicked, bool recipientIsMe, const QString& text)
{
    if (!recipientPicked || text.isEmpty())
        return false;
    return writer == Writer::DraftWindow || !recipientIsMe;
}

} // namespace messaging
