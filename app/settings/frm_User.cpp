/*
 * Builds the user-edit window: the shared entry frame plus a delete button, with the name box
 * bound to U_Name. onLoad opens the selected user's row and clears the password box. Saving sets
 * the name and the hash of the new password on the current row and writes it. Delete asks first,
 * then calls settings::deleteUser; the window closes unless the result is LastUser or CurrentUser.
 */
#include "app/settings/frm_User.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/modMain.h"
#include "app/modSecurity.h"
#include "app/settings/settings_texts.h"
#include "app/settings/user_store.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/registry.h"
#include "platform/forms/xpbutton.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

using namespace plat;
namespace tx = settings::texts;

RURAR_REGISTER_FORM(frm_User);

frm_User::frm_User() : UserForm(QStringLiteral("frm_User"), tx::UserCaption, 5400, 2715)
{
    buildEntryFrame();
    // The empty rectangle is left to placeButtons, which positions cmd_Del with the window's
    // buttons at 2070 twips.
    cmd_Del = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Del"), {}, tx::DeleteUser);
    placeButtons(2070, {cmd_Del});
    connect(cmd_Del, &forms::XPButton::clicked, this, [this] {
        ResetIdle();
        cmd_Del_Click();
    });
    data::bind(T1, Users, QStringLiteral("U_Name"));
    // The window filters T1's events so it can move the caret when the box gets the focus.
    T1->installEventFilter(this);
}

void frm_User::openFor(const QString& userId)
{
    openModalFor<frm_User>(userId);
}

void frm_User::onLoad()
{
    openSelectedUser();
    common::paintTheme(this);
    // The password box starts empty; saving stores the hash of whatever is typed into it.
    T2->clear();
}

bool frm_User::eventFilter(QObject* watched, QEvent* event)
{
    // The caret goes to the end of the name when the box gets the focus.
    if (watched == T1 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, T1, [box = T1] { box->setCursorPosition(int(box->text().size())); });
    return UserForm::eventFilter(watched, event);
}

void frm_User::cmd_Save_Click()
{
    if (!entryAccepted())
        return;
    data::Recordset* rs = Users->recordset();
    // Without a current row there is nothing to change, so UserChanged is shown and nothing is
    // set.
    if (!rs->hasCurrentRow()) {
        dialogs::errorBox(this, tx::UserChanged);
        return;
    }
    rs->setValue(QStringLiteral("U_Name"), T1->text());
    // Unlike the name, the password is not bound; its hash is set by hand on each save.
    rs->setValue(QStringLiteral("Password"), Make_Password_Hash(T2->text()));
    if (writeUser())
        unload();
}

void frm_User::cmd_Del_Click()
{
    const dialogs::Answer a = dialogs::question(this, tx::DeleteUserQuestion, tx::DeleteUserTitle);
    if (a != dialogs::Answer::Yes)
        return;
    settings::DeleteUserResult r{};
    // The ID text is parsed as a number, and the logged-in User_ID goes along so that deleteUser
    // can answer CurrentUser. A thrown error is shown as NotSaved and keeps the window open.
    if (!common::guard(this, [&] { r = settings::deleteUser(modMain.Con_Phone, userId.toLongLong(), modMain.User_ID); },
                       tx::NotSaved))
        return;
    switch (r) {
    case settings::DeleteUserResult::LastUser:
        dialogs::errorBox(this, tx::LastUser, dialogs::texts::ErrorTitle, dialogs::Icon::Stop);
        return;
    case settings::DeleteUserResult::CurrentUser:
        dialogs::errorBox(this, tx::CurrentUserUndeletable, dialogs::texts::ErrorTitleBlanksAfter);
        return;
    // Gone and Deleted both close the window; LastUser and CurrentUser keep it open after their
    // message.
    case settings::DeleteUserResult::Gone:
    case settings::DeleteUserResult::Deleted:
        unload();
        return;
    }
}
