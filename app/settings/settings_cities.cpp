// The prayer-time cities of the settings window's page "اوقاعات شرعي": the
// city table with its coordinates, the city whose times are announced and the
// preview of its five times for a chosen month and day. Not built yet: the
// coordinates frame stands empty and disabled, the city frame holds only the
// announcement option Azan, and the close keeps the saved city.
#include "app/settings/frm_Setting.h"

#include "platform/forms/builders.h"

void frm_Setting::buildCities()
{
    Frame8->setEnabled(false);
}

void frm_Setting::loadCities()
{
}

void frm_Setting::citiesBeforeSave()
{
}
