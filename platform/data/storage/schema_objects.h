#pragma once
// What a database file's schema holds, as the engine keeps it: its objects
// (tables, indexes, triggers, views) with their SQL, and the columns of its
// tables. A file from outside (a backup, a shared file) is compared with the
// program's own definitions through these:
//
//     for (const SchemaObject& o : foreignObjects(*db, own))
//         if (declaredBy(o.sql).type == "trigger") removeObject(*db, o);
//     if (tableColumns(*db, "tbl_X") != tablesOfScript(schemaSql).at("tbl_X")) ...
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace plat::data {

class Database;

struct SchemaObject {
    QString type;  // "table" (virtual tables too), "index", "trigger" or "view"
    QString name;
    QString table; // the table it belongs to
    QString sql;   // as stored; empty for the engine's own indexes
    bool operator==(const SchemaObject&) const = default;
};

struct Column {
    QString name;
    QString type;         // as declared
    bool notNull = false;
    QString defaultValue; // as written; empty for none
    int key = 0;          // place in the primary key; 0 for none
    bool operator==(const Column&) const = default;
};

// Every object of the file's schema, in the engine's order.
std::vector<SchemaObject> schemaObjects(Database& db);

// An SQL text as the engine reads it: its comments and the runs of blanks
// outside string literals and quoted names dropped, one blank kept only where
// it parts two words or marks (which could otherwise read as one), none beside
// a bracket, a comma or a semicolon. Two texts that give the same are the same
// statement to the engine, so an edit of a comment or of the layout changes
// nothing here, and any other edit does.
//
//     sqlAsRead("CREATE TABLE t (\n    a TEXT,   -- a note\n    b INTEGER\n)") == "CREATE TABLE t(a TEXT,b INTEGER)"
QString sqlAsRead(const QString& sql);

// The same object: type, name and table alike, and the SQL as the engine reads it.
bool sameObject(const SchemaObject& a, const SchemaObject& b);

// What an object's SQL makes it. The engine builds each object from the SQL
// text of its row alone: its type, name and table can say otherwise
// (PRAGMA writable_schema), so a file from outside is judged by its SQL.
struct DeclaredObject {
    QString type;  // as SchemaObject::type; empty when the text is no CREATE statement
    QString name;
    QString table; // the table an index or trigger is on; the name itself for a table or view
    bool isVirtual = false;
};
DeclaredObject declaredBy(const QString& sql);

// The rows of the file's schema that are not one of `own` (sameObject()):
// type, name and table alike, and the SQL text as the engine reads it.
std::vector<SchemaObject> foreignObjects(Database& db, const std::vector<SchemaObject>& own);

// Removes a row's object as what its SQL makes it (a trigger is dropped as a
// trigger, whatever its row says), and then the row itself should it be left,
// in one transaction of `db`. Throws DbError when the file cannot be written.
void removeObject(Database& db, const SchemaObject& row);

// The columns of a table in their order; nothing when the file has no such
// table. Virtual tables are not read (their module may be unknown here).
std::vector<Column> tableColumns(Database& db, const QString& table);

// The tables that a schema script makes on an empty database, with their columns.
std::map<QString, std::vector<Column>> tablesOfScript(const QString& script);

} // namespace plat::data
