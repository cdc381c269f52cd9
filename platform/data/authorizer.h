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
//   program's own (setOwnTriggers()), and from inside one of the program's own
//   triggers every access but to the tables it writes and the table it is on;
//   such a trigger calls no function at all.
//
// A refused statement fails to prepare (DbError of kind Sql, "not authorized").
//
//     plat::data::setOwnTriggers(&contacts::ownTriggers);   // once, before any file is opened
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

namespace plat::data {

struct OwnTrigger {
    QString name;
    QStringList tables; // the tables its statements read and write, the one it is on included
};

// The SQL functions that every connection allows, in lower case.
const QStringList& allowedFunctions();

// Where the program's own triggers come from: asked once, at the first
// statement that a trigger's code is compiled into.
void setOwnTriggers(std::vector<OwnTrigger> (*source)());

namespace detail {
// Installs the rules above on a connection; the last step of every open.
void allowOnlyOwnSql(sqlite3* db);
} // namespace detail

} // namespace plat::data
