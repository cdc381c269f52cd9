#pragma once
// The contact card: one contact read-only, with its picture, its ten numbers
// (each with a dial icon), its postal codes and addresses, and four commands:
// edit it, write it an e-mail, open its web site, print its profile. Every
// activation reads the contact its opener names again; the user's rights are
// read at the load and when told that they changed.
#include "app/common/rights.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <array>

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
class TabStrip;
class TitledFrame;
class XTab;
} // namespace plat::forms
namespace contacts {
class PictureCommand;
}

class frm_Details : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Details();

    // Shows the card of the contact with that ID, modeless.
    static void openFor(const QString& contactId);

    // The contact shown (its ID as text), set by the opener; read at each activation.
    QString contactId;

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

    plat::forms::TabStrip* Picture1 = nullptr; // the tabs PT/LT (numbers) and PA/LA (addresses)
    plat::forms::PictureBox* PT = nullptr;
    plat::forms::Label* LT = nullptr;
    plat::forms::PictureBox* PA = nullptr;
    plat::forms::Label* LA = nullptr;
    plat::forms::XTab* XTab = nullptr;
    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::TitledFrame* Frame2 = nullptr;

    // The numbers T1..T10 with their dial icons C1..C10; T11 (postal code) and
    // T12 (address) show the field their lists Cbo and Cbo1 choose.
    QLineEdit *T1 = nullptr, *T2 = nullptr, *T3 = nullptr, *T4 = nullptr, *T5 = nullptr;
    QLineEdit *T6 = nullptr, *T7 = nullptr, *T8 = nullptr, *T9 = nullptr, *T10 = nullptr;
    plat::forms::Image *C1 = nullptr, *C2 = nullptr, *C3 = nullptr, *C4 = nullptr, *C5 = nullptr;
    plat::forms::Image *C6 = nullptr, *C7 = nullptr, *C8 = nullptr, *C9 = nullptr, *C10 = nullptr;
    QLineEdit* T11 = nullptr;
    QPlainTextEdit* T12 = nullptr;
    QComboBox* Cbo = nullptr;
    QComboBox* Cbo1 = nullptr;

    plat::data::DataControl* Contact = nullptr;

    // Number box Ti and its dial icon Ci, i = 1..10.
    QLineEdit* numberBox(int i) const { return numbers_[size_t(i - 1)]; }
    plat::forms::Image* dialIcon(int i) const { return icons_[size_t(i - 1)]; }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void buildHeading();
    void buildTabs();
    void buildNumbers();
    void buildAddresses();
    void showPortrait();
    void applyCommands(); // by the contact shown and the rights
    void cmd_Edit_Click();
    void cmd_Email_Click();
    void cmd_Website_Click();
    void cmd_Profile_Click();
    void dial(int i);
    QString field(const char* name) const;

    std::array<QLineEdit*, 10> numbers_{};
    std::array<plat::forms::Image*, 10> icons_{};
    common::UserRights rights_;
    bool shown_ = false; // a contact is shown
};
