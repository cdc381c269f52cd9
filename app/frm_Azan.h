#pragma once
// The prayer-time pop-up: a small window in the lower right corner of the
// screen that names the moment and the city its opener gives, and
// closes itself 40 seconds after it opened. It plays no sound.
//
//   frm_Azan::announce(2, city);   // noon in `city`; a pop-up still open gives way
#include "platform/forms/form.h"

namespace plat::forms {
class Image;
class Label;
class Timer;
} // namespace plat::forms

class frm_Azan : public plat::forms::Form {
    Q_OBJECT

public:
    frm_Azan();

    // Shows the pop-up for moment `moment` (0 dawn .. 4 maghrib) in `city`. A
    // pop-up still open gives way to the new announcement.
    static void announce(int moment, const QString& city);

    plat::forms::Image* Background = nullptr;
    plat::forms::Label* LAzan = nullptr;
    plat::forms::Timer* TExit = nullptr; // 40 s

protected:
    void onLoad() override;
    void onActivate() override;

private:
    QString event_; // the moment's word: "sobh", "tkhorshid", "zohr", "gkhorshid" or "magreb"
    QString city_;
};
