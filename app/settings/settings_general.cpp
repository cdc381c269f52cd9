// The users and the contact groups of the settings window's page "کاربردي".
// A change of the groups is told to the open windows at once
// (common::settingChanges()).
#include "app/settings/settings_general.h"

#include "app/common/guard.h"
#include "app/common/setting_changes.h"
#include "app/contacts/contact_common.h"
#include "app/modMain.h"
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_User.h"
#include "app/settings/settings_controls.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/search/fold.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/form.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QLineEdit>
#include <QListWidget>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

// Group and Users are created with the window as their parent, so they live as long as the window
// rather than the page; neither holds a query until open() runs.
GeneralPage::GeneralPage(forms::Form* window, QWidget* page) : QObject(window), window_(window)
{
    Group = forms::named(new data::DataControl(window), QStringLiteral("Group"));
    Users = forms::named(new data::DataControl(window), QStringLiteral("Users"));

    fram_User = forms::titledFrame(page, QStringLiteral("fram_User"), tx::UsersFrame, {4500, 0, 4320, 3780});
    forms::caption(fram_User, QStringLiteral("Label1"), tx::UserNameLabel, {3000, 450, 1200, 330});
    DCombo = forms::make<data::DataCombo>(fram_User, QStringLiteral("DCombo"), {180, 450, 2760, 345});
    // The picker is not editable, so it can only show one of the users listed from Users.
    DCombo->setEditable(false);
    forms::storedTextPicker(DCombo);
    // The picker lists Users' rows in recordset order, showing U_Name. pickerChanged relies on
    // this when it maps the recordset's current position straight back to a picker index.
    DCombo->setRowSource(Users);
    DCombo->setListField(QStringLiteral("U_Name"));
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9));
    forms::caption(fram_User, QStringLiteral("Label2"), tx::PasswordLabel, {3000, 900, 1200, 330});
    txtPass = lineBox(fram_User, QStringLiteral("txtPass"), {180, 900, 2760, 315});
    // The password box is masked and read-only, so it cannot be typed into on this page.
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setReadOnly(true);
    Label6 = forms::caption(fram_User, QStringLiteral("Label6"), tx::PasswordKept, {180, 1320, 4020, 300});
    Label5 = forms::caption(fram_User, QStringLiteral("Label5"), tx::PasswordCare, {180, 1620, 4020, 300});
    Label5->setForeColor(forms::DarkRed);
    cmd_U_Edit = button(fram_User, QStringLiteral("cmd_U_Edit"), tx::EditUser, {180, 2070, 3960, 450});
    cmd_U_Add = button(fram_User, QStringLiteral("cmd_U_Add"), tx::AddUser, {180, 2610, 3960, 450});
    cmd_Access = button(fram_User, QStringLiteral("cmd_Access"), tx::SetRights, {180, 3150, 3960, 450});
    // A click counts as activity and then makes Users' current row follow the pick, because the
    // user buttons act on that row.
    connect(DCombo, &data::DataCombo::Click, this, [this] {
        ResetIdle();
        pickerChanged();
    });
    connect(cmd_U_Edit, &forms::XPButton::clicked, this, &GeneralPage::cmd_U_Edit_Click);
    connect(cmd_U_Add, &forms::XPButton::clicked, this, &GeneralPage::cmd_U_Add_Click);
    connect(cmd_Access, &forms::XPButton::clicked, this, &GeneralPage::cmd_Access_Click);

    fram_Group = forms::titledFrame(page, QStringLiteral("fram_Group"), tx::GroupsFrame, {0, 0, 4380, 3780});
    forms::caption(fram_Group, QStringLiteral("Label3"), tx::GroupNameLabel, {3180, 450, 1020, 330});
    txtGroup = lineBox(fram_Group, QStringLiteral("txtGroup"), {180, 450, 2940, 315});
    ListBox = forms::make<QListWidget>(fram_Group, QStringLiteral("ListBox"), {180, 900, 4020, 2160});
    ListBox->setLayoutDirection(Qt::RightToLeft);
    forms::storedTextList(ListBox);
    cmd_Add = button(fram_Group, QStringLiteral("cmd_Add"), tx::Create, {2880, 3180, 1320, 420});
    cmd_Edit = button(fram_Group, QStringLiteral("cmd_Edit"), tx::Edit, {1530, 3180, 1320, 420});
    cmd_Del = button(fram_Group, QStringLiteral("cmd_Del"), tx::Delete, {180, 3180, 1320, 420});
    // Typing only resets the idle time; the group name is read only when a button is pressed.
    connect(txtGroup, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(ListBox, &QListWidget::itemClicked, this, &GeneralPage::ListBox_Click);
    connect(cmd_Add, &forms::XPButton::clicked, this, &GeneralPage::cmd_Add_Click);
    connect(cmd_Edit, &forms::XPButton::clicked, this, &GeneralPage::cmd_Edit_Click);
    connect(cmd_Del, &forms::XPButton::clicked, this, &GeneralPage::cmd_Del_Click);
}

