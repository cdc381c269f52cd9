#include "app/installation.h"

#include "app/modSecurity.h"
#include "platform/core/paths.h"

#include "platform/data/connection_text.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace installation {

namespace {

bool isHashForm(const QString& stored)
{
    return stored.startsWith(QLatin1Char('$'));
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
    bool ok = true;
    try {
        auto db = plat::data::Database::createSeparate(plat::data::connectionText(temp, key));
        db->execute(QStringLiteral("BEGIN"));
        db->executeScript(QString::fromUtf8(sqlText));
        if (firstUser)
            db->execute(QStringLiteral("INSERT INTO tbl_User (U_Name, Password) VALUES (?, ?)"),
                        {firstUser->first, firstUser->second});
        db->execute(QStringLiteral("COMMIT"));
    } catch (const plat::data::DbError& e) {
        ok = fail(error, e.message());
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
    if (!QFileInfo::exists(phoneDb)
        && !createDatabase(phoneDb, values->contactsDbPassword,
                           {data.filePath("schema/phone.sql"), data.filePath("seed/phone.sql")},
                           std::make_pair(values->firstUserName, values->firstUserPassword), error))
        return std::nullopt;
    return values;
}

} // namespace installation
