#include "app/installation.h"

#include "app/contacts/contact_index.h"
#include "app/modSecurity.h"
#include "platform/core/paths.h"
#include "platform/data/connection_text.h"
#include "platform/data/database.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace installation {

namespace {

bool isHashForm(const QString& stored)
{
    return stored.startsWith(QLatin1Char('$'));
}

class Handle {
public:
    ~Handle()
    {
        if (db_)
            sqlite3_close_v2(db_);
    }
    sqlite3* db_ = nullptr;
};

QString lastError(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

bool exec(sqlite3* db, const QByteArray& sql, QString* error)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = msg ? QString::fromUtf8(msg) : lastError(db);
    sqlite3_free(msg);
    return false;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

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
    if (QFileInfo::exists(path))
        return fail(error, QStringLiteral("%1 already exists").arg(path));

    QByteArray sqlText;
    for (const QString& file : scriptFiles) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read %1").arg(file));
        sqlText += f.readAll();
        sqlText += "\n;\n";
    }

    const QString temp = path + QStringLiteral(".new");
    QFile::remove(temp);
    bool ok = false;
    {
        Handle h;
        const QByteArray k = key.toUtf8();
        ok = sqlite3_open_v2(QFile::encodeName(temp).constData(), &h.db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
             && sqlite3_key(h.db_, k.constData(), int(k.size())) == SQLITE_OK;
        if (!ok)
            fail(error, lastError(h.db_));
        ok = ok
             && exec(h.db_, QByteArray("PRAGMA cipher_page_size = ") + QByteArray::number(plat::data::Database::NewPageSize),
                     error);
        ok = ok && exec(h.db_, "BEGIN", error) && exec(h.db_, sqlText, error);
        if (ok && firstUser) {
            sqlite3_stmt* st = nullptr;
            ok = sqlite3_prepare_v2(h.db_, "INSERT INTO tbl_User (U_Name, Password) VALUES (?, ?)", -1, &st,
                                    nullptr) == SQLITE_OK;
            if (ok) {
                const QByteArray name = firstUser->first.toUtf8();
                const QByteArray pass = firstUser->second.toUtf8();
                sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, pass.constData(), int(pass.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(st) == SQLITE_DONE;
            }
            if (!ok)
                fail(error, lastError(h.db_));
            sqlite3_finalize(st);
        }
        ok = ok && exec(h.db_, "COMMIT", error);
    }
    if (ok && !QFile::rename(temp, path))
        ok = fail(error, QStringLiteral("cannot move the new database to %1").arg(path));
    if (!ok)
        QFile::remove(temp);
    else
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ok;
}

std::optional<plat::InstallationValues> install(const QString& programFolder, const QString& dataDir,
                                                const QString& existingValuesFile, QString* error)
{
    const QString folder = QDir(programFolder).absolutePath();
    for (const char* sub : {"Database/Data", "Database/Backup", "Database/Image", "Database/Sound", "Report"}) {
        if (!QDir().mkpath(plat::resolveUnder(folder, QString::fromLatin1(sub)))) {
            fail(error, QStringLiteral("cannot create %1 in %2").arg(QString::fromLatin1(sub), folder));
            return std::nullopt;
        }
    }

    const QString valuesPath = QDir(folder).filePath(QString::fromLatin1(plat::InstallationFileName));
    auto values = plat::installValues(valuesPath, defaultValues(), existingValuesFile, error);
    if (!values)
        return std::nullopt;

    // The first user's password is needed only to make the first user; keep
    // nothing but its hash.
    if (!isHashForm(values->firstUserPassword)) {
        values->firstUserPassword = Make_Password_Hash(values->firstUserPassword);
        if (!plat::writeInstallationFile(valuesPath, *values, error))
            return std::nullopt;
    }

    const QString settingDb = plat::resolveUnder(folder, QString::fromLatin1(SettingDbPath));
    const QString phoneDb = plat::resolveUnder(folder, QString::fromLatin1(PhoneDbPath));
    const QDir data(dataDir);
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
            contacts::ensureSearchIndex(
                *plat::data::Database::open(plat::data::connectionText(phoneDb, values->contactsDbPassword)));
        } catch (const std::exception& e) {
            qWarning("the search index of the new contacts file was not made: %s", e.what());
        }
    }
    return values;
}

} // namespace installation
