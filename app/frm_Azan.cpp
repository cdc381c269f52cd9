/*
 * Builds the prayer-time pop-up and runs its short life. announce unloads any pop-up still open,
 * then fills a form from forms::instance with the moment's word and the city and shows it. onLoad
 * puts the form in the lower right corner of the desktop's free area and starts TExit. onActivate
 * starts TExit again and picks the label text by matching event_ against the moment words. When
 * TExit fires, it turns itself off and unloads the form.
 */
#include "app/frm_Azan.h"

#include "app/main_pictures.h"
#include "app/main_texts.h"
#include "platform/core/units.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"
#include "platform/forms/twips.h"

#include <array>

using namespace plat;

RURAR_REGISTER_FORM(frm_Azan);

frm_Azan::frm_Azan() : Form(QStringLiteral("frm_Azan"), Border::FixedSingle)
{
    setShowInTaskbar(false);
    setStartPosition(StartPosition::Manual);
    setBackColor(forms::DesignBackColor);
    setSizeTw(4485, 840);

    Background = forms::make<forms::Image>(this, QStringLiteral("Background"), {0, 0, 4485, 840});
    Background->setStretch(true);
    Background->setPicture(AzanBackground(QSize(twipsToPx(4485), twipsToPx(840))));

    LAzan = forms::make<forms::Label>(this, QStringLiteral("LAzan"), {60, 180, 4380, 510});
    LAzan->setFont(forms::designFont(QStringLiteral("B Traffic"), 14.25, true));
    LAzan->setForeColor(forms::Maroon);
    LAzan->setAlignment(Qt::AlignCenter);
    LAzan->setElideMode(Qt::ElideRight); // a city name of 50 letters ends with an ellipsis

    TExit = forms::named(new forms::Timer(this, 40000, false), QStringLiteral("TExit"));
    connect(TExit, &forms::Timer::tick, this, [this] {
        // The timer is turned off before the unload, so it cannot fire a second time on a form
        // that is already closing.
        TExit->setEnabled(false);
        unload();
    });
}

void frm_Azan::announce(int moment, const QString& city)
{
    // The words of the five moments, in the order of the times.
    static const std::array<const char*, 5> events = {"sobh", "tkhorshid", "zohr", "gkhorshid", "magreb"};
    if (frm_Azan* open = forms::find<frm_Azan>())
        open->unload();
    auto* popUp = forms::instance<frm_Azan>();
    // moment indexes events directly, so it must be 0 to 4. The word stored here must be one that
    // onActivate's table knows.
    popUp->event_ = QLatin1String(events[size_t(moment)]);
    popUp->city_ = city;
    popUp->show();
}

void frm_Azan::onLoad()
{
    // The lower right corner of the desktop's free area.
    const QRectF a = forms::desktopAreaTw();
    // The form is 4485 by 840 twips. Subtracting 4560 and 1350 leaves a gap of 75 twips on the
    // right and 510 twips below the form, so it sits just inside the corner.
    moveTw(a.x() + a.width() - 4560, a.y() + a.height() - 1350);
    // Runs from the load, so the pop-up closes also when it never becomes active.
    TExit->setEnabled(true);
}

void frm_Azan::onActivate()
{
    // Activation starts the 40-second limit again, so a pop-up that gets focus late still stays
    // open for the full time.
    TExit->setEnabled(true);
    static const std::array<std::pair<const char*, const QString*>, 5> texts = {{
        {"sobh", &mainTexts::AzanSobh},
        {"tkhorshid", &mainTexts::AzanTolo},
        {"zohr", &mainTexts::AzanZohr},
        {"gkhorshid", &mainTexts::AzanGorob},
        {"magreb", &mainTexts::AzanMagreb},
    }};
    // The words here must match announce's list. An event_ with no entry leaves the label's text
    // unchanged.
    for (const auto& [event, text] : texts)
        if (event_ == QLatin1String(event))
            LAzan->setText(*text + city_);
}
