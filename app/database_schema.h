#pragma once
// The program's own definitions of its two database files: the schema scripts
// that the installer runs on a new file, built into the program, and the
// tables they make with their columns. A file from outside (a backup, a shared
// file) is compared with these.
#include "platform/data/schema_objects.h"

#include <QString>

#include <map>
#include <vector>

namespace schema {

enum class File { Contacts, Settings };

// The schema script of the file.
QString script(File file);

// The tables of the file by name, with their columns in their order.
const std::map<QString, std::vector<plat::data::Column>>& tables(File file);

// True when the file's schema makes a table of that name (names match
// without regard to case, as in the engine).
bool isProgramTable(File file, const QString& name);

} // namespace schema
