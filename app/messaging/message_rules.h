#pragma once
// The message windows' rules as plain functions: which buttons of the message
// centre and of the two writing windows are enabled.
//
//   const auto b = messaging::rowButtons(messaging::Folder::Draft, rows > 0, {canSend, canDelete, canPrint});
//   cmd_Sent->setEnabled(b.send);
//
//   cmd_Sent->setEnabled(messaging::canWrite(messaging::Writer::Composer, picked, pickedIsMe, T1->toPlainText()));
#include <QString>

namespace messaging {

// The three folders of the message centre.
enum class Folder { Inbox, Sent, Draft };

// The folder's name: "Inbox", "Sent" or "Draft".
QString folderName(Folder folder);

// The logged-in user's rights that the centre's row buttons follow.
struct MessageRights {
    bool send = false;  // M_Sent
    bool del = false;   // M_Del
    bool print = false; // C_Print
};

// The four buttons that act on the shown list.
struct RowButtons {
    bool send = false;  // cmd_Sent: send the current draft
    bool view = false;  // cmd_View
    bool del = false;   // cmd_Del
    bool print = false; // cmd_Print
};

// With no row every button is off; otherwise view is on, delete and print
// follow their rights, and sending a draft is offered in the Draft folder only.
RowButtons rowButtons(Folder folder, bool hasRows, const MessageRights& rights);

enum class Writer {
    Composer,    // a new message: nobody writes to himself
    DraftWindow, // a stored draft: may go to its own author
};

// Send and save-as-draft are on when a recipient is picked and the text is not
// empty (blanks count as text); the composer also refuses the user himself.
bool canWrite(Writer writer, bool recipientPicked, bool recipientIsMe, const QString& text);

} // namespace messaging
