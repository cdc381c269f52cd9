#pragma once
// A connection that writes a file as another tool would (another PC's SQL
// shell, say): without the engine's defensive mode, so its schema table and
// the full-text tables' own tables can be written by hand, and without the
// program's rules of what SQL may run.
//
//     auto db = plat::data::Database::openSeparate(connectionText(file, key));
//     testsupport::likeAnotherTool(*db);
//     db->executeScript("PRAGMA writable_schema = 1; UPDATE sqlite_master ...");
#include "platform/data/storage/database.h"

#include <sqlite3.h>

namespace testsupport {

inline void likeAnotherTool(plat::data::Database& db)
{
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
}

} // namespace testsupport
