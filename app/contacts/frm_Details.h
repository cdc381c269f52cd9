#pragma once
// The contact card: one contact read-only, with its picture, its ten numbers
// (each with a dial icon), its postal codes and addresses, and four commands:
// edit it, write it an e-mail, open its web site, print its profile. Every
// activation reads the contact named by Detail_ID and the user's rights again.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Image;
class Label;
class PictureBox;
class TabSelector;
class XTab;
} // namespace plat::forms
namespace contacts {
class PictureCommand;
}

class frm_Details : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Details();

    plat::forms::Frame frame;

    plat::forms::Label* LName = nullptr;
    plat::forms::Image* Male = nullptr;
    plat::forms::Image* Female = nullptr;
    plat::forms::Image* Male1 = nullptr;
    plat::forms::Image* Female1 = nullptr;

    contacts::PictureCommand* cmd_Edit = nullptr;
    contacts::PictureCommand* cmd_Email = nullptr;
    contacts::PictureCommand* cmd_Website = nullptr;
    contacts::PictureCommand* cmd_Profile = nullptr;

    plat::forms::PictureBox* Picture1 = nullptr;
    plat::forms::PictureBox* PT = nullptr;
    plat::forms::Label* LT = nullptr;
    plat::forms::PictureBox* PA = nullptr;
    plat::forms::Label* LA = nullptr;
    plat::forms::TabSelector* tabs = nullptr;
    plat::forms::XTab* XTab = nullptr;
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;

    // The numbers T1..T10 with their dial icons C1..C10; T11 (postal code) and
    // T12 (address) show the field their lists Cbo and Cbo1 choose.
    QLineEdit* T[11] = {};           // T[1]..T[10]; T[0] unused
    plat::forms::Image* C[11] = {};  // C[1]..C[10]; C[0] unused
    QLineEdit* T11 = nullptr;
    QPlainTextEdit* T12 = nullptr;
    QComboBox* Cbo = nullptr;
    QComboBox* Cbo1 = nullptr;

    plat::data::DataControl* Contact = nullptr;
    plat::data::DataControl* Users = nullptr;
    plat::data::DataControl* Setting = nullptr;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void showTab(int i);
    void showPortrait();
    void cmd_Edit_Click();
    void cmd_Email_Click();
    void cmd_Website_Click();
    void cmd_Profile_Click();
    void dial(int i);
    QString field(const char* name) const;
};
