#pragma once
// The settings window's page "کاربردي": the users (fram_User) and the contact
// groups (fram_Group). The backup frame of the same page is the window's own.
//
//   General = new settings::GeneralPage(this, XTab->page(0));
//   General->open();       // in the window's load: the groups and the users
//   General->load();       // the group list, the first user picked
//   General->activated();  // the window was activated: the users read again (throws DbError)
#include <QObject>
#include <QString>

class QLineEdit;
class QListWidget;
class QWidget;

namespace plat::data {
class DataControl;
class DataCombo;
} // namespace plat::data
namespace plat::forms {
class Form;
class Label;
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace settings {

class GeneralPage : public QObject {
    Q_OBJECT

public:
    // Builds the page into `page` of `window`.
    GeneralPage(plat::forms::Form* window, QWidget* page);

    // Users.
    plat::forms::TitledFrame* fram_User = nullptr;
    plat::data::DataCombo* DCombo = nullptr;
    QLineEdit* txtPass = nullptr;
    plat::forms::Label* Label6 = nullptr;
    plat::forms::Label* Label5 = nullptr;
    plat::forms::XPButton* cmd_U_Edit = nullptr;
    plat::forms::XPButton* cmd_U_Add = nullptr;
    plat::forms::XPButton* cmd_Access = nullptr;
    // Groups.
    plat::forms::TitledFrame* fram_Group = nullptr;
    QLineEdit* txtGroup = nullptr;
    QListWidget* ListBox = nullptr;
    plat::forms::XPButton* cmd_Add = nullptr;
    plat::forms::XPButton* cmd_Edit = nullptr;
    plat::forms::XPButton* cmd_Del = nullptr;

    plat::data::DataControl* Group = nullptr; // tbl_Group
    plat::data::DataControl* Users = nullptr; // every user, for the picker

    // Reads the groups and the users.
    void open();
    // Lists the groups and picks the first user.
    void load();
    // Reads the users again and picks the first.
    void activated();

private:
    void pickFirstUser();
    void pickerChanged();

    void cmd_U_Edit_Click();
    void cmd_U_Add_Click();
    void cmd_Access_Click();
    // The ID of the user picked in the list, as text; empty when none is picked.
    QString pickedUserId() const;

    bool refillGroups();
    void ListBox_Click();
    void cmd_Add_Click();
    void cmd_Edit_Click();
    void cmd_Del_Click();
    bool groupNameTaken(const QString& name, const QString& pickedName) const;
    bool groupNameAccepted(const QString& name, const QString& pickedName = {});

    plat::forms::Form* window_;
};

} // namespace settings
