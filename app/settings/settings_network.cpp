// The server database of the settings window's page "شبکه و چاپ": the
// option, the server file's path and the connection test. Not built yet: the
// network frame holds only the current user's name, and the close keeps the
// stored option and path.
#include "app/settings/frm_Setting.h"

void frm_Setting::buildNetwork()
{
}

void frm_Setting::networkPageShown()
{
}

void frm_Setting::networkBeforeSave()
{
}
