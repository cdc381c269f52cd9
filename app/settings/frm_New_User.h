#pragma once
// The new-user window: a name and a password; the new user gets all thirty
// rights. Shown modally from the settings window's users frame.
#include "app/settings/user_form.h"

class frm_New_User : public settings::UserForm {
    Q_OBJECT

public:
    frm_New_User();

protected:
    void onLoad() override;
    void cmd_Save_Click() override;
    void cmd_Cancel_Click() override;
};
