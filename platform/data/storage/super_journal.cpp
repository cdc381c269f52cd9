/*
 * Clears two kinds of files that a killed process can leave beside a database: the super-journals
 * of a transaction across files, and the temporary backup or restore copies with their journals.
 * Super-journal removal opens the file on a connection of its own and holds the write lock through
 * WriteLock for the whole scan. It deletes a matching file only when listedJournals could read it
 * and none of the journals it names exists. Copy removal matches names against the prefixes from
 * super_journal.h, and a record first costs the copy it names, then itself.
 */
#include "platform/data/storage/super_journal.h"

#include "platform/data/storage/database.h"
#include "platform/data/storage/statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace plat::data {

namespace {

// A larger super-journal is never read, so it is kept on disk.
constexpr qint64 kMaxSuperJournalSize = 1024 * 1024;

// The journals a super-journal lists: file names, each ended by a NUL byte.
// Nothing is known of a file that cannot be read whole.
bool listedJournals(const QString& superJournal, QStringList* journals)
{
    QFile f(superJournal);
    // An unopenable or oversized file gives false, and the caller leaves it in place.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxSuperJournalSize)
        return false;
    const QByteArray bytes = f.readAll();
    // The closing NUL leaves an empty last piece, which isEmpty skips, so "a\0b\0" lists a and b.
    for (const QByteArray& name : bytes.split('\0'))
        if (!name.isEmpty())
            *journals << QFile::decodeName(name);
    return true;
}

// Ends the write lock taken by BEGIN IMMEDIATE, also when the work throws.
struct WriteLock {
    sqlite3* db;
    explicit WriteLock(sqlite3* handle) : db(handle)
    {
        // The lock is held from here until the destructor's ROLLBACK.
        detail::Stmt(db, QStringLiteral("BEGIN IMMEDIATE"), detail::Ctx::Write).step();
    }
    // ROLLBACK is enough because nothing is written under this lock, and its result is ignored.
    ~WriteLock() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
};

} // namespace

int removeOrphanedSuperJournals(const QString& connectionText)
{
    auto db = Database::openSeparate(connectionText);
    WriteLock lock(db->handle());
    const QFileInfo file(db->filePath());
    // For a file named data.db this matches "data.db-mj" plus exactly nine hex digits. The escape
    // keeps the dot literal.
    const QRegularExpression name(QStringLiteral("^%1-mj[0-9A-Fa-f]{9}$")
                                      .arg(QRegularExpression::escape(file.fileName())));
    int removed = 0;
    const QDir folder = file.absoluteDir();
    for (const QString& candidate : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.match(candidate).hasMatch())
            continue;
        const QString path = folder.filePath(candidate);
        QStringList journals;
        if (!listedJournals(path, &journals))
            continue;
        bool inUse = false;
        // One surviving journal is enough to keep the super-journal.
        for (const QString& journal : journals)
            inUse = inUse || QFileInfo::exists(journal);
        // Only files actually removed are counted.
        if (!inUse && QFile::remove(path))
            ++removed;
    }
    return removed;
}

int removeLeftoverCopies(const QString& folder)
{
    // Matches a copy name, such as ".backup-" or ".restore-" plus six letters or digits, and also
    // that name with "-journal" after it.
    static const QRegularExpression name(QStringLiteral("^(%1|%2)[A-Za-z0-9]{6}(-journal)?$")
                                             .arg(QRegularExpression::escape(QLatin1String(kBackupCopyPrefix)),
                                                  QRegularExpression::escape(QLatin1String(kRestoreCopyPrefix))));
    static const QRegularExpression record(QStringLiteral("^%1[A-Za-z0-9]{6}%2$")
                                               .arg(QRegularExpression::escape(QLatin1String(kBackupCopyPrefix)),
                                                    QRegularExpression::escape(QLatin1String(kCopyRecordSuffix))));
    const QDir dir(folder);
    int removed = 0;
    for (const QString& candidate : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (record.match(candidate).hasMatch()) {
            // Only a copy's name is taken from a record, never another file's.
            QFile r(dir.filePath(candidate));
            // Reads at most 4096 bytes. An unreadable record gives an empty path that matches no
            // copy name, so only the record is removed.
            const QString copy = r.open(QIODevice::ReadOnly) ? QFile::decodeName(r.read(4096)) : QString();
            // The named path is used only when its last part looks like a copy name, so a record
            // can only remove a copy and that copy's journal, each counted when it goes.
            if (name.match(QFileInfo(copy).fileName()).hasMatch())
                for (const QString& f : {copy, copy + QStringLiteral("-journal")})
                    if (QFile::remove(f))
                        ++removed;
            // The record is removed whether or not its copy was, and it is not counted.
            QFile::remove(r.fileName());
        } else if (name.match(candidate).hasMatch() && QFile::remove(dir.filePath(candidate))) {
            ++removed;
        }
    }
    return removed;
}

} // namespace plat::data
