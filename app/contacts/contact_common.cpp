#include "app/contacts/contact_common.h"

#include "platform/data/data_control.h"
#include "platform/data/db_error.h"
#include "platform/dialogs/messagebox.h"

#include <QtDebug>

namespace contacts {

bool right(plat::data::DataControl* users, const char* column)
{
    if (!users)
        return false;
    const plat::data::Recordset* rs = users->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow() || rs->fieldIndex(QString::fromLatin1(column)) < 0)
        return false;
    return rs->value(QString::fromLatin1(column)).toBool();
}

void showDbError(QWidget* owner, const plat::data::DbError& e, const QString& fallback)
{
    using plat::data::ErrorKind;
    qWarning("contacts: %s", e.what());
    const bool changed = e.kind() == ErrorKind::RowChanged || e.kind() == ErrorKind::RowGone;
    plat::dialogs::errorBox(owner, changed ? messages::RowChanged : fallback);
}

void showFailure(QWidget* owner, std::exception_ptr e, const QString& fallback)
{
    try {
        std::rethrow_exception(e);
    } catch (const plat::data::DbError& d) {
        showDbError(owner, d, fallback);
    } catch (const std::exception& x) {
        qWarning("contacts: %s", x.what());
        plat::dialogs::errorBox(owner, fallback);
    } catch (...) {
        plat::dialogs::errorBox(owner, fallback);
    }
}

} // namespace contacts
