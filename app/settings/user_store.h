#pragma once
// Deleting a user, as one transaction on the contacts file in use.
//
//   switch (settings::deleteUser(modMain.Con_Phone, id, modMain.User_ID)) {
//   case settings::DeleteUserResult::Deleted: ...
//   }
#include <QString>
#include <QtGlobal>

namespace settings {

enum class DeleteUserResult {
    Deleted,     // his messages (both message tables, by ID1) and his row are gone
    LastUser,    // he is the only user: nothing deleted
    CurrentUser, // he is the logged-in user: nothing deleted
    Gone,        // his row was already deleted (by another PC): nothing to do
};

// Deletes the user `id` with his received and sent messages. The users are
// counted inside the same write transaction, so two PCs deleting at once can
// never remove the last user; the last-user check comes before the
// logged-in-user check. Throws DbError when the file cannot be written;
// nothing is deleted then.
DeleteUserResult deleteUser(const QString& conPhone, qint64 id, const QString& loggedInUserId);

} // namespace settings
