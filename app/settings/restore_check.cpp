#include "app/settings/restore_check.h"

#include "app/contacts/contact_index.h"
#include "app/settings/settings_texts.h"
#include "platform/core/persian_text.h"
#include "platform/data/database.h"

#include <algorithm>

namespace settings {

namespace tx = texts;
using plat::data::SchemaObject;

RestoreRefused::RestoreRefused(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

namespace {

bool isVirtualTable(const SchemaObject& o)
{
    return o.type == QLatin1String("table") && o.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
}

// Code in the file that the program did not write: a view, an index on an
// expression or with a WHERE clause, or a trigger or virtual table other than
// the contacts search index's own.
bool foreignCode(plat::data::Database& backup, const SchemaObject& o, schema::File file)
{
    if (o.type == QLatin1String("view"))
        return true;
    if (o.type == QLatin1String("index"))
        return plat::data::indexRunsCode(backup, o);
    if (o.type != QLatin1String("trigger") && !isVirtualTable(o))
        return false;
    if (file != schema::File::Contacts)
        return true;
    const std::vector<SchemaObject> own = contacts::searchIndexObjects();
    return std::find(own.begin(), own.end(), o) == own.end();
}

} // namespace

void checkRestorable(plat::data::Database& backup, schema::File file)
{
    for (const SchemaObject& o : plat::data::schemaObjects(backup))
        if (foreignCode(backup, o, file))
            throw RestoreRefused(tx::BackupForeignPart.arg(plat::isolatedLeftToRight(o.name)));
    // A table as the program makes it, or as an older version made it.
    for (const auto& [table, columns] : schema::tables(file)) {
        const auto accepted = schema::acceptedColumns(file, table);
        if (std::find(accepted.begin(), accepted.end(), plat::data::tableColumns(backup, table)) == accepted.end())
            throw RestoreRefused(tx::BackupTableDiffers.arg(plat::isolatedLeftToRight(table)));
    }
    if (file == schema::File::Contacts && backup.scalar(QStringLiteral("SELECT count(*) FROM tbl_User")).toInt() == 0)
        throw RestoreRefused(tx::BackupWithoutUsers);
    if (file == schema::File::Settings && backup.scalar(QStringLiteral("SELECT count(*) FROM tbl_Setting")).toInt() == 0)
        throw RestoreRefused(tx::BackupWithoutSettings);
}

} // namespace settings
