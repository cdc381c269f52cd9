#pragma once
// The rights window: the thirty access rights of one user (Sel_ID) as check
// boxes Chk1 .. Chk30 in ten rows of three, read from the right. Shown
// modally from the settings window's users frame.
#include "app/settings/user_form.h"

#include <QString>

#include <array>

class QCheckBox;

namespace plat::forms {
class Label;
}

namespace settings {
// The thirty rights in the order of the check boxes, with their captions.
struct AccessRight {
    const char* field;
    QString caption;
};
const std::array<AccessRight, 30>& accessRights();
} // namespace settings

class frm_Access : public settings::UserForm {
    Q_OBJECT

public:
    frm_Access();

    plat::forms::Label* lbl_User = nullptr;
    QFrame* Frame2 = nullptr;
    std::array<QCheckBox*, 30> Chk{}; // Chk1 .. Chk30

protected:
    void onLoad() override;
    void cmd_Save_Click() override;
};