void GeneralPage::open()
{
    // Each control gets the phone database's connection and its query, then refresh runs that
    // query. load() and activated() use these recordsets, so open() must run before them.
    const auto open = [](data::DataControl* c, const QString& sql) {
        c->setConnectionString(modMain.Con_Phone);
        c->setRecordSource(sql);
        c->refresh();
    };
    open(Group, QStringLiteral("SELECT * FROM tbl_Group"));
    open(Users, QStringLiteral("SELECT * FROM tbl_User"));
}

void GeneralPage::load()
{
    refillGroups();
    pickFirstUser();
}

void GeneralPage::activated()
{
    // This refresh is not guarded, so a failure reaches the caller. Picking the first user
    // afterwards brings the picker and the re-read rows back into step.
    Users->refresh();
    pickFirstUser();
}

// The picker lists every user; the user shown and the current row of Users
// are always the same one.
void GeneralPage::pickFirstUser()
{
    Users->recordset()->moveFirst();
    // An empty user list leaves the picker at -1 (nothing shown). pickerChanged then makes the
    // recordset follow whatever the picker shows.
    DCombo->setCurrentIndex(DCombo->count() > 0 ? 0 : -1);
    pickerChanged();
}

void GeneralPage::pickerChanged()
{
    const auto b = DCombo->selectedItem();
    if (!b)
        return;
    // guard returns true on success and shows any failure over the window. On success the current
    // row is the picked user.
    if (common::guard(window_, [&] { Users->recordset()->setBookmark(*b); }))
        return;
    // The pick could not be followed (told): the picker goes back to the user
    // of the current row, whom the buttons act on.
    const data::Recordset* rs = Users->recordset();
    // When the recordset is closed the picker is cleared, so no name stays on show without a row
    // behind it.
    DCombo->setCurrentIndex(rs->isOpen() ? rs->currentPosition() : -1);
}

// ---- Users ------------------------------------------------------------------------------------

QString GeneralPage::pickedUserId() const
{
    const data::Recordset* rs = Users->recordset();
    // With no pick or no current row the ID is empty. Otherwise it is the row's ID as a whole
    // number, for example 7 becomes "7".
    if (!DCombo->selectedItem() || !rs->hasCurrentRow())
        return {};
    return QString::number(rs->value(QStringLiteral("ID")).toLongLong());
}

void GeneralPage::cmd_U_Edit_Click()
{
    ResetIdle();
    common::guard(window_, [this] { frm_User::openFor(pickedUserId()); });
}

void GeneralPage::cmd_U_Add_Click()
{
    ResetIdle();
    // The users are not re-read here; activated() reads them again when the window is activated.
    common::guard(window_, [] { forms::show<frm_New_User>(forms::ShowMode::Modal); });
}

void GeneralPage::cmd_Access_Click()
{
    ResetIdle();
    common::guard(window_, [this] { frm_Access::openFor(pickedUserId()); });
}

// ---- Groups ------------------------------------------------------------------------------------

// Reads the groups again and lists them; no group is picked afterwards.
bool GeneralPage::refillGroups()
{
    // The list is emptied and edit and delete are turned off before the refresh. If the refresh
    // fails (guard returns false), no earlier group stays listed or pickable.
    ListBox->clear();
    cmd_Edit->setEnabled(false);
    cmd_Del->setEnabled(false);
    return common::guard(window_, [this] {
        Group->refresh();
        ListBox->addItems(contacts::groupNames(Group));
    });
}

void GeneralPage::ListBox_Click()
{
    ResetIdle();
    const int i = ListBox->currentRow();
    data::Recordset* rs = Group->recordset();
    // This covers a row past the recordset's end, as when the list and the recordset differ in
    // length.
    if (i < 0 || i >= rs->recordCount())
        return;
    // Absolute positions count from 1, so list entry i is row i + 1; for example, the third entry
    // (i = 2) becomes position 3. This relies on groupNames listing the rows in recordset order.
    rs->setAbsolutePosition(i + 1);
    txtGroup->setText(rs->value(QStringLiteral("G_Name")).toString());
    cmd_Edit->setEnabled(true);
    cmd_Del->setEnabled(true);
}

