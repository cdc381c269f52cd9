#pragma once
// The search index of the contacts file: what makes the contact searches fast
// on large files.
//
//   tbl_Contacts_Find    Full_Name and Company, for the contains-searches (the
//                        quick search, the letter and group modes of the list)
//   tbl_Contacts_Starts  Full_Search, FName, LName and the ten phone columns,
//                        for the starts-with modes
//   idx_Contacts_...     B-tree indexes: the keys alone, and the four sort fields
//   tbl_Search_Values    the values the two tables hold (their content)
//   tbl_Search_Queue     the keys of the rows changed since the index took them
//                        in, with their searched values (a removed row: none,
//                        and Removed = 1)
//
// Triggers queue the key and values of every row that is added, removed or
// changed in a searched column, in the same transaction as the row, whoever
// writes it; the program takes the queued rows into the index, and merges its
// pieces, while it is idle (index_merging.h), so a save never writes the index
// nor waits for a merge. The searches compare the queued rows as the scan does
// (by the queue's values first, which lie together, then by the rows they let
// through), so they find what the scan finds all the while (contact_search.h). A file without the index
// (an older file, a restored backup, a server file of another PC) gets it from
// ensureSearchIndex(), once, when the program opens it (at the start, and after a
// restore); until then, and for texts the index cannot answer, the searches scan
// the table (contact_search.h).
#include "app/contacts/contact_index_objects.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/search/index_merging.h"
#include "platform/data/storage/schema_objects.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace plat::data {
class Database;
}
namespace plat::forms {
class Label;
class XPProgressBar;
} // namespace plat::forms

namespace contacts {

// True when the file holds the index in its present form: its version, and its
// tables and triggers as the program writes them (their SQL as the engine
// reads it, plat::data::sqlAsRead()).
bool searchIndexReady(plat::data::Database& db);
bool searchIndexReady(const QString& connectionText);

// A contacts file that the program does not use: one of its tables is not
// the program's own (a view in its place, or a table of another definition).
class FileRefused : public plat::data::DbError {
public:
    using plat::data::DbError::DbError;
};

// What a shared file or a backup holds is not the program's code. Removes,
// each as what its SQL makes it, and says so in the log, every object of the
// contacts file that is not the program's own (schema::ownObjects()) and is
// code on the program's tables or the index's (a trigger, an index, a view or
// a virtual table), or whose row says it is something else than its SQL
// makes it; another tool's tables, and its triggers, indexes and views on
// them, stay. A foreign piece of the index goes with the whole index, which is
// built again. Throws FileRefused, changing nothing, when a table of the
// program is not its own; returns how many objects went.
int removeForeignObjects(plat::data::Database& db);

// How far a build of the index is.
struct BuildProgress {
    enum class Stage { Starting, Rows, Finishing };
    Stage stage = Stage::Starting;
    qint64 rowsDone = 0; // contacts taken into the index so far
    qint64 rows = 0;     // contacts of the file
    int permille = 0;    // the share of the whole build done, 0 to 1000
    // Each part of the build, per mille of its own units (index_build.h): the
    // rows taken in, their pieces merged, the B-tree indexes, the index's copy
    // of the values, the copy in.
    int taken = 0;
    int sorted = 0;
    int indexes = 0;
    int values = 0;
    int copied = 0;
};

// Builds the index unless the file has it, on connections of its own: from the
// moment it holds the file's write lock (another PC's writes wait for it, its
// reads do not) it looks again, since another PC may have built it meanwhile,
// and builds it in one transaction. `progress` hears how far it is ten times a
// second, on the calling thread. A PC that finds another building it waits
// for that one's index (up to two minutes) and uses it. Returns true when it built.
// With `again`, it builds the index also when the file holds it (a damaged one).
bool ensureSearchIndex(plat::data::Database& db, const std::function<void(const BuildProgress&)>& progress = {},
                       bool again = false);

// The index's tables as the merging takes the queued rows in and merges them.
plat::data::IndexFeed searchIndexFeed();

// Judges the contacts file's schema for a connection of the program on it
// (plat::data::Database::setSchemaJudge()): what is not the program's goes, as
// removeForeignObjects() removes it at open; a file whose tables are not the
// program's own refuses the write (FileRefused).
void judgeContactsSchema(plat::data::Database& db);
// That judge with the index's triggers, which only a connection that judges
// the file runs (searchIndexTriggers()): what every connection of the
// program on a contacts file is given when it is opened.
plat::data::SchemaJudge contactsSchemaJudge();

// The searches met a damaged index in the file (an engine error reading it):
// said once in the log; the searches scan the table, as without the index,
// until the idle merging has built it again (searchIndexFeed()).
void reportIndexDamage(const QString& connectionText, const std::exception& error);
bool indexDamaged(const QString& file);

// Takes the index out of the file, as files were before it (its tables, its
// triggers and the B-tree indexes).
void removeSearchIndex(plat::data::Database& db);

// What the program does with a file it opens: objects that are not the
// program's go (removeForeignObjects); it builds the index unless the file has
// it, `bar` showing the share done and `text` (when given; its text and reading
// order are given back afterwards) what it does and the contacts done of all,
// only while it builds, the windows painted meanwhile; and from then on it
// keeps the index merged while the program is idle. A failure is only logged,
// since the searches scan the table until the file has its index.
void buildSearchIndexShowing(const QString& connectionText, plat::forms::XPProgressBar* bar,
                             plat::forms::Label* text = nullptr);

// The text beside the bar: the start, the contacts done of all, the last steps.
QString buildProgressText(const BuildProgress& p);

} // namespace contacts
