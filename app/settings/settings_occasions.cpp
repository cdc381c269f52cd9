// The occasions of the settings window's page "مناسبت ها": the list of
// occasions, their date and text, add, edit, delete and search. Not built yet:
// the frame holds only its option Check14.
#include "app/settings/frm_Setting.h"


void frm_Setting::buildOccasions()
{
}

void frm_Setting::loadOccasions()
{
}

void frm_Setting::occasionsPageShown()
{
}
