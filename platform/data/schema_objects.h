#pragma once
// What a database file's schema holds, as the engine keeps it: its objects
// (tables, indexes, triggers, views) with their SQL, and the columns of its
// tables. A file from outside (a backup, a shared file) is compared with the
// program's own definitions through these:
//
//     for (const SchemaObject& o : schemaObjects(*db))
//         if (o.type == "trigger" && !ours(o)) ...
//     if (tableColumns(*db, "tbl_X") != tablesOfScript(schemaSql).at("tbl_X")) ...
#include <QString>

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

// The columns of a table in their order; nothing when the file has no such
// table. Virtual tables are not read (their module may be unknown here).
std::vector<Column> tableColumns(Database& db, const QString& table);

// True when an index runs code: an expression among its columns, or a WHERE
// clause (a partial index).
bool indexRunsCode(Database& db, const SchemaObject& index);

// The tables that a schema script makes on an empty database, with their columns.
std::map<QString, std::vector<Column>> tablesOfScript(const QString& script);

} // namespace plat::data
