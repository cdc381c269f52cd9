#pragma once
// The calendar window: hosts the calendar control of the library Vezidare,
// opens on today's date and shows the yearly occasion of the day chosen in it.
// The window is taller while the chosen day has an occasion.
#include "libs/calendar/Vezidare.h"
#include "platform/com/control.h"
#include "platform/com/dispatch.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"

class QLineEdit;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Label;
}

class frm_Calander : public plat::forms::Form {
    Q_OBJECT

public:
    static constexpr double WidthTw = 5505;
    static constexpr double HeightWithOccasionTw = 6255;
    static constexpr double HeightWithoutOccasionTw = 3990;

    frm_Calander();

    plat::forms::Frame frame;
    // The control, created by class id when the window loads.
    plat::com::ComPtr<vezidare::_Calendar> Calendar;
    plat::forms::Label* LOnvan = nullptr;     // the occasion's heading
    plat::forms::Label* LMonasebat = nullptr; // Des of the occasion found
    QLineEdit* TShamsi = nullptr;             // hidden: the chosen date, then its month and day
    plat::data::DataControl* Monasebat = nullptr;

    // The control's widget while the window is loaded, else nullptr.
    QWidget* calendarWidget() const;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    void createCalendar();
    void releaseCalendar();
    void lookUpOccasion();

    plat::com::ComPtr<plat::com::IControl> control_;
    plat::com::ComPtr<plat::com::EventSink> sink_;
};
