#include "app/database_schema.h"

#include "app/contacts/contact_index_objects.h"
#include "app/common/guard.h"
#include "app/modMain.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"

#include <QFile>

#include <algorithm>

// The scripts are a resource of the program's own build (app/CMakeLists.txt);
// naming it here links it wherever this file is linked. (At file scope: the
// resource's function is a global one.)
static void loadScripts()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(database_schema);
        return true;
    }();
    (void)loaded;
}

namespace schema {

QString script(File file)
{
    loadScripts();
    QFile f(file == File::Contacts ? QStringLiteral(":/schema/phone.sql") : QStringLiteral(":/schema/setting.sql"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the program's schema scripts are missing from its build");
    return QString::fromUtf8(f.readAll());
}

const std::map<QString, std::vector<plat::data::Column>>& tables(File file)
{
    static const auto contacts = plat::data::tablesOfScript(script(File::Contacts));
    static const auto settings = plat::data::tablesOfScript(script(File::Settings));
    return file == File::Contacts ? contacts : settings;
}

namespace {

// How the scripts of earlier versions differed from today's in what they
// mean, the latest change first: a file made by an earlier version holds its
// tables as that version's script wrote them. Objects are compared as the
// engine reads their SQL (plat::data::sqlAsRead()), so an edit of a comment or
// of the layout needs no entry; each entry is matched and replaced as the
// engine reads it, its comments and layout free.
struct Change {
    File file;
    const char* now;
    const char* before;
};
const Change kChanges[] = {
    {File::Contacts, "F_Matn TEXT, F_Sent INTEGER", "F_Matn TEXT"},
};

void addNew(std::vector<plat::data::SchemaObject>& to, plat::data::Database& db)
{
    for (plat::data::SchemaObject& o : plat::data::schemaObjects(db))
        if (std::none_of(to.begin(), to.end(), [&](const auto& known) { return plat::data::sameObject(known, o); }))
            to.push_back(std::move(o));
}

} // namespace

std::vector<plat::data::SchemaObject> objectsOfScript(File file, const QString& text)
{
    std::vector<plat::data::SchemaObject> out;
    QString version = plat::data::sqlAsRead(text);
    {
        auto db = plat::data::Database::openMemory();
        db->executeScript(version);
        if (file == File::Contacts)
            contacts::makeEmptySearchIndex(*db);
        addNew(out, *db);
    }
    if (file == File::Contacts) {
        // The search index as an earlier version made it.
        auto db = plat::data::Database::openMemory();
        db->executeScript(version);
        contacts::makeEarlierSearchIndex(*db);
        addNew(out, *db);
    }
    for (const Change& c : kChanges) {
        if (c.file != file)
            continue;
        const QString now = plat::data::sqlAsRead(QString::fromUtf8(c.now));
        if (!version.contains(now))
            qFatal("the schema script no longer holds a text that an earlier version changed");
        version.replace(now, plat::data::sqlAsRead(QString::fromUtf8(c.before)));
        auto db = plat::data::Database::openMemory();
        db->executeScript(version);
        addNew(out, *db);
        addMissingColumns(*db, file);
        addNew(out, *db);
    }
    return out;
}

const std::vector<plat::data::SchemaObject>& ownObjects(File file)
{
    static const auto contacts = objectsOfScript(File::Contacts, script(File::Contacts));
    static const auto settings = objectsOfScript(File::Settings, script(File::Settings));
    return file == File::Contacts ? contacts : settings;
}

const std::vector<AddedColumn>& addedColumns(File file)
{
    static const std::vector<AddedColumn> contacts{
        {QStringLiteral("tbl_Fax"), QStringLiteral("F_Sent"), QStringLiteral("INTEGER")},
    };
    static const std::vector<AddedColumn> settings;
    return file == File::Contacts ? contacts : settings;
}

std::vector<std::vector<plat::data::Column>> acceptedColumns(File file, const QString& table)
{
    const auto& all = tables(file);
    const auto it = all.find(table);
    if (it == all.end())
        return {};
    std::vector<std::vector<plat::data::Column>> accepted{it->second};
    std::vector<plat::data::Column> older = it->second;
    const auto& added = addedColumns(file);
    for (auto a = added.rbegin(); a != added.rend(); ++a) {
        if (a->table != table)
            continue;
        if (older.empty() || older.back().name != a->column)
            break;
        older.pop_back();
        accepted.push_back(older);
    }
    return accepted;
}

void addMissingColumns(plat::data::Database& db, File file)
{
    for (const AddedColumn& a : addedColumns(file)) {
        const std::vector<plat::data::Column> has = plat::data::tableColumns(db, a.table);
        if (has.empty() || std::any_of(has.begin(), has.end(), [&](const plat::data::Column& c) {
                return c.name.compare(a.column, Qt::CaseInsensitive) == 0;
            }))
            continue;
        try {
            // Names from the table above, never from input.
            db.executeScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(a.table, a.column, a.definition));
        } catch (const plat::data::DbError&) {
            // Another PC may have added it meanwhile.
            const auto now = plat::data::tableColumns(db, a.table);
            if (std::none_of(now.begin(), now.end(), [&](const plat::data::Column& c) {
                    return c.name.compare(a.column, Qt::CaseInsensitive) == 0;
                }))
                throw;
        }
    }
}

void upgradeFilesInUse(QWidget* owner)
{
    std::vector<std::pair<QString, File>> files{{modMain.Con_Setting, File::Settings},
                                                {modMain.Con_Local_Phone, File::Contacts}};
    if (modMain.Con_Phone != modMain.Con_Local_Phone)
        files.emplace_back(modMain.Con_Phone, File::Contacts);
    for (const auto& [connection, file] : files) {
        std::shared_ptr<plat::data::Database> db;
        try {
            db = plat::data::Database::open(connection);
        } catch (const plat::data::DbError&) {
            continue; // a file that cannot be opened is told by the step that needs it
        }
        common::guard(owner, [&] { addMissingColumns(*db, file); }, NotUpgraded);
    }
}

bool isProgramTable(File file, const QString& name)
{
    for (const auto& [table, columns] : tables(file))
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace schema
