#pragma once
// What SQL a connection may run. A database file is input from outside (a
// shared file that another PC writes, a backup): the triggers and views it
// holds are compiled into the program's own statements. Every connection of
// this layer therefore refuses, when a statement is prepared:
//
// - every SQL function but the ones the program's own statements and its
//   search index use (allowedFunctions(): an allow-list; the engine's
//   debugging functions and whatever a later engine adds stay shut);
// - every access made from inside a trigger or view that is not one of the
//   program's own, and from inside one of the program's own triggers every
//   access but its reads and its inserts; such a trigger calls no function at
//   all. The program's own triggers come with the judge of the file's schema
//   (Database::setSchemaJudge()), per connection: a connection without a judge
//   runs no trigger at all. A trigger is known here by its name only: that the
//   file's trigger of that name is the program's own (its SQL as the engine
//   reads it, schema_objects.h) is made sure when the judge judges the file's
//   schema, at open and again whenever it changed before a write or a search.
//
// A refused statement fails to prepare (DbError of kind Sql, "not authorized").
//
//     db->setSchemaJudge({&judgeContactsSchema, contacts::searchIndexTriggers()});
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace plat::data {

struct OwnTrigger {
    QString name;
    QStringList reads;  // the tables its statements read, the one it is on included
    QStringList writes; // the tables it adds rows to
    QStringList changes{}; // the tables whose rows it changes; it deletes none
};

// The SQL functions that every connection allows, in lower case.
const QStringList& allowedFunctions();

namespace detail {
// Installs the rules above on a connection, with the engine's own defences
// (defensive mode, no trust in the file's schema: see guardConnection() in
// authorizer.cpp); the last step of every open. It runs no trigger's code.
void guardConnection(sqlite3* db);

// The triggers whose code a connection runs, by their names in lower case.
using TrustedTriggers = QHash<QString, OwnTrigger>;
TrustedTriggers trustedTriggers(const std::vector<OwnTrigger>& triggers);
// From now on the connection runs the code of these triggers (none for
// nullptr), each only as far as it may; the caller keeps them while the
// connection lives or until the next call.
void trustTriggers(sqlite3* db, const TrustedTriggers* triggers);

// Lifts the engine's defensive mode of a connection for the program's own
// statements that write what it forbids (the full-text tables' own tables, the
// schema table), and sets it again when it goes.
class DefensiveLifted {
public:
    explicit DefensiveLifted(sqlite3* db);
    ~DefensiveLifted();
    DefensiveLifted(const DefensiveLifted&) = delete;
    DefensiveLifted& operator=(const DefensiveLifted&) = delete;

private:
    sqlite3* db_;
    int before_ = 1;
};
} // namespace detail

} // namespace plat::data
