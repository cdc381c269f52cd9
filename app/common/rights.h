#pragma once
// The user's thirty access rights: declared once here, in the order and with
// the captions of the rights window's boxes Chk1 .. Chk30, and read in one
// place from the logged-in user's tbl_User row.
//
//   using common::Right;
//   const common::UserRights rights = common::readUserRights();   // throws DbError
//   cmd_Edit->setEnabled(rows && rights.has(Right::C_Edit));
//   cmd_Fax->setEnabled(rights.any({Right::F_Send, Right::F_Recive, Right::F_View}));
//
//   // A window that enables whole controls by rights declares them once:
//   static const QList<common::Gate> gates = {{"cmd_Add", {Right::C_Add}}, {"fram_User", {Right::P_User}}};
//   common::applyGates(this, gates, rights);          // on every activation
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

class QWidget;

namespace plat::data {
class DataControl;
class Recordset;
} // namespace plat::data

namespace common {

enum class Right {
    C_Add, C_Edit, C_Del, R_Add, R_Edit, R_Del, P_Tools, S_Email, C_Print, P_Detail,
    P_Export, P_Group, F_Send, F_Recive, F_View, M_Window, M_Sent, M_Del, P_Backup, P_Restore,
    P_User, P_Need, S_Window, P_Skin, P_Lock, P_Column, P_Monasebat, P_Ogat, P_Print, P_Network,
};
inline constexpr int RightCount = 30;

struct RightInfo {
    Right right;
    QString field;   // the column of tbl_User
    QString caption; // the caption of its box in the rights window
};

// The thirty rights in the order of the boxes Chk1 .. Chk30.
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

// A control that rights enable: its name in the window and the rights of
// which one suffices.
struct Gate {
    QString control;
    QList<Right> anyOf;
};

// Enables each gated control of the window when the user has one of its
// rights, and disables it otherwise.
void applyGates(QWidget* window, const QList<Gate>& gates, const UserRights& rights);

} // namespace common
