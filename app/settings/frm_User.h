#pragma once
// The user-edit window: a new name and a new password for one user (its opener's),
// or his deletion with his messages. Shown modally from the settings window's
// users frame (openFor).
#include "app/settings/user_form.h"

class frm_User : public settings::UserForm {
    Q_OBJECT

public:
    frm_User();

    // Shows the window modally for the user with that ID; an empty ID opens nothing.
    static void openFor(const QString& userId);

    plat::forms::XPButton* cmd_Del = nullptr;

protected:
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void cmd_Save_Click() override;

private:
    void cmd_Del_Click();
};
