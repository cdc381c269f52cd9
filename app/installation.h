#pragma once
// Installing a program folder: the installation values and the two databases.
//
// Whatever is missing is created; nothing that exists is overwritten. The
// values file keeps the database passwords (they are the files' keys); the
// first user's password is kept there only in its hashed form. The databases
// are made from the schema and seed scripts of the data folder under a
// temporary name and renamed into place only when complete, so a failed run
// leaves nothing half made and the next run tries again.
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
std::optional<plat::InstallationValues> install(const QString& programFolder, const QString& dataDir,
                                                const QString& existingValuesFile = {},
                                                QString* error = nullptr);

// Creates one new database file at `path` keyed with `key` by running the
// scripts in order in one transaction; `firstUser` (name, stored password) is
// inserted into tbl_User when given. Fails, and leaves no file, when `path`
// exists or a script fails.
bool createDatabase(const QString& path, const QString& key, const QStringList& scriptFiles,
                    const std::optional<std::pair<QString, QString>>& firstUser, QString* error);

} // namespace installation
