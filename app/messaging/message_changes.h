#pragma once
// Tells the windows that show the logged-in user's message folders that one of
// them changed: the writing windows tell it after a send or a draft kept, and the
// message centre reads the folder again when it is the one it shows. Neither
// knows the other.
//
//   connect(&messaging::folderChanges(), &messaging::FolderChanges::changed, this, ...);
//   emit messaging::folderChanges().changed(messaging::Folder::Sent);
#include "app/messaging/message_rules.h"

#include <QObject>

namespace messaging {

class FolderChanges : public QObject {
    Q_OBJECT

signals:
    void changed(messaging::Folder folder);
};

// The one notifier of the program.
FolderChanges& folderChanges();

} // namespace messaging
