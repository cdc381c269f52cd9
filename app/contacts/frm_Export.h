#pragma once
// The export: appends one chosen column (a mobile number or an e-mail address)
// of all contacts, or of the contacts of one group, to a text file, as one block
// with a header line. Reports success only once the file is written and closed.
#include "app/contacts/contact_export.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
class TitledFrame;
class XPButton;
} // namespace plat::forms

class frm_Export : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Export();

    plat::forms::Frame frame;

    plat::forms::TitledFrame* Frame1 = nullptr;
    plat::forms::Label* Label1 = nullptr;
    QRadioButton* Opt1 = nullptr; // Mobile
    QRadioButton* Opt2 = nullptr; // Mobile1
    QRadioButton* Opt3 = nullptr; // Email
    QRadioButton* Opt4 = nullptr; // Email1
    QRadioButton* Opt5 = nullptr; // Email2
    plat::forms::TitledFrame* Frame2 = nullptr;
    plat::forms::Label* Label2 = nullptr;
    QLineEdit* T1 = nullptr; // the output file
    plat::forms::XPButton* cmd_Select = nullptr;
    plat::forms::Label* Label21 = nullptr;
    QComboBox* Cbo = nullptr; // all contacts, or one group
    plat::forms::XPButton* cmd_Start = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;
    QPlainTextEdit* T2 = nullptr; // the list text while it is built

    plat::data::DataControl* Contact = nullptr;
    plat::data::DataControl* Group = nullptr;

    contacts::ExportColumn column() const;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void buildChoices();
    void buildCommands();
    void Cbo_Click();
    void cmd_Select_Click();
    void cmd_Start_Click();
    void chooseFile();
    void openGroup();
};
