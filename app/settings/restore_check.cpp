/*
 * Checks an opened backup database against the program's schema for one kind of file. At the first
 * problem it throws RestoreRefused carrying the text to show. The problems are: any object outside
 * schema::ownObjects, any program table whose columns match none of the accepted sets, a contacts
 * file with no user, or a settings file with no settings row.
 */
#include "app/settings/restore_check.h"

#include "app/settings/settings_texts.h"
#include "platform/core/persian_text.h"
#include "platform/data/storage/database.h"

#include <algorithm>

namespace settings {

namespace tx = texts;
using plat::data::SchemaObject;

RestoreRefused::RestoreRefused(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

void checkRestorable(plat::data::Database& backup, schema::File file)
{
    // Judged by what each row's SQL makes, before any of it is compiled.
    for (const SchemaObject& o : plat::data::foreignObjects(backup, schema::ownObjects(file))) {
        const plat::data::DeclaredObject d = plat::data::declaredBy(o.sql);
        // A foreign object declared as a non-virtual program table gets the table message. Every
        // other foreign object gets the foreign-part message, so the first foreign object always
        // ends the check.
        if (d.type == QLatin1String("table") && !d.isVirtual && schema::isProgramTable(file, d.name))
            throw RestoreRefused(tx::BackupTableDiffers.arg(plat::isolatedLeftToRight(d.name)));
        throw RestoreRefused(tx::BackupForeignPart.arg(plat::isolatedLeftToRight(o.name)));
    }
    // A table as the program makes it, or as an older version made it.
    for (const auto& [table, columns] : schema::tables(file)) {
        const auto accepted = schema::acceptedColumns(file, table);
        // The table's column list has to equal one of the accepted lists exactly; a partial match
        // is refused.
        if (std::find(accepted.begin(), accepted.end(), plat::data::tableColumns(backup, table)) == accepted.end())
            throw RestoreRefused(tx::BackupTableDiffers.arg(plat::isolatedLeftToRight(table)));
    }
    // A contacts file needs at least one user, and a settings file at least one settings row.
    if (file == schema::File::Contacts && backup.scalar(QStringLiteral("SELECT count(*) FROM tbl_User")).toInt() == 0)
        throw RestoreRefused(tx::BackupWithoutUsers);
    if (file == schema::File::Settings && backup.scalar(QStringLiteral("SELECT count(*) FROM tbl_Setting")).toInt() == 0)
        throw RestoreRefused(tx::BackupWithoutSettings);
}

} // namespace settings
