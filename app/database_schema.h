#pragma once
// The program's own definitions of its two database files: the schema scripts
// that the installer runs on a new file, built into the program, and the
// tables they make with their columns. A file from outside (a backup, a shared
// file) is compared with these.
#include "platform/data/storage/schema_objects.h"

#include <QString>

#include <map>
#include <vector>

class QWidget;

namespace schema {

enum class File { Contacts, Settings };

// The schema script of the file.
QString script(File file);

// The tables of the file by name, with their columns in their order.
const std::map<QString, std::vector<plat::data::Column>>& tables(File file);

// A column that the program added to one of its tables after files had been
// made without it: a file of an older version lacks it, is still the
// program's own, and gets it from upgradeFilesInUse() when the program opens
// it. Added columns come last in their table.
struct AddedColumn {
    QString table;
    QString column;
    QString definition; // as in ALTER TABLE ... ADD COLUMN
};
const std::vector<AddedColumn>& addedColumns(File file);

// The columns of `table` as the program makes them, and as an older file may
// hold them (without the added columns at its end); one entry for a table
// without added columns.
std::vector<std::vector<plat::data::Column>> acceptedColumns(File file, const QString& table);

// Adds the added columns that the file lacks. Throws plat::data::DbError when
// the file cannot be changed.
void addMissingColumns(plat::data::Database& db, File file);

// A file of the program that could not take the columns of this version.
inline const QString NotUpgraded =
    QStringLiteral(".پايگاه داده براي اين نسخه برنامه به روز نشد ؛ برخي اطلاعات در آن ثبت نمي شود");

// Brings the files the program uses (the settings file, the local contacts
// file and the contacts file in use, local or shared) up to the columns of
// this version; the program does so when it opens them, at the start and
// after a restore. A file that cannot take them is told in an error box over
// `owner` (NotUpgraded) and used as it is: a write that names a column it
// lacks then fails in its window's guard.
void upgradeFilesInUse(QWidget* owner);

// Every object of the file as the program writes it, for each version of its
// schema: the tables as each version's script made them, also after the added
// columns came in (addMissingColumns()), and for the contacts file the search
// index (contact_index_objects.h). A row of a file's schema that is not one of
// these (type, name, table and SQL text as the engine reads it,
// plat::data::sqlAsRead()) is not the program's.
const std::vector<plat::data::SchemaObject>& ownObjects(File file);
// The same for a schema script of the file given as text (ownObjects() gives
// it the script built into the program): what a file made by it, or by an
// earlier version's script as the changes since tell it, holds.
std::vector<plat::data::SchemaObject> objectsOfScript(File file, const QString& text);

// True when the file's schema makes a table of that name (names match
// without regard to case, as in the engine).
bool isProgramTable(File file, const QString& name);

} // namespace schema
