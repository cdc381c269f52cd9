#pragma once
// The user's access rights: declared once here, in the order and with the
// captions of the rights window's boxes, and read in one place from the
// logged-in user's tbl_User row.
//
//   using common::Right;
//   const common::UserRights rights = common::readUserRights();   // throws DbError
//   cmd_Edit->setEnabled(rows && rights.has(Right::C_Edit));
//   cmd_Fax->setEnabled(rights.any({Right::F_Send, Right::F_Recive, Right::F_View}));
//
//   // A window that enables whole controls by rights declares them once:
//   const QList<common::Gate> gates = {{cmd_Add, {Right::C_Add}}, {fram_User, {Right::P_User}}};
//   common::applyGates(gates, rights);                // at its load
//
//   // A window reads the rights at its load and again when told that they
//   // changed (Change::Rights), never on activation:
//   common::followRights(this, [this](const common::UserRights& r) { common::applyGates(gates, r); });
//
//   // A window that keeps the user's row in a data control of its own:
//   common::selectLoggedInUser(Users);  Users->refresh();
//   const common::UserRights rights = common::rightsOf(*Users->recordset());
//
//   for (const common::RightInfo& r : common::allRights()) box(r.caption)->bind(r.field);   // the rights window
//
// A missing row (no user logged in, a user deleted meanwhile) means no
// rights; so does a right that is false or null.
#include <QList>
#include <QString>

#include <array>
#include <bitset>
#include <initializer_list>

#include <functional>

class QWidget;

namespace plat::forms {
class Form;
}
namespace plat::data {
class DataControl;
class Recordset;
} // namespace plat::data

namespace common {

// The rights, declared once: each right's name (its enumerator and its column
// of tbl_User) and the caption of its box in the rights window, in the order of
// the boxes Chk1, Chk2, ... . A new right is one line here and one column of
// tbl_User in the contacts schema; the rights window sizes itself to them.
#define RURAR_RIGHTS(X) \
    X(C_Add, "امکان اضافه کردن مخاطب") \
    X(C_Edit, "امکان ويرايش مخاطب") \
    X(C_Del, "امکان حذف کردن مخاطب") \
    X(R_Add, "امکان افزودن يادآور") \
    X(R_Edit, "امکان ويرايش يادآور") \
    X(R_Del, "امکان حذف يادآور") \
    X(P_Tools, "امکان دسترسي به ابزارها") \
    X(S_Email, "امکان ارسال ايميل") \
    X(C_Print, "امکان گزارش گيري و چاپ") \
    X(P_Detail, "امکان مشاهده جزئيات مخاطب") \
    X(P_Export, "امکان خروجي گرفتن به txt") \
    X(P_Group, "امکان تعريف و حذف گروه") \
    X(F_Send, "امکان ارسال فکس") \
    X(F_Recive, "امکان دريافت فکس") \
    X(F_View, "امکان مشاهده فکس ها") \
    X(M_Window, "امکان مشاهده صفحه پيام ها") \
    X(M_Sent, "امکان ارسال پيام") \
    X(M_Del, "امکان حذف پيام") \
    X(P_Backup, "امکان پشتيبان گيري") \
    X(P_Restore, "امکان بازيابي اطلاعات") \
    X(P_User, "امکان مديريت کاربران") \
    X(P_Need, "امکان مشاهده شماره هاي ضروري") \
    X(S_Window, "امکان مشاهده صفحه تنظيمات") \
    X(P_Skin, "امکان تغيير پوسته برنامه") \
    X(P_Lock, "امکان دسترسي به تنظيمات قفل") \
    X(P_Column, "امکان دسترسي به تنظيمات ستون ها") \
    X(P_Monasebat, "امکان دسترسي به مناسبت ها") \
    X(P_Ogat, "امکان دسترسي به اوقات شرعي") \
    X(P_Print, "امکان دسترسي به تنظيمات چاپ") \
    X(P_Network, "امکان دسترسي به تنظيمات شبکه")

enum class Right {
#define RURAR_RIGHT_ENUMERATOR(name, caption) name,
    RURAR_RIGHTS(RURAR_RIGHT_ENUMERATOR)
#undef RURAR_RIGHT_ENUMERATOR
};

inline constexpr int RightCount = 0
#define RURAR_RIGHT_ONE(name, caption) +1
    RURAR_RIGHTS(RURAR_RIGHT_ONE)
#undef RURAR_RIGHT_ONE
    ;

struct RightInfo {
    Right right;
    QString field;   // the column of tbl_User
    QString caption; // the caption of its box in the rights window
};

// The rights in the order of the boxes Chk1, Chk2, ... .
const std::array<RightInfo, RightCount>& allRights();
const QString& fieldOf(Right right);

class UserRights {
public:
    UserRights() = default; // no rights

    bool has(Right right) const { return granted_.test(size_t(right)); }
    bool any(std::initializer_list<Right> rights) const;
    bool none() const { return granted_.none(); }

private:
    friend UserRights rightsOf(const plat::data::Recordset& row);
    std::bitset<RightCount> granted_;
};

// The rights of the record set's current row; none without a current row.
UserRights rightsOf(const plat::data::Recordset& row);

// Gives the data control the logged-in user's tbl_User row (User_ID) as its
// record source; a User_ID that is no number selects no row.
void selectLoggedInUser(plat::data::DataControl* users);

// One read of the logged-in user's row. Throws plat::data::DbError when the
// contacts database cannot be read.
UserRights readUserRights();

// A control that rights enable, and the rights of which one suffices.
struct Gate {
    QWidget* control = nullptr;
    QList<Right> anyOf;
};

// Enables each gated control when the user has one of its rights, and
// disables it otherwise. Throws std::logic_error, before it changes anything,
// when a gate has no control (one not built yet).
void applyGates(const QList<Gate>& gates, const UserRights& rights);

// Calls `apply` with the logged-in user's rights each time a change of them
// is told (Change::Rights, setting_changes.h), while `window` is loaded. The
// rights are read once for every window that follows them, as a command
// reads (the notice comes from the user's save); when they cannot be read,
// that is told once in an error box and `apply` gets no rights.
void followRights(plat::forms::Form* window, std::function<void(const UserRights&)> apply);
// The notice itself: reads the rights and hands them to the windows that follow them.
void rightsChanged();

} // namespace common
