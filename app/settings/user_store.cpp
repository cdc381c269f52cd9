/*
 * Deletes a user in one write transaction: it checks that his row still exists, that he is not the
 * last user and that he is not the logged-in one, then removes his messages and his row and
 * commits.
 */
#include "app/settings/user_store.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/transaction.h"

namespace settings {

DeleteUserResult deleteUser(const QString& conPhone, qint64 id, const QString& loggedInUserId)
{
    // Only the Deleted path commits; every early return leaves without a commit.
    plat::data::Transaction tx({conPhone});
    const auto db = plat::data::Database::open(conPhone);
    if (db->scalar(QStringLiteral("SELECT count(*) FROM tbl_User WHERE ID = ?"), {id}).toLongLong() == 0)
        return DeleteUserResult::Gone;
    if (db->scalar(QStringLiteral("SELECT count(*) FROM tbl_User")).toLongLong() <= 1)
        return DeleteUserResult::LastUser;
    // The IDs are compared as text: id 42 matches "42" only.
    if (QString::number(id) == loggedInUserId)
        return DeleteUserResult::CurrentUser;
    db->execute(QStringLiteral("DELETE FROM tbl_Message_Receive WHERE ID1 = ?"), {id});
    db->execute(QStringLiteral("DELETE FROM tbl_Message_Sent WHERE ID1 = ?"), {id});
    db->execute(QStringLiteral("DELETE FROM tbl_User WHERE ID = ?"), {id});
    tx.commit();
    return DeleteUserResult::Deleted;
}

} // namespace settings
