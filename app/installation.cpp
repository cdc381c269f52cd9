/*
 * Builds a program folder, or links an installed folder to a shared contacts file, while holding
 * an exclusive flock on the folder so that two installers run one after the other. install creates
 * the folder and takes the lock. It then runs checkExisting before changing anything, and after
 * that creates the subfolders, the values file, the hashed first-user password and each database
 * file that is absent. createDatabase builds each file under a random temporary name in one
 * transaction and renames it into place only when it is complete. joinServer probes the shared
 * file with another installation's contacts key, sets network mode inside an open settings
 * transaction, writes the values file, and commits last, writing the previous values back if the
 * commit fails.
 */
#include "app/installation.h"

#include "app/common/settings_row.h"
#include "app/contacts/contact_index.h"
#include "app/database_schema.h"
#include "app/modSecurity.h"
#include "app/settings/restore_check.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/data/storage/connection_text.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/storage/recordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace installation {

namespace {

// An exclusive lock on the program folder, held while an installer works on
// it: a second installer waits until the first is done, and then finds what
// the first made.
class FolderLock {
public:
    // Opens the directory itself read-only and blocks in flock(LOCK_EX) until any other holder
    // closes its descriptor. If the open or the lock fails, fd_ stays -1 and held() is false, so
    // callers must check held() before relying on the exclusion.
    explicit FolderLock(const QString& folder)
    {
        // O_CLOEXEC keeps the descriptor, and with it the lock, out of any program that a child
        // process runs through exec.
        fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        // A signal can interrupt flock while it waits; EINTR starts the wait again instead of
        // counting as a failure.
        int rc;
        do
            rc = ::flock(fd_, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        // On any other flock error the descriptor is closed, so the object holds nothing.
        if (rc != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    // Closing the descriptor releases the lock, so the lock lasts as long as the FolderLock
    // object's scope.
    ~FolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Copying is deleted because two objects would close the same descriptor twice.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    // -1 means that no lock is held.
    int fd_ = -1;
};

// The new files of createDatabase: "<file>.new-<random>", unique to each run.
const QString kNewFileMark = QStringLiteral(".new-");

// A stored first-user password counts as already hashed when it starts with '$'. install hashes
// only values that do not, so a second run does not hash a hash.
bool isHashForm(const QString& stored)
{
    return stored.startsWith(QLatin1Char('$'));
}

// Writes to *error only when a pointer was given, and returns false so that bool functions can end
// with return fail(...).
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// A refusal: what is wrong, what to do, and that nothing was changed.
std::nullopt_t refuse(QString* error, const QString& why, const QString& whatToDo)
{
    // Example: why "X is empty" and whatToDo "Restore it" give "X is empty.\nRestore it\nNothing
    // was changed.". The function returns nullopt so that optional-returning functions can return
    // it directly.
    fail(error, why + QStringLiteral(".\n") + whatToDo + QStringLiteral("\nNothing was changed."));
    return std::nullopt;
}

// Proves that `key` opens the database at `path`; *why says why not.
bool opensWithKey(const QString& path, const QString& key, QString* why)
{
    // openSeparate either succeeds or throws; only DbError is caught, so any other exception
    // propagates. The opened handle is not kept.
    try {
        plat::data::Database::openSeparate(plat::data::connectionText(path, key));
        return true;
    } catch (const plat::data::DbError& e) {
        *why = e.message();
        return false;
    }
}

// The checks that come before any change: a folder whose databases exist must
// keep the values that open them.
bool checkExisting(const QString& folder, const QString& valuesPath, const QString& settingDb, const QString& phoneDb,
                   const QString& existingValuesFile, QString* error)
{
    // Runs its checks in this order: owner restriction of the values file, which database files
    // exist, whether the values file is present, zero-byte files, reading the values, comparing
    // them with existingValuesFile, and finally opening each present database with its key.
    QString why;
    if (!plat::restrictToOwner(valuesPath, &why)) {
        refuse(error, why,
               QStringLiteral("Put this folder's own %1 in its place as a plain file of this user, readable by this "
                              "user only (chmod 600).")
                   .arg(QString::fromLatin1(plat::InstallationFileName)));
        return false;
    }
    QStringList present;
    for (const QString& db : {settingDb, phoneDb})
        if (QFileInfo::exists(db))
            present << db;
    if (!QFileInfo::exists(valuesPath)) {
        // No values file and no databases means a fresh folder, and install goes on to make both.
        // A database without a values file is refused, because new random keys would not open it.
        if (present.isEmpty())
            return true;
        refuse(error,
               QStringLiteral("%1 holds databases but no %2: only the keys in that file open them")
                   .arg(folder, QString::fromLatin1(plat::InstallationFileName)),
               QStringLiteral("Put back this folder's own %1 (from a copy of the folder) and run the installer again; "
                              "new keys would shut the databases for good.")
                   .arg(QString::fromLatin1(plat::InstallationFileName)));
        return false;
    }
    for (const QString& db : present) {
        // A zero-byte file still exists, so install would skip creating it; refusing here keeps an
        // empty file from standing in for the database.
        if (QFileInfo(db).size() == 0) {
            refuse(error, QStringLiteral("%1 is empty (0 bytes): it is no database").arg(db),
                   QStringLiteral("Restore it from a backup, or remove it to have a new, empty database made."));
            return false;
        }
    }
    const auto current = plat::readInstallationFile(valuesPath, error);
    if (!current)
        return false;
    // Applies only when the caller passes a values file to install from. If its database keys
    // differ from the folder's own, the folder is refused instead of taking the other keys.
    if (!existingValuesFile.isEmpty()) {
        const auto other = plat::readInstallationFile(existingValuesFile, error);
        if (!other)
            return false;
        if (!plat::sameDatabaseKeys(*current, *other)) {
            refuse(error,
                   QStringLiteral("%1 is installed already, with database keys of its own; the values of %2 are not "
                                  "installed over them, since only this folder's keys open its databases")
                       .arg(folder, existingValuesFile),
                   QStringLiteral("To work on a contacts file that this PC shares with that one, join it instead: "
                                  "rurar-install --folder %1 --data DATA_DIR --join-server SERVER_FILE --key-from %2 "
                                  "(scripts/install.sh: RURAR_JOIN_SERVER=SERVER_FILE RURAR_KEY_FROM=%2).")
                       .arg(folder, existingValuesFile));
            return false;
        }
    }
    for (const QString& db : present) {
        // present holds only settingDb and phoneDb, so every other path is the contacts file and
        // takes contactsDbPassword.
        const QString key = db == settingDb ? current->settingsDbPassword : current->contactsDbPassword;
        if (!opensWithKey(db, key, &why)) {
            refuse(error, QStringLiteral("%1 does not open with its key in %2: %3")
                              .arg(db, QString::fromLatin1(plat::InstallationFileName), why),
                   QStringLiteral("Put back the %1 that was made with these databases, or restore the database from "
                                  "a backup.")
                       .arg(QString::fromLatin1(plat::InstallationFileName)));
            return false;
        }
    }
    return true;
}

} // namespace

// Only the three addresses are set; every other field keeps the default of InstallationValues.
// install passes this to installValues.
plat::InstallationValues defaultValues()
{
    plat::InstallationValues v;
    v.updateServerAddress = QStringLiteral("https://www.zodo.ir");
    v.webSiteAddress = QStringLiteral("https://www.zodo.ir");
    v.supportMailAddress = QStringLiteral("support@zodo.ir");
    return v;
}

bool createDatabase(const QString& path, const QString& key, const QStringList& scriptFiles,
                    const std::optional<std::pair<QString, QString>>& firstUser, QString* error)
{
    // Never overwrites an existing file. install calls this only after its own existence check,
    // under the folder lock.
    if (QFileInfo::exists(path))
        return fail(error, QStringLiteral("%1 already exists").arg(path));

    QByteArray sqlText;
    for (const QString& file : scriptFiles) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read %1").arg(file));
        sqlText += f.readAll();
        // Each script is followed by "\n;\n" so that a last statement without a semicolon does not
        // run into the first statement of the next file.
        sqlText += "\n;\n";
    }

    // What a killed run left of its new file goes; this run's has a name of its own.
    const QFileInfo target(path);
    // Any "<name>.new-*" file, hidden ones included, comes from an earlier run that did not
    // finish. When called from install, the folder lock means no other installer is making one at
    // that moment.
    for (const QString& left : target.absoluteDir().entryList({target.fileName() + kNewFileMark + QLatin1Char('*')},
                                                              QDir::Files | QDir::Hidden))
        QFile::remove(target.absoluteDir().filePath(left));
    // The suffix is a random number below 2^30 written in base 36. For example, 35 gives
    // "<path>.new-z".
    const QString temp = path + kNewFileMark + QString::fromLatin1(QByteArray::number(plat::secureRandomBelow(1 << 30), 36));
    bool ok = true;
    try {
        auto db = plat::data::Database::createSeparate(plat::data::connectionText(temp, key));
        // BEGIN wraps every script and the first-user insert. A failing statement throws before
        // COMMIT, and the temporary file is deleted instead of rolled back.
        db->execute(QStringLiteral("BEGIN"));
        db->executeScript(QString::fromUtf8(sqlText));
        // The second element is stored as-is in Password; install passes the already hashed
        // password.
        if (firstUser)
            db->execute(QStringLiteral("INSERT INTO tbl_User (U_Name, Password) VALUES (?, ?)"),
                        {firstUser->first, firstUser->second});
        db->execute(QStringLiteral("COMMIT"));
    } catch (const plat::data::DbError& e) {
        ok = fail(error, e.message());
    }
    // By this point the database handle has gone out of scope at the end of the try block, so the
    // file is closed when it is moved.
    if (ok && !QFile::rename(temp, path))
        ok = fail(error, QStringLiteral("cannot move the new database to %1").arg(path));
    if (!ok) {
        QFile::remove(temp);
        // The engine's rollback journal sits beside the file under the "-journal" suffix; both are
        // removed so a failed run leaves nothing behind.
        QFile::remove(temp + QStringLiteral("-journal"));
    } else {
        // Gives owner-only read and write to the finished file, the same as the values file.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return ok;
}

std::optional<plat::InstallationValues> install(const QString& programFolder, const QString& dataDir,
                                                const QString& existingValuesFile, QString* error)
{
    // An absolute path makes the lock, the checks and the messages name the same directory
    // whatever the working directory is.
    const QString folder = QDir(programFolder).absolutePath();
    const QString valuesPath = QDir(folder).filePath(QString::fromLatin1(plat::InstallationFileName));
    const QString settingDb = plat::resolveUnder(folder, QString::fromLatin1(SettingDbPath));
    const QString phoneDb = plat::resolveUnder(folder, QString::fromLatin1(PhoneDbPath));
    // The folder must exist before it is locked, because FolderLock opens the directory itself.
    if (!QDir().mkpath(folder)) {
        fail(error, QStringLiteral("cannot create %1").arg(folder));
        return std::nullopt;
    }
    const FolderLock lock(folder);
    if (!lock.held()) {
        fail(error, QStringLiteral("cannot lock %1 for the installation").arg(folder));
        return std::nullopt;
    }
    // These checks run under the lock, so a second installer that waited sees the first one's
    // values and databases and goes down the existing-folder path.
    if (!checkExisting(folder, valuesPath, settingDb, phoneDb, existingValuesFile, error))
        return std::nullopt;

    for (const char* sub : {"Database/Data", "Database/Backup", "Database/Image", "Database/Sound", "Report"}) {
        if (!QDir().mkpath(plat::resolveUnder(folder, QString::fromLatin1(sub)))) {
            fail(error, QStringLiteral("cannot create %1 in %2").arg(QString::fromLatin1(sub), folder));
            return std::nullopt;
        }
    }

    auto values = plat::installValues(valuesPath, defaultValues(), existingValuesFile, error);
    if (!values)
        return std::nullopt;

    // The first user's password is needed only to make the first user; keep
    // nothing but its hash.
    if (!isHashForm(values->firstUserPassword)) {
        // The hash replaces the plain password in the file. On the next run isHashForm is true and
        // nothing is rewritten, and the hash is what createDatabase stores in tbl_User.
        values->firstUserPassword = Make_Password_Hash(values->firstUserPassword);
        if (!plat::writeInstallationFile(valuesPath, *values, error))
            return std::nullopt;
    }

    const QDir data(dataDir);
    // Each database is made only if it is missing, so a rerun after a failure makes just the file
    // that is still absent. The settings database gets no first user.
    if (!QFileInfo::exists(settingDb)
        && !createDatabase(settingDb, values->settingsDbPassword,
                           {data.filePath("schema/setting.sql"), data.filePath("seed/setting.sql")}, std::nullopt,
                           error))
        return std::nullopt;
    if (!QFileInfo::exists(phoneDb)) {
        if (!createDatabase(phoneDb, values->contactsDbPassword,
                            {data.filePath("schema/phone.sql"), data.filePath("seed/phone.sql")},
                            std::make_pair(values->firstUserName, values->firstUserPassword), error))
            return std::nullopt;
        // The contacts' search index; a file without it gets it at the next start.
        try {
            // A failure here only warns. The contacts file already has its real name, so install
            // still returns the values.
            contacts::ensureSearchIndex(
                *plat::data::Database::open(plat::data::connectionText(phoneDb, values->contactsDbPassword)));
        } catch (const std::exception& e) {
            qWarning("the search index of the new contacts file was not made: %s", e.what());
        }
    }
    return values;
}

std::optional<plat::InstallationValues> joinServer(const QString& programFolder, const QString& serverFile,
                                                   const QString& keyFromValuesFile, QString* error)
{
    const QString folder = QDir(programFolder).absolutePath();
    const QString valuesPath = QDir(folder).filePath(QString::fromLatin1(plat::InstallationFileName));
    const QString settingDb = plat::resolveUnder(folder, QString::fromLatin1(SettingDbPath));
    const FolderLock lock(folder);
    // A lock that cannot be taken, a missing values file and a missing settings database all give
    // the same "not installed" refusal.
    if (!lock.held() || !QFileInfo::exists(valuesPath) || !QFileInfo::exists(settingDb))
        return refuse(error, QStringLiteral("%1 is not installed").arg(folder),
                      QStringLiteral("Install it first (rurar-install --folder %1 --data DATA_DIR).").arg(folder));
    QString why;
    if (!plat::restrictToOwner(valuesPath, &why))
        return refuse(error, why,
                      QStringLiteral("Put this folder's own %1 in its place as a plain file of this user, readable by "
                                     "this user only (chmod 600).")
                          .arg(QString::fromLatin1(plat::InstallationFileName)));
    auto values = plat::readInstallationFile(valuesPath, error);
    if (!values)
        return std::nullopt;
    // Only the contacts key of the other values is used below.
    const auto other = plat::readInstallationFile(keyFromValuesFile, error);
    if (!other)
        return std::nullopt;

    // The start-up's probe of the contacts file in use, with the key it will use.
    // A file that another PC shares is input from outside: it holds nothing
    // but the program's own objects (judged by their SQL), or it is not joined.
    const QString server = QFileInfo(serverFile).absoluteFilePath();
    try {
        // The file is opened with the other installation's contacts key. A wrong key or a file
        // that is not a database throws a DbError, which is sorted below by its kind.
        auto db = plat::data::Database::openSeparate(plat::data::connectionText(server, other->contactsDbPassword));
        // Any object that is not among the program's own objects refuses the join, and the refusal
        // names the first such object.
        const auto foreign = plat::data::foreignObjects(*db, schema::ownObjects(schema::File::Contacts));
        if (!foreign.empty())
            return refuse(error,
                          QStringLiteral("%1 holds \"%2\", which the program did not write as it is there")
                              .arg(server, foreign.front().name),
                          QStringLiteral("Join a contacts file that only this program has written, or restore the "
                                         "shared file from a backup of it."));
        // The checks of a restored backup: the program's tables with their
        // columns, a user, and a whole file by the engine's own check.
        settings::checkRestorable(*db, schema::File::Contacts);
        // quick_check returns "ok" for a sound file; any other text is shown as the damage.
        const QString whole = db->scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (whole != QLatin1String("ok"))
            return refuse(error, QStringLiteral("%1 is damaged: %2").arg(server, whole),
                          QStringLiteral("Restore the shared file from a backup of it."));
    } catch (const settings::RestoreRefused& e) {
        return refuse(error, QStringLiteral("%1 is not a contacts file this program can use as it is: %2").arg(server, e.text()),
                      QStringLiteral("Join a contacts file that only this program has written, or restore the "
                                     "shared file from a backup of it."));
    } catch (const plat::data::DbError& e) {
        // Only NotADatabase is reported as damage; every other DbError is reported as the key not
        // opening the file.
        if (e.kind() == plat::data::ErrorKind::NotADatabase)
            return refuse(error, QStringLiteral("%1 is damaged: %2").arg(server, e.message()),
                          QStringLiteral("Restore the shared file from a backup of it."));
        return refuse(error,
                      QStringLiteral("%1 does not open as a contacts file with the contacts key of %2: %3")
                          .arg(server, keyFromValuesFile, e.message()),
                      QStringLiteral("Give the path of the shared contacts file and the values file of the PC whose "
                                     "contacts file it is (its installation.json)."));
    }

    std::shared_ptr<plat::data::Database> setting;
    try {
        setting = plat::data::Database::openSeparate(plat::data::connectionText(settingDb, values->settingsDbPassword));
        // At least one settings row must exist, because SettingRow::read is used on it below.
        if (setting->scalar(QStringLiteral("SELECT count(*) FROM tbl_Setting")).toInt() < 1)
            return refuse(error, QStringLiteral("%1 has no settings row").arg(settingDb),
                          QStringLiteral("Restore the settings database from a backup."));
    } catch (const plat::data::DbError& e) {
        return refuse(error, QStringLiteral("%1 cannot be read: %2").arg(settingDb, e.message()),
                      QStringLiteral("Run the installer without joining first; it says what is wrong with the folder."));
    }

    // Network mode is written in a transaction of the settings file, and the
    // values file (whole, renamed into place) only once that write has gone
    // through; the transaction commits last. What fails refuses and leaves both
    // files as they were.
    const auto previous = *values;
    // DbError is swallowed because after a failed COMMIT the transaction may already have ended.
    auto rollback = [&] {
        try {
            setting->executeScript(QStringLiteral("ROLLBACK"));
        } catch (const plat::data::DbError&) {
            // The transaction has ended already.
        }
    };
    // If the other installation's contacts key equals this PC's own, the field is empty; otherwise
    // it holds the other key.
    values->serverDbPassword =
        other->contactsDbPassword == values->contactsDbPassword ? QString() : other->contactsDbPassword;
    try {
        // BEGIN IMMEDIATE takes the write lock at once, so a busy settings file fails here before
        // any row changes.
        setting->execute(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const plat::data::DbError& e) {
        return refuse(error, QStringLiteral("%1 cannot be written: %2").arg(settingDb, e.message()),
                      QStringLiteral("Close the program on this PC and make the settings file writable."));
    }
    try {
        const common::SettingRow row = common::SettingRow::read(setting);
        row.set(common::setting::R_Network, true);
        row.set(common::setting::Server_Path, server);
        // The update stays inside the open transaction and is not visible until COMMIT.
        row.recordset()->update();
    } catch (const plat::data::DbError& e) {
        rollback();
        return refuse(error, QStringLiteral("network mode cannot be turned on in %1: %2").arg(settingDb, e.message()),
                      QStringLiteral("Close the program on this PC and make the settings file writable."));
    }
    QString writeError;
    // The values file is written before the commit; if the write fails, the settings are rolled
    // back so both files stay as they were.
    if (!plat::writeInstallationFile(valuesPath, *values, &writeError)) {
        rollback();
        return refuse(error, writeError, QStringLiteral("Make the folder %1 writable.").arg(folder));
    }
    try {
        setting->execute(QStringLiteral("COMMIT"));
    } catch (const plat::data::DbError& e) {
        rollback();
        // After a failed COMMIT the values file has already changed, so the previous values are
        // written back. If that also fails, the result is a plain failure without "Nothing was
        // changed".
        if (!plat::writeInstallationFile(valuesPath, previous, &writeError)) {
            fail(error, QStringLiteral("network mode could not be turned on in %1 (%2), and %3 could not be put back: "
                                       "%4")
                            .arg(settingDb, e.message(), valuesPath, writeError));
            return std::nullopt;
        }
        return refuse(error, QStringLiteral("network mode cannot be turned on in %1: %2").arg(settingDb, e.message()),
                      QStringLiteral("Close the program on this PC and make the settings file writable."));
    }
    // The returned values carry the new serverDbPassword.
    return values;
}

} // namespace installation
