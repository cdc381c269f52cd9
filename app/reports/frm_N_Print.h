#pragma once
// The contact list's print chooser: portrait or landscape, then the contact-list
// report shown modal; the chooser closes when the report window has closed (also
// when the report could not be shown). One instance, shown modeless by the list.
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QRadioButton;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
class TitledFrame;
class XPButton;
} // namespace plat::forms

class frm_N_Print : public plat::forms::Form {
    Q_OBJECT

public:
    frm_N_Print();

    plat::forms::Frame frame;
    plat::forms::TitledFrame* Frame1 = nullptr;
    QRadioButton* Opt1 = nullptr; // portrait
    QRadioButton* Opt2 = nullptr; // landscape
    plat::forms::XPButton* cmd_Print = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;
    plat::data::DataControl* Setting = nullptr;

protected:
    void onLoad() override;

private:
    void cmd_Print_Click();
};
