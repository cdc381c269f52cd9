#pragma once
// The program folder and the program's relative Windows-style paths.
//
// The program folder is the folder of the executable. Paths such as
// "\Database\Data\rurar-phone.mdb" or "\DataBase\Backup\" are resolved under
// it: "\" becomes "/", and each folder or file name takes the spelling of an
// existing entry that matches it without regard to case, so "Database" and
// "DataBase" are one folder. Parts that do not exist keep the spelling given.
#include <QString>

namespace plat {

// Folder of the executable, or the folder set by setProgramFolder().
QString programFolder();
// Overrides the program folder (tests, tools); an empty text restores the default.
void setProgramFolder(const QString& folder);

// `relative` resolved under the program folder. A trailing "\" or "/" is kept,
// so that a folder's path can be followed by a file name.
QString programPath(const QString& relative);

// The same under any base folder.
QString resolveUnder(const QString& base, const QString& relative);

// programPath(relative) taken as a folder and created with its missing parents
// (named as written). Returns the path, with a trailing "/", or an empty text
// when the folder cannot be created.
QString ensureProgramFolder(const QString& relative);

} // namespace plat
