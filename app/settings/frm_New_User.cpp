/*
 * Builds the new-user window from the shared entry frame and buttons, with the name box bound to
 * U_Name. On load it opens an empty query of tbl_User and adds a new row. Saving fills that row
 * with every right set to true, the password hash and the name, then writes it.
 */
#include "app/settings/frm_New_User.h"

#include "app/common/theme.h"
#include "app/modMain.h"
#include "app/modSecurity.h"
#include "app/common/rights.h"
#include "app/settings/settings_texts.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/registry.h"

#include <QLineEdit>

using namespace plat;

RURAR_REGISTER_FORM(frm_New_User);

frm_New_User::frm_New_User() : UserForm(QStringLiteral("frm_New_User"), settings::texts::NewUserCaption, 5400, 2715)
{
    buildEntryFrame();
    placeButtons(2070);
    data::bind(T1, Users, QStringLiteral("U_Name"));
}

void frm_New_User::onLoad()
{
    // Only the new row is used, so no stored user is read.
    Users->setConnectionString(modMain.Con_Phone);
    // WHERE 0 = 1 matches no row, so the recordset carries the table's columns but none of its
    // data.
    Users->setRecordSource(QStringLiteral("SELECT * FROM tbl_User WHERE 0 = 1"));
    Users->refresh();
    common::paintTheme(this);
    // The new row is added after the refresh; cmd_Cancel_Click drops it again with cancelUpdate.
    Users->recordset()->addNew();
}

void frm_New_User::cmd_Save_Click()
{
    // When entryAccepted refuses the entry, the new row is left untouched.
    if (!entryAccepted())
        return;
    data::Recordset* rs = Users->recordset();
    // Every right of a new user is true.
    for (const common::RightInfo& r : common::allRights())
        rs->setValue(r.field, true);
    rs->setValue(QStringLiteral("Password"), Make_Password_Hash(T2->text()));
    rs->setValue(QStringLiteral("U_Name"), T1->text());
    // When the write fails, the window stays open with the new row still pending.
    if (writeUser())
        unload();
}

void frm_New_User::cmd_Cancel_Click()
{
    Users->recordset()->cancelUpdate();
    unload();
}
