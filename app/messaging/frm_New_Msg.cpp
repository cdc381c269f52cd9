/*
 * Supplies the composer's load and write steps to MessageWriter: the user list is read before the
 * theme is painted, and the chosen action decides which store call writes the message.
 */
#include "app/messaging/frm_New_Msg.h"

#include "app/common/theme.h"
#include "app/modMain.h"
#include "platform/forms/registry.h"

RURAR_REGISTER_FORM(frm_New_Msg);

frm_New_Msg::frm_New_Msg() : MessageWriter(QStringLiteral("frm_New_Msg"), messaging::Writer::Composer) {}

void frm_New_Msg::onLoad()
{
    readUsers();
    common::paintTheme(this);
}

void frm_New_Msg::write(Action action, const messaging::User& to, const QString& text)
{
    // The sender is the logged-in user; toLongLong gives 0 when User_ID is not a number.
    const messaging::User me{modMain.User_ID.toLongLong(), modMain.User_Name};
    if (action == Action::Send)
        messaging::sendNew(messaging::messageDatabase(), me, to.id, text);
    else
        messaging::saveNewDraft(messaging::messageDatabase(), me.id, to, text);
}