// Whether another group bears the name, compared as the searches compare
// (plat::data::fold): ك and ک, ي and ی, the digits and the zero-width
// non-joiner alike. The picked group (`pickedName`, renamed) is no clash.
bool GeneralPage::groupNameTaken(const QString& name, const QString& pickedName) const
{
    const auto db = data::Database::open(modMain.Con_Phone);
    // fold() is applied in SQL on both sides, so names that are stored differently but fold to the
    // same text are counted together.
    const qint64 same =
        db->scalar(QStringLiteral("SELECT count(*) FROM tbl_Group WHERE fold(G_Name) = fold(?)"), {name}).toLongLong();
    // When renaming, the group's own row is among those counted if its folded name equals the new
    // one, so one match is allowed. Renaming a group to a folded-equal spelling gives same = 1 and
    // itself = true, so it is not taken; a new group with an existing name gives 1 > 0, so it is
    // taken.
    const bool itself = !pickedName.isNull() && data::fold(pickedName) == data::fold(name);
    return same > (itself ? 1 : 0);
}

// Shows why a group name cannot be stored; true when it can. `pickedName` is
// the stored name of the group being renamed, null for a new group.
bool GeneralPage::groupNameAccepted(const QString& name, const QString& pickedName)
{
    bool taken = false;
    // An empty name skips the lookup, and checkGroupName reports it as Empty. If the lookup fails,
    // the failure has already been shown and the name is refused.
    if (!common::guard(window_, [&] { taken = !name.isEmpty() && groupNameTaken(name, pickedName); }))
        return false;
    switch (settings::checkGroupName(name, taken)) {
    case settings::GroupNameCheck::Empty: dialogs::errorBox(window_, tx::GroupNameRequired); return false;
    case settings::GroupNameCheck::Taken: dialogs::errorBox(window_, tx::GroupNameTaken); return false;
    case settings::GroupNameCheck::Ok: break;
    }
    return true;
}

void GeneralPage::cmd_Add_Click()
{
    ResetIdle();
    // The name is trimmed, so a name of spaces only is refused as Empty and surrounding spaces are
    // never stored.
    const QString name = txtGroup->text().trimmed();
    if (!groupNameAccepted(name))
        return;
    data::Recordset* rs = Group->recordset();
    const bool added = common::guard(window_, [&] {
        rs->addNew();
        rs->setValue(QStringLiteral("G_Name"), name);
        rs->update();
    }, tx::NotSaved);
    if (!added) {
        // After a failed add, the pending new row is dropped so the recordset is not left mid-add.
        rs->cancelUpdate();
        return;
    }
    // The change is announced before the list is re-read, so other windows hear of it even if the
    // refill fails. On that failure the typed name stays in the box.
    emit common::settingChanges().changed(common::Change::Groups);
    if (!refillGroups())
        return;
    txtGroup->clear();
    ListBox->setFocus();
}

void GeneralPage::cmd_Edit_Click()
{
    ResetIdle();
    data::Recordset* rs = Group->recordset();
    if (!rs->hasCurrentRow())
        return;
    const QString name = txtGroup->text().trimmed();
    // The stored name is passed so that renaming a group to a folded-equal spelling of its own
    // name is not taken for a clash.
    if (!groupNameAccepted(name, rs->value(QStringLiteral("G_Name")).toString()))
        return;
    const bool renamed = common::guard(window_, [&] {
        rs->setValue(QStringLiteral("G_Name"), name);
        rs->update();
    }, {tx::NotSaved, tx::GroupChanged});
    if (renamed)
        emit common::settingChanges().changed(common::Change::Groups);
    else
        rs->cancelUpdate();
    // The list is refilled whether or not the change succeeded, so it shows what the database now
    // holds and no group stays picked.
    refillGroups();
    ListBox->setFocus();
}

void GeneralPage::cmd_Del_Click()
{
    ResetIdle();
    if (!Group->recordset()->hasCurrentRow())
        return;
    // Only an explicit Yes deletes.
    if (dialogs::question(window_, tx::DeleteQuestion, dialogs::texts::QuestionTitle) != dialogs::Answer::Yes)
        return;
    // The change is announced only when the row was actually deleted; the refill runs either way.
    if (common::guard(window_, [this] { Group->recordset()->deleteRow(); }, {tx::NotSaved, tx::GroupChanged}))
        emit common::settingChanges().changed(common::Change::Groups);
    refillGroups();
}

} // namespace settings
