#pragma once
// The search index of the contacts file: what makes the contact searches fast
// on large files.
//
//   tbl_Contacts_Find    Full_Name and Company, for the contains-searches (the
//                        quick search, the letter and group modes of the list)
//   tbl_Contacts_Starts  Full_Search, FName, LName and the ten phone columns,
//                        for the starts-with modes
//   idx_Contacts_...     B-tree indexes: the keys alone, and the four sort fields
//
// Triggers write the index in the same transaction as the row, whoever writes it.
// A file without the index (an older file, a restored backup, a server file of
// another PC) gets it from ensureSearchIndex(), once, when the program opens it
// (at the start, and after a restore); until then, and for texts the index
// cannot answer, the searches scan the table (contact_search.h).
#include "platform/data/schema_objects.h"

#include <QString>

#include <functional>
#include <vector>

namespace plat::data {
class Database;
}
namespace plat::forms {
class XPProgressBar;
}

namespace contacts {

inline constexpr auto FindTable = "tbl_Contacts_Find";
inline constexpr auto StartsTable = "tbl_Contacts_Starts";

// True when the file holds the index in its present form: its version, and its
// tables and triggers exactly as the program writes them.
bool searchIndexReady(plat::data::Database& db);
bool searchIndexReady(const QString& connectionText);

// The index's full-text tables and triggers as the program writes them.
std::vector<plat::data::SchemaObject> searchIndexObjects();
// True for a table of the index: its full-text tables, the tables the engine
// keeps for them and its version table.
bool isSearchIndexTable(const QString& table);

// Drops every trigger on the contacts file's tables (the index's included)
// that is not one of the index's own, and says so in the log; returns how many.
// What a shared file or a backup holds is not the program's code.
int dropForeignTriggers(plat::data::Database& db);

// Builds the index (in one transaction) unless the file has it; another
// connection that built it meanwhile is seen once the write lock is held. `progress`
// hears the share done, 0 to 100, between steps. Returns true when it built.
bool ensureSearchIndex(plat::data::Database& db, const std::function<void(int percent)>& progress = {});

// The same for the file a connection text names, as the program does it when it
// opens a file: triggers that are not the program's go (dropForeignTriggers),
// `bar` shows the share done while the index is built (and only then), the
// windows stay painted, and a failure is only logged, since the searches scan
// the table until the file has its index.
void buildSearchIndexShowing(const QString& connectionText, plat::forms::XPProgressBar* bar);

} // namespace contacts
