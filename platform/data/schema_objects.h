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

// The rows of the file's schema that are not exactly one of `own`: type,
// name, table and SQL text alike.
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
