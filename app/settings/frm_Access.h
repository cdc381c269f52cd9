#pragma once
// The rights window: the thirty access rights of one user (Sel_ID) as check
// boxes Chk1 .. Chk30 in ten rows of three, read from the right. Shown
// modally from the settings window's users frame (openFor).
#include "app/settings/user_form.h"

#include <array>

class QCheckBox;

namespace plat::forms {
class Label;
class TitledFrame;
} // namespace plat::forms

class frm_Access : public settings::UserForm {
    Q_OBJECT

public:
    frm_Access();

    // Shows the window modally for the user with that ID; an empty ID opens nothing.
    static void openFor(const QString& userId);

    plat::forms::Label* lbl_User = nullptr;
    plat::forms::TitledFrame* Frame2 = nullptr;
    std::array<QCheckBox*, 30> Chk{}; // Chk1 .. Chk30

protected:
    void onLoad() override;
    void cmd_Save_Click() override;
};
