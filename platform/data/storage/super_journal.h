#pragma once
// Super-journals that a killed commit across several files left behind.
//
// A transaction over two files (transaction.h) writes a super-journal named
// "<first file>-mj<9 hex digits>" beside its first file and names it in the
// rollback journal of every file it writes. When the writing process is killed
// after those journals are gone but before the super-journal is, the engine
// leaves the super-journal on disk for the application to remove.
//
//     plat::data::removeOrphanedSuperJournals(Con_Local_Phone);   // at start-up
//
// Call it when this process has no transaction open on the file, as at
// start-up. It opens the file on a connection of its own (its first read rolls
// back a transaction that a killed process left half written) and takes the
// file's write lock, waiting out another process's transaction, so no commit
// can be in progress while it looks. A super-journal is removed only when none
// of the journals it lists exists any more: a journal that still names it would
// otherwise be taken for a finished commit instead of being rolled back.
// Returns the number of files removed; throws DbError when the file cannot be
// opened or locked.
#include <QString>

namespace plat::data {

int removeOrphanedSuperJournals(const QString& connectionText);

// Temporary copies: a backup is written beside its target as ".backup-XXXXXX"
// and renamed over it when whole; a restore of the other page size converts
// the backup beside the database as ".restore-XXXXXX". Both are readable by
// their owner only. A process killed meanwhile leaves them (and their
// journals) behind:
//
//     plat::data::removeLeftoverCopies(dataFolder);   // at start-up
//
// A backup into another folder names its copy first in a record
// (".backup-XXXXXX.where") in the folder it is given (Database::backupTo):
// the copy that a record names goes too, wherever it is, and then the record.
//
// Call it when no backup or restore of this program can be running in the
// folder, as at start-up. Returns the number of files removed.
inline constexpr const char* kBackupCopyPrefix = ".backup-";
inline constexpr const char* kRestoreCopyPrefix = ".restore-";
inline constexpr const char* kCopyRecordSuffix = ".where";
int removeLeftoverCopies(const QString& folder);

} // namespace plat::data
