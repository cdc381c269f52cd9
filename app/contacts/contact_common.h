#pragma once
// What the contact windows share beside the window kit: the texts of the
// failures they report, and the group list.
//
//     common::guard(this, [&] { Contact->refresh(); }, contacts::failures::Read);
//     contacts::openGroups(Group);
//     Cbo->addItems(contacts::groupNames(Group));
#include "app/common/guard.h"

#include <QString>
#include <QStringList>

namespace plat::data {
class DataControl;
}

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
// The desktop could not dial, write a mail or open a web site (no program
// for it, or nothing to hand over).
inline const QString DialFailed = QStringLiteral(".تماس با اين شماره انجام نشد. برنامه اي براي تماس تلفني در اين رايانه پيدا نشد");
inline const QString MailFailed = QStringLiteral(".نوشتن نامه الکترونيکي انجام نشد. برنامه اي براي نامه الکترونيکي در اين رايانه پيدا نشد");
inline const QString WebFailed = QStringLiteral(".وب سايت باز نشد. برنامه اي براي نمايش وب سايت در اين رايانه پيدا نشد");
// The export file could not be written.
inline const QString ExportFailed = QStringLiteral(".امکان ذخيره اطلاعات در اين مسير وجود ندارد");
// The chosen group has nothing in the chosen column.
inline const QString ExportGroupEmpty = QStringLiteral(".در اين گروه اطلاعاتي براي انتقال وجود ندارد");
} // namespace messages

// The error boxes of the contact windows' commands (common::guard).
namespace failures {
inline const common::FailureText Read{messages::ReadFailed, messages::RowChanged};
inline const common::FailureText Save{messages::SaveFailed, messages::RowChanged};
inline const common::FailureText Delete{messages::DeleteFailed, messages::RowChanged};
} // namespace failures

// The contact list's delete question, naming the contact by its first and
// last name, else by its organisation; a contact with neither is "this
// contact". The name is isolated, so that a Latin name keeps its order.
QString deletePrompt(const QString& first, const QString& last, const QString& company);

// Gives the data control every row of tbl_Group (Con_Phone) and reads it.
void openGroups(plat::data::DataControl* group);
// G_Name of every row the data control holds, in record order.
QStringList groupNames(const plat::data::DataControl* group);

} // namespace contacts
