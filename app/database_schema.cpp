#include "app/database_schema.h"

#include <QFile>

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

bool isProgramTable(File file, const QString& name)
{
    for (const auto& [table, columns] : tables(file))
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace schema
