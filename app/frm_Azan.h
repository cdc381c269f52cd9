#pragma once
// The prayer-time pop-up: a small window in the lower right corner of the
// screen that names the moment (Azan_Event) and the city (Azan_City), and
// closes itself 40 seconds after it opened. It plays no sound.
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

    plat::forms::Image* Background = nullptr;
    plat::forms::Label* LAzan = nullptr;
    plat::forms::Timer* TExit = nullptr; // 40 s

protected:
    void onLoad() override;
    void onActivate() override;
};
