#pragma once
// The tools window: asks for the reminder, received-messages and sent-messages
// reports, each for all rows or for a range of Shamsi dates, and opens the
// calendar. It hands each report window its range, or the rows of its Sent
// selection, when it opens it.
#include "app/reports/report_rules.h"
#include "platform/forms/colours.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

#include <optional>

class QRadioButton;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class MaskEdBox;
class TitledFrame;
class XPButton;
} // namespace plat::forms

class frm_Tools : public plat::forms::Form {
    Q_OBJECT

public:
    static constexpr double WidthTw = 6735;
    static constexpr double HeightTw = 7725;
    // Back colours of the date boxes
    static constexpr qint64 BoxOffColor = plat::forms::DesignBackColor;
    static constexpr qint64 BoxOnColor = plat::forms::White;

    frm_Tools();

    plat::forms::Frame frame;
    plat::data::DataControl* Users = nullptr;   // the logged-in user's row
    plat::data::DataControl* Sent = nullptr;    // the sent-messages report's rows

    plat::forms::TitledFrame* Frame1 = nullptr; // reminders
    plat::forms::TitledFrame* Frame2 = nullptr; // received messages
    plat::forms::TitledFrame* Frame3 = nullptr; // sent messages
    QRadioButton *Opt1 = nullptr, *Opt2 = nullptr, *Opt3 = nullptr, *Opt4 = nullptr, *Opt5 = nullptr,
                 *Opt6 = nullptr;
    plat::forms::MaskEdBox *T1 = nullptr, *T2 = nullptr, *T3 = nullptr, *T4 = nullptr, *T5 = nullptr,
                           *T6 = nullptr;
    plat::forms::XPButton* cmd_R_Print = nullptr;
    plat::forms::XPButton* cmd_I_Print = nullptr;
    plat::forms::XPButton* cmd_S_Print = nullptr;
    plat::forms::XPButton* cmd_Calander = nullptr;

protected:
    void onLoad() override;

private:
    struct Report {
        plat::forms::TitledFrame** frame;
        const char* frameName;
        const QString* title;
        QRadioButton** all;
        const char* allName;
        const QString* allCaption;
        QRadioButton** range;
        const char* rangeName;
        const QString* rangeCaption;
        plat::forms::MaskEdBox** from;
        const char* fromName;
        plat::forms::MaskEdBox** to;
        const char* toName;
        plat::forms::XPButton** button;
        const char* buttonName;
    };
    void buildReport(const Report& r, double top);
    // The dates of a frame's range; none when its "all" option is chosen.
    std::optional<reports::DateRange> reminderRange() const;
    std::optional<reports::DateRange> receivedRange() const;
    static std::optional<reports::DateRange> rangeOf(const QRadioButton* chosen, const plat::forms::MaskEdBox* from,
                                                     const plat::forms::MaskEdBox* to);
    void enableRange(plat::forms::MaskEdBox* from, plat::forms::MaskEdBox* to, bool on);
    // False, after an error box, when the frame's range is chosen and one of its
    // dates is not typed whole; the focus goes to that box.
    bool rangeTypedWhole(const QRadioButton* chosen, plat::forms::MaskEdBox* from, plat::forms::MaskEdBox* to);
    void cmd_R_Print_Click();
    void cmd_I_Print_Click();
    void cmd_S_Print_Click();
    void cmd_Calander_Click();
};
