#pragma once
// What the three user windows share: a modal window with the caption strip
// and no close picture, painted with the theme when it loads; the data
// control Users on the row being edited; the buttons cmd_Save and cmd_Cancel;
// and, for frm_New_User and frm_User, the frame with the name box T1 and the
// password box T2.
#include "app/modMain.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/registry.h"

class QLineEdit;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class TitledFrame;
class XPButton;
} // namespace plat::forms

namespace settings {

class UserForm : public plat::forms::Form {
    Q_OBJECT

public:
    plat::forms::Frame frame;
    plat::data::DataControl* Users = nullptr;
    plat::forms::TitledFrame* Frame1 = nullptr;
    QLineEdit* T1 = nullptr; // the user's name, bound to U_Name
    QLineEdit* T2 = nullptr; // a new password; never shows a stored one
    plat::forms::XPButton* cmd_Save = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;

    // The user the window is for (his ID as text), set by the opener before the load.
    QString userId;

protected:
    UserForm(const QString& name, const QString& caption, double widthTw, double heightTw);

    // For the openers of the windows of one user: shows the window T modally
    // for the user with that ID; an empty ID opens nothing.
    template <class T>
    static void openModalFor(const QString& userId)
    {
        if (userId.isEmpty())
            return;
        plat::forms::Form* f = plat::forms::unloaded<T>();
        if (auto* w = dynamic_cast<UserForm*>(f))
            w->userId = userId;
        f->showModal();
    }

    // Builds the frame " اطلاعات کاربر " with T1 and T2.
    void buildEntryFrame();
    // Places cmd_Save and cmd_Cancel (and the buttons given between them) in
    // one row from the right, at `topTw`.
    void placeButtons(double topTw, std::initializer_list<plat::forms::XPButton*> middle = {});
    // Opens Users on the row of tbl_User of the user the opener named.
    void openSelectedUser();
    // True when T1 and T2 may be stored; otherwise shows why, puts the focus
    // into T1 and gives false.
    bool entryAccepted();
    // Writes the row of Users; shows an error box and gives false when it
    // cannot (the user changed or deleted on another PC meanwhile, or any
    // other failure). The row keeps what was typed.
    bool writeUser();

    virtual void cmd_Save_Click() = 0;
    virtual void cmd_Cancel_Click();
};

} // namespace settings
