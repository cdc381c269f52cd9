#pragma once
// What the contact windows share: the logged-in user's rights, the error boxes
// of a failed read or write, and the guard around handlers that touch the
// database.
//
//     if (contacts::guard(this, [&] { Contact->refresh(); })) ...   // false: an error box was shown
//     cmd_Edit->setEnabled(contacts::right(Users, "C_Edit"));
#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace plat::data {
class DataControl;
class DbError;
} // namespace plat::data

namespace contacts {

// Messages of our own, for failures the windows report.
namespace messages {
// A write of a contact that someone else changed or deleted meanwhile.
inline const QString RowChanged = QStringLiteral(".اين مخاطب در اين فاصله در رايانه ديگري تغيير کرده يا حذف شده است");
// A save that did not reach the database (file locked, share gone, disk full).
inline const QString SaveFailed = QStringLiteral(".ذخيره اطلاعات انجام نشد");
// A deletion that did not reach the database.
inline const QString DeleteFailed = QStringLiteral(".حذف مخاطب انجام نشد");
// The contacts could not be read.
inline const QString ReadFailed = QStringLiteral(".خواندن اطلاعات از پايگاه داده انجام نشد");
// The contact's web address is no http or https address.
inline const QString BadWebAddress = QStringLiteral(".آدرس وب سايت اين مخاطب معتبر نيست");
// The export file could not be written.
inline const QString ExportFailed = QStringLiteral(".امکان ذخيره اطلاعات در اين مسير وجود ندارد");
} // namespace messages

// True when the current row of the rights row set holds true in that column;
// false without a current row.
bool right(plat::data::DataControl* users, const char* column);

// Shows the error box that fits a database failure: RowChanged or RowGone
// give messages::RowChanged, any other kind `fallback`.
void showDbError(QWidget* owner, const plat::data::DbError& e, const QString& fallback);

// Runs f; a failure of the database or of anything else it throws shows an
// error box with `fallback` (see showDbError) and gives false.
template <class F>
bool guard(QWidget* owner, F&& f, const QString& fallback = messages::ReadFailed);

void showFailure(QWidget* owner, std::exception_ptr e, const QString& fallback);

template <class F>
bool guard(QWidget* owner, F&& f, const QString& fallback)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        showFailure(owner, std::current_exception(), fallback);
        return false;
    }
}

} // namespace contacts
