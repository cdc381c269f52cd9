#pragma once
// Installing a program folder: the installation values and the two databases.
//
// Whatever is missing is created; nothing that exists is overwritten. The
// values file keeps the database passwords (they are the files' keys); the
// first user's password is kept there only in its hashed form. The databases
// are made from the schema and seed scripts of the data folder under a
// temporary name of their own and renamed into place only when complete, so a
// failed run leaves nothing half made and the next run tries again. Each call
// holds the program folder locked while it works: a second installer waits,
// and then finds what the first made.
#include "platform/core/config.h"

#include <QString>

#include <optional>

namespace installation {

// Relative paths of the two database files in the program folder.
inline constexpr auto SettingDbPath = "\\Database\\Data\\rurar-setting.mdb";
inline constexpr auto PhoneDbPath = "\\Database\\Data\\rurar-phone.mdb";

// The values a new installation starts from: the maker's addresses.
plat::InstallationValues defaultValues();

// Creates, in `programFolder`, whatever is missing of: the folders, the values
// file (from `existingValuesFile` when given, else new random secrets), and the
// two databases (from `dataDir`/schema and `dataDir`/seed, keyed with the
// values' passwords, the first user inserted from the values). Returns the
// values in force, or nothing with the reason in *error.
//
// It never leaves a folder whose databases cannot be opened: it refuses, with
// a reason that says what to do, and changes nothing, when the folder holds a
// database but no values file, a database of zero bytes, a database that its
// key in the values file does not open, or its own values file while
// `existingValuesFile` holds other keys. A values file that is a symbolic
// link, another user's, or whose mode cannot be set back to 0600 is refused
// too (plat::restrictToOwner), and a link's target is left alone.
std::optional<plat::InstallationValues> install(const QString& programFolder, const QString& dataDir,
                                                const QString& existingValuesFile = {},
                                                QString* error = nullptr);

// Joins an installed program folder to a contacts file that several PCs share
// (`serverFile`, e.g. on a network share), made by the installation whose values
// file is `keyFromValuesFile`: takes only that installation's contacts key,
// proves that it opens `serverFile` as a contacts file (the start-up's probe of
// tbl_Shamsi), keeps the key beside this PC's own keys as server_db_password
// (empty when it is this PC's own contacts key), and turns network mode on in
// this PC's settings (R_Network, Server_Path = the file's absolute path). This
// PC's own keys and databases stay as they are. Refuses, changing nothing, when
// the folder is not installed, the values file is refused or cannot be read,
// the key does not open the file, or the settings or the values cannot be
// written: the values file is written last, whole, once the settings' write
// has gone through. Returns the values now in force.
std::optional<plat::InstallationValues> joinServer(const QString& programFolder, const QString& serverFile,
                                                   const QString& keyFromValuesFile, QString* error = nullptr);

// Creates one new database file at `path` keyed with `key` by running the
// scripts in order in one transaction; `firstUser` (name, stored password) is
// inserted into tbl_User when given. Fails, and leaves no file, when `path`
// exists or a script fails.
bool createDatabase(const QString& path, const QString& key, const QStringList& scriptFiles,
                    const std::optional<std::pair<QString, QString>>& firstUser, QString* error);

} // namespace installation
