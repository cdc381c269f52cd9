#pragma once
// The rights window: the access rights of one user (its opener's) as check boxes
// Chk1, Chk2, ... in rows of three, read from the right, one box per right of
// the rights table (rights.h); the frame and the window grow with its rows.
// Shown modally from the settings window's users frame (openFor).
#include "app/common/rights.h"
#include "app/settings/user_form.h"

#include <QRectF>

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
    std::array<QCheckBox*, common::RightCount> Chk{}; // Chk1, Chk2, ...

    // Where the window puts the boxes of `rights` rights, in twips.
    struct Layout {
        double heightTw;     // the window
        QRectF frameTw;      // Frame2, in the window
        double buttonsTopTw; // cmd_Save and cmd_Cancel
        QRectF boxTw(int index) const; // box `index` (from 0), in the frame
    };
    static Layout layoutFor(int rights);

protected:
    void onLoad() override;
    void cmd_Save_Click() override;
};
