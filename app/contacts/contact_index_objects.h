#pragma once
// The search index of the contacts file as the program writes it (what it is
// for and how it is kept: contact_index.h): its tables, its triggers and its
// B-tree indexes, its version, and its earlier form, which older files and
// their backups hold. The program's schema judges a file by these
// (database_schema.h) and the build writes them (contact_index.cpp); this
// knows neither.
//
// A searched column is a name in searchedColumns() (contact_search.h) and
// IndexVersion raised by one: a file whose index has another version, or
// objects of another form, gets the index again when the program opens it.
#include "platform/data/search/index_build.h"
#include "platform/data/storage/authorizer.h"
#include "platform/data/storage/schema_objects.h"

#include <QString>

#include <utility>
#include <vector>

namespace plat::data {
class Database;
}

namespace contacts {

inline constexpr auto FindTable = "tbl_Contacts_Find";
inline constexpr auto StartsTable = "tbl_Contacts_Starts";
inline constexpr auto ValuesTable = "tbl_Search_Values";
inline constexpr auto QueueTable = "tbl_Search_Queue";

// Raised when the index changes its form: a file with another version is built again.
// 2: the built pieces lie on a level of their own, merged after writes when idle.
// 3: phone numbers also without their separators.
// 4: the saves queue the rows they change; the idle program takes them in.
// 5: the queue holds the queued rows' searched values, which the searches compare.
inline constexpr int IndexVersion = 5;

// The index's tables and triggers as the program writes them.
std::vector<plat::data::SchemaObject> searchIndexObjects();
// The index's earlier forms, as those versions wrote them: up to version 3,
// and version 4's queue and triggers (its other objects are as this one's).
std::vector<plat::data::SchemaObject> earlierSearchIndexObjects();
// True for a table of the index: its full-text tables, the tables the engine
// keeps for them, its copy of the values, its queue and its version table.
bool isSearchIndexTable(const QString& table);

// The index's triggers, the only code of the program kept in its files, and
// the tables they touch: what a connection that judges the file lets them do
// (authorizer.h).
std::vector<plat::data::OwnTrigger> searchIndexTriggers();

// The scripts of the build: the index's tables, its triggers, the table of
// its version (IndexVersion), and the drop of its tables and triggers, of
// both forms (its version table and B-tree indexes stay).
QString indexTablesScript();
QString indexTriggersScript();
QString indexVersionTableScript();
QString indexDropScript();
// The searched columns, quoted, in the order of the index's copy of the values.
QString indexValuesColumns();
// The B-tree indexes (name, column), in the order the build makes them.
std::vector<std::pair<QString, QString>> btreeIndexes();
// The full-text tables, as the build and the merging fill them.
std::vector<plat::data::FullTextTable> fullTextTables();

// Writes the index's objects, without rows, into a new database (to see what
// they are as the engine keeps them).
void makeEmptySearchIndex(plat::data::Database& db);
// The same for the index's earlier form: removeForeignObjects()
// (contact_index.h) takes it out whole.
void makeEarlierSearchIndex(plat::data::Database& db);

} // namespace contacts
