#pragma once
// The contact list's print chooser: portrait or landscape. Its print button
// tells the choice to the list that opened it (printChosen), which shows its
// report modally; the chooser closes when that has returned (also when the
// report could not be shown). One instance, shown modeless by the list (open).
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

    // Shows the chooser modeless; the chooser itself when it is one (not a stand-in).
    // Throws DbError when the settings row cannot be read (no chooser opens).
    static frm_N_Print* open();

    plat::forms::Frame frame;
    plat::forms::TitledFrame* Frame1 = nullptr;
    QRadioButton* Opt1 = nullptr; // portrait
    QRadioButton* Opt2 = nullptr; // landscape
    plat::forms::XPButton* cmd_Print = nullptr;
    plat::forms::XPButton* cmd_Cancel = nullptr;
    plat::data::DataControl* Setting = nullptr;

signals:
    // The print button, with the orientation chosen.
    void printChosen(bool landscape);

protected:
    void onLoad() override;

private:
    void cmd_Print_Click();
};
