#include "app/settings/frm_Setting.h"

#include "app/common/guard.h"
#include "app/common/setting_changes.h"
#include "app/common/settings_row.h"
#include "app/common/theme.h"
#include "app/common/window_list.h"
#include "app/contacts/contact_columns.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/frm_Main.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_Message.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/frm_View_Msg.h"
#include "app/modMain.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_User.h"
#include "app/settings/settings_cities.h"
#include "app/settings/settings_occasions.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/units.h"
#include "platform/data/binding.h"
#include "platform/data/data_combo.h"
#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/db_error.h"
#include "platform/data/fold.h"
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/pages.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/theme.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"
#include "platform/shell/shell.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>

using namespace plat;
namespace tx = settings::texts;
using common::Right;

RURAR_REGISTER_FORM(frm_Setting);

namespace {

using settings::PageHeightTw;
using settings::PageWidthTw;

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, const QRectF& at)
{
    auto* c = forms::make<QCheckBox>(parent, name, at, caption);
    c->setLayoutDirection(Qt::RightToLeft);
    return c;
}

QLineEdit* lineBox(QWidget* parent, const QString& name, const QRectF& at)
{
    auto* e = forms::make<QLineEdit>(parent, name, at);
    forms::rightToLeftText(e);
    return e;
}

forms::XPButton* button(QWidget* parent, const QString& name, const QString& caption, const QRectF& at)
{
    auto* b = forms::make<forms::XPButton>(parent, name, at, caption);
    b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    return b;
}

// What a write of the settings row changed, for the windows that show it.
common::Changes changesBetween(const QVariantMap& before, const QVariantMap& after)
{
    namespace field = common::setting;
    using common::Change;
    const std::pair<QString, Change> watched[] = {
        {field::Ogat_City.name(), Change::PrayerCity},    {field::Elame_Azan.name(), Change::Announcement},
        {field::Monasebat_View.name(), Change::Occasions}, {field::Auto_Lock.name(), Change::Lock},
        {field::Time_Lock.name(), Change::Lock},           {field::Color_Theme.name(), Change::Theme}};
    common::Changes what;
    for (const auto& [name, change] : watched)
        if (before.value(name) != after.value(name))
            what |= change;
    return what;
}

} // namespace

frm_Setting::frm_Setting() : Form(QStringLiteral("frm_Setting"))
{
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(9000, 7500);
    frame = forms::buildFrame(this, tx::SettingCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Setting::cmd_Exit_Click);

    Group = forms::named(new data::DataControl(this), QStringLiteral("Group"));
    Users = forms::named(new data::DataControl(this), QStringLiteral("Users"));
    Users1 = forms::named(new data::DataControl(this), QStringLiteral("Users1"));
    Setting = forms::named(new data::DataControl(this), QStringLiteral("Setting"));

    buildSelectors();
    buildGeneralPage();
    buildDisplayPage();
    buildOtherPages();
    Occasions = new settings::OccasionsPage(this, XTab->page(2));
    Cities = new settings::CitiesPage(this, XTab->page(3), Setting);
    bindOptions();
    forms::declareThemed(this, {{QStringLiteral("cmd_Color"), forms::ThemePart::Button}});

    buildNetwork();
    buildBackup();
}

frm_Setting::~frm_Setting() = default;

// ---- Controls ------------------------------------------------------------------------

void frm_Setting::buildSelectors()
{
    XTab = forms::make<forms::XTab>(this, QStringLiteral("XTab"), {90, 1110, PageWidthTw, PageHeightTw}, 5);
    Picture1 = forms::make<forms::TabStrip>(this, QStringLiteral("Picture1"), {45, 435, 8910, 600});
    // Page 0 stands at the right end of the strip.
    const struct {
        forms::PictureBox** picture;
        forms::Label** label;
        const char* pictureName;
        const char* labelName;
        const QString* caption;
    } tabs[] = {{&PK, &LK, "PK", "LK", &tx::PageGeneral},
                {&PN, &LN, "PN", "LN", &tx::PageDisplay},
                {&PM, &LM, "PM", "LM", &tx::PageOccasions},
                {&PO, &LO, "PO", "LO", &tx::PagePrayer},
                {&PP, &LP, "PP", "LP", &tx::PageNetwork}};
    for (const auto& t : tabs) {
        const int i = Picture1->addTab(QString::fromLatin1(t.pictureName), QString::fromLatin1(t.labelName), *t.caption);
        *t.picture = Picture1->picture(i);
        *t.label = Picture1->label(i);
    }
    Picture1->setPages(XTab);
    connect(Picture1, &forms::TabStrip::chosen, this, &frm_Setting::pageChosen);
}

void frm_Setting::buildGeneralPage()
{
    QWidget* page = XTab->page(0);

    fram_User = forms::titledFrame(page, QStringLiteral("fram_User"), tx::UsersFrame, {4500, 0, 4320, 3780});
    forms::caption(fram_User, QStringLiteral("Label1"), tx::UserNameLabel, {3000, 450, 1200, 330});
    DCombo = forms::make<data::DataCombo>(fram_User, QStringLiteral("DCombo"), {180, 450, 2760, 345});
    DCombo->setEditable(false);
    DCombo->setRowSource(Users);
    DCombo->setListField(QStringLiteral("U_Name"));
    DCombo->setFont(forms::designFont(QStringLiteral("B Yekan"), 9));
    forms::caption(fram_User, QStringLiteral("Label2"), tx::PasswordLabel, {3000, 900, 1200, 330});
    txtPass = lineBox(fram_User, QStringLiteral("txtPass"), {180, 900, 2760, 315});
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setReadOnly(true);
    Label6 = forms::caption(fram_User, QStringLiteral("Label6"), tx::PasswordKept, {180, 1320, 4020, 300});
    Label5 = forms::caption(fram_User, QStringLiteral("Label5"), tx::PasswordCare, {180, 1620, 4020, 300});
    Label5->setForeColor(forms::DarkRed);
    cmd_U_Edit = button(fram_User, QStringLiteral("cmd_U_Edit"), tx::EditUser, {180, 2070, 3960, 450});
    cmd_U_Add = button(fram_User, QStringLiteral("cmd_U_Add"), tx::AddUser, {180, 2610, 3960, 450});
    cmd_Access = button(fram_User, QStringLiteral("cmd_Access"), tx::SetRights, {180, 3150, 3960, 450});
    connect(DCombo, &data::DataCombo::Click, this, [this] {
        ResetIdle();
        pickerChanged();
    });
    connect(cmd_U_Edit, &forms::XPButton::clicked, this, &frm_Setting::cmd_U_Edit_Click);
    connect(cmd_U_Add, &forms::XPButton::clicked, this, &frm_Setting::cmd_U_Add_Click);
    connect(cmd_Access, &forms::XPButton::clicked, this, &frm_Setting::cmd_Access_Click);

    fram_Group = forms::titledFrame(page, QStringLiteral("fram_Group"), tx::GroupsFrame, {0, 0, 4380, 3780});
    forms::caption(fram_Group, QStringLiteral("Label3"), tx::GroupNameLabel, {3180, 450, 1020, 330});
    txtGroup = lineBox(fram_Group, QStringLiteral("txtGroup"), {180, 450, 2940, 315});
    ListBox = forms::make<QListWidget>(fram_Group, QStringLiteral("ListBox"), {180, 900, 4020, 2160});
    ListBox->setLayoutDirection(Qt::RightToLeft);
    forms::storedTextList(ListBox);
    cmd_Add = button(fram_Group, QStringLiteral("cmd_Add"), tx::Create, {2880, 3180, 1320, 420});
    cmd_Edit = button(fram_Group, QStringLiteral("cmd_Edit"), tx::Edit, {1530, 3180, 1320, 420});
    cmd_Del = button(fram_Group, QStringLiteral("cmd_Del"), tx::Delete, {180, 3180, 1320, 420});
    connect(txtGroup, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    connect(ListBox, &QListWidget::itemClicked, this, &frm_Setting::ListBox_Click);
    connect(cmd_Add, &forms::XPButton::clicked, this, &frm_Setting::cmd_Add_Click);
    connect(cmd_Edit, &forms::XPButton::clicked, this, &frm_Setting::cmd_Edit_Click);
    connect(cmd_Del, &forms::XPButton::clicked, this, &frm_Setting::cmd_Del_Click);

    Frame2 = forms::titledFrame(page, QStringLiteral("Frame2"), tx::BackupFrame, {0, 3900, PageWidthTw, 2280});
    cmd_Backup = button(Frame2, QStringLiteral("cmd_Backup"), tx::Backup, {6420, 480, 2220, 480});
    cmd_Restore = button(Frame2, QStringLiteral("cmd_Restore"), tx::Restore, {6420, 1260, 2220, 480});
}

void frm_Setting::buildDisplayPage()
{
    QWidget* page = XTab->page(1);

    fram_Skin = forms::titledFrame(page, QStringLiteral("fram_Skin"), tx::SkinFrame, {0, 0, PageWidthTw, 1680});
    Select_Color = forms::make<forms::PictureBox>(fram_Skin, QStringLiteral("Select_Color"), {});
    Select_Color->setBackColor(forms::White);
    Select_Color->hide();
    for (int i = 0; i < settings::SwatchCount; ++i) {
        const settings::Swatch& s = settings::swatches()[size_t(i)];
        auto* c = forms::make<forms::PictureBox>(fram_Skin, QStringLiteral("C%1").arg(i + 1),
                                                 {s.leftTw, settings::SwatchTopTw, settings::SwatchSizeTw,
                                                  settings::SwatchSizeTw});
        c->setBackColor(s.color);
        c->setHandCursor(true);
        connect(c, &forms::PictureBox::clicked, this, [this, i] { swatchClick(i); });
        C[size_t(i)] = c;
    }
    cmd_Color = button(fram_Skin, QStringLiteral("cmd_Color"), tx::OtherColor, {PageWidthTw - 150 - 3600, 960, 3600, 480});
    cmd_Color->setForeColor(forms::White);
    connect(cmd_Color, &forms::XPButton::clicked, this, &frm_Setting::cmd_Color_Click);

    fram_Lock = forms::titledFrame(page, QStringLiteral("fram_Lock"), tx::LockFrame, {0, 1800, PageWidthTw, 1560});
    Auto_Lock = checkBox(fram_Lock, QStringLiteral("Auto_Lock"), tx::AutoLock, {5700, 420, 2940, 300});
    txtTime = forms::make<forms::DigitEdit>(fram_Lock, QStringLiteral("txtTime"), {4920, 420, 720, 315});
    txtTime->setAlignment(Qt::AlignCenter);
    txtTime->setText(QStringLiteral("1"));
    forms::label(fram_Lock, QStringLiteral("Label4"), tx::Minutes, {4020, 420, 840, 315});
    Startup = checkBox(fram_Lock, QStringLiteral("Startup"), tx::Startup, {4020, 900, 4620, 300});

    fram_Col = forms::titledFrame(page, QStringLiteral("fram_Col"), tx::ColumnsFrame, {0, 3480, PageWidthTw, 2700});
    // One box per column of the grid, in its order, read from the right.
    const auto& columns = contacts::gridColumns();
    const QRectF frameTw = forms::geometryTw(fram_Col);
    for (int i = 0; i < int(columns.size()); ++i)
        ColumnBoxes.push_back(checkBox(fram_Col, QString::fromLatin1(columns[size_t(i)].box), *columns[size_t(i)].choice,
                                       settings::columnBoxTw(i, int(columns.size()), frameTw.width(), frameTw.height())));
}

void frm_Setting::buildOtherPages()
{
    fram_Network = forms::titledFrame(XTab->page(4), QStringLiteral("fram_Network"), tx::NetworkFrame,
                                      {0, 0, PageWidthTw, 3300});
    forms::caption(fram_Network, QStringLiteral("Label7"), tx::CurrentUser, {6960, 2760, 1680, 360});
    T9 = forms::label(fram_Network, QStringLiteral("T9"), QString(), {3000, 2700, 3900, 480});
    T9->setFont(forms::designFont(QStringLiteral("B Yekan"), 14, true));
    T9->setForeColor(forms::Blue);

    fram_Print = forms::titledFrame(XTab->page(4), QStringLiteral("fram_Print"), tx::PrintFrame,
                                    {0, 3420, PageWidthTw, 2760});
    forms::label(fram_Print, QStringLiteral("Label8"), tx::HeaderTitle, {180, 360, 8460, 300})
        ->setForeColor(forms::TitleBlue);
    forms::caption(fram_Print, QStringLiteral("Label9"), tx::HeaderLabel, {6960, 720, 1680, 315});
    T10 = lineBox(fram_Print, QStringLiteral("T10"), {180, 720, 6720, 315});
    forms::label(fram_Print, QStringLiteral("Label10"), tx::FooterTitle, {180, 1200, 8460, 300})
        ->setForeColor(forms::TitleBlue);
    forms::caption(fram_Print, QStringLiteral("Label11"), tx::FooterLabel, {6960, 1560, 1680, 315});
    T11 = lineBox(fram_Print, QStringLiteral("T11"), {180, 1560, 6720, 315});
    forms::caption(fram_Print, QStringLiteral("Label12"), tx::PrintNote, {180, 2100, 8460, 300})
        ->setForeColor(forms::DarkRed);
}

void frm_Setting::bindOptions()
{
    namespace field = common::setting;
    std::vector<std::pair<QWidget*, QString>> bound = {
        {Auto_Lock, field::Auto_Lock.name()},       {Startup, field::Auto_Start.name()},
        {Occasions->Check14, field::Monasebat_View.name()}, {Cities->Azan, field::Elame_Azan.name()},
        {T10, field::R_Header.name()},              {T11, field::R_Foter.name()}};
    const auto& columns = contacts::gridColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        bound.emplace_back(ColumnBoxes[i], columns[i].shown.name());
    for (const auto& [w, name] : bound) {
        data::bind(w, Setting, name);
        if (auto* c = qobject_cast<QCheckBox*>(w))
            connect(c, &QCheckBox::clicked, this, [] { ResetIdle(); });
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    }
    // The minutes are checked at the close before they go into the row.
    connect(txtTime, &QLineEdit::textEdited, this, [] { ResetIdle(); });
}

// ---- Load, activation, pages ------------------------------------------------------------

void frm_Setting::onLoad()
{
    openDataControls();
    paintTheme();
    refillGroups();
    pickFirstUser();
    Occasions->load();
    Cities->load();
    loadBackup();
    T9->setText(modMain.User_Name);
    Picture1->select(0);
}

void frm_Setting::openDataControls()
{
    const auto open = [](data::DataControl* c, const QString& sql, const QVariantList& params = {}) {
        c->setConnectionString(modMain.Con_Phone);
        c->setRecordSource(sql, params);
        c->refresh();
    };
    open(Group, QStringLiteral("SELECT * FROM tbl_Group"));
    open(Users, QStringLiteral("SELECT * FROM tbl_User"));
    common::selectLoggedInUser(Users1);
    Users1->refresh();
    common::openSettingRow(Setting);
    Occasions->open();
    Cities->open();
    const common::SettingRow row(Setting);

    txtTime->setText(QString::number(row.get(common::setting::Time_Lock)));
    lockTimeShown_ = txtTime->text();
    snapshot_ = rowValues();
}

void frm_Setting::onActivate()
{
    common::logged(this, "reading the users", [this] {
        Users->refresh();
        pickFirstUser();
    });
    // The user's rights; none while they cannot be read.
    common::UserRights rights;
    if (common::guard(this, [this] { Users1->refresh(); }))
        rights = common::rightsOf(*Users1->recordset());
    common::applyGates(RightsTable(), rights);
}

void frm_Setting::onUnload()
{
    Cities->unload();
}

QList<common::Gate> frm_Setting::RightsTable() const
{
    // The selectors' labels lie inside their pictures and follow them.
    const QList<common::Gate> table = {
        {fram_Group, {Right::P_Group}},     {fram_User, {Right::P_User}},
        {cmd_Backup, {Right::P_Backup}},    {cmd_Restore, {Right::P_Restore}},
        {fram_Skin, {Right::P_Skin}},       {fram_Lock, {Right::P_Lock}},
        {fram_Col, {Right::P_Column}},      {PM, {Right::P_Monasebat}},
        {PO, {Right::P_Ogat}},              {fram_Network, {Right::P_Network}},
        {fram_Print, {Right::P_Print}},
    };
    return table;
}

void frm_Setting::selectPage(int page)
{
    Picture1->select(page);
    pageChosen(page);
}

void frm_Setting::pageChosen(int page)
{
    ResetIdle();
    if (page == 2)
        Occasions->shown();
    else if (page == 4)
        networkPageShown();
}

// The picker lists every user; the user shown and the current row of Users
// are always the same one.
void frm_Setting::pickFirstUser()
{
    Users->recordset()->moveFirst();
    DCombo->setCurrentIndex(DCombo->count() > 0 ? 0 : -1);
    pickerChanged();
}

void frm_Setting::pickerChanged()
{
    const auto b = DCombo->selectedItem();
    if (!b)
        return;
    common::logged(this, "moving to the picked user", [&] { Users->recordset()->setBookmark(*b); });
}

// ---- Close and the settings row --------------------------------------------------------

QVariantMap frm_Setting::rowValues() const
{
    QVariantMap m;
    const data::Recordset* rs = Setting->recordset();
    if (!rs->isOpen() || !rs->hasCurrentRow())
        return m;
    for (int i = 0; i < rs->fieldCount(); ++i)
        m.insert(rs->field(i).name, rs->value(i));
    return m;
}

bool frm_Setting::stageLockMinutes()
{
    if (txtTime->text() == lockTimeShown_)
        return true;
    const std::optional<int> minutes = settings::lockMinutes(txtTime->text());
    if (!minutes)
        return false;
    common::SettingRow(Setting).set(common::setting::Time_Lock, *minutes);
    return true;
}

bool frm_Setting::writeRow()
{
    data::Recordset* rs = Setting->recordset();
    const bool written = common::guard(this, [&] {
        try {
            rs->update();
        } catch (const data::DbError& e) {
            if (e.kind() != data::ErrorKind::RowChanged)
                throw;
            // Another window wrote other fields of the row since it was read
            // (the contact list its column widths): read it again and write
            // this window's changes over it.
            QVariantMap mine;
            const QVariantMap now = rowValues();
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (it.value() != snapshot_.value(it.key()))
                    mine.insert(it.key(), it.value());
            Setting->refresh();
            for (auto it = mine.cbegin(); it != mine.cend(); ++it)
                rs->setValue(it.key(), it.value());
            rs->update();
        }
    }, tx::SettingsNotSaved);
    if (!written)
        return false;
    const QVariantMap before = snapshot_;
    snapshot_ = rowValues();
    if (const common::Changes what = changesBetween(before, snapshot_))
        emit common::settingChanges().changed(what);
    // Minutes the row could not take are still refused at the close.
    if (settings::lockMinutes(txtTime->text()))
        lockTimeShown_ = txtTime->text();
    return true;
}

void frm_Setting::cmd_Exit_Click()
{
    ResetIdle();
    if (!stageLockMinutes()) {
        if (!dialogs::errorBox(this, tx::BadLockMinutes).ownerGone)
            txtTime->setFocus();
        return;
    }
    networkBeforeSave();
    Cities->beforeSave();
    if (!writeRow())
        return;
    if (!shell::current().setAutostart(Startup->isChecked())) {
        dialogs::errorBox(this, tx::AutostartNotSaved);
        return;
    }
    unload();
}

// ---- Colour theme ------------------------------------------------------------------------

const QStringList& frm_Setting::ThemedWindows()
{
    static const QStringList names =
        common::windowNames<frm_Tools, frm_Calander, frm_About, frm_Add, frm_Add_Reminder, frm_Contacts, frm_Details,
                            frm_Export, frm_Fax, frm_Fax_List, frm_Main, frm_Message, frm_Need, frm_New_Msg,
                            frm_Setting, frm_View_Msg>();
    return names;
}

void frm_Setting::Apply_Theme(qint64 k)
{
    // Windows that are not loaded take the stored colour when they load; the
    // main window repaints its week strip with its own theme painter.
    for (const QString& name : ThemedWindows())
        if (forms::Form* w = forms::findByName(name))
            forms::paintTheme(w, k);
}

void frm_Setting::paintTheme()
{
    const qint64 k = common::themeColor(this);
    forms::paintTheme(this, k);
    placeMarker(settings::swatchOf(k));
}

void frm_Setting::placeMarker(int swatch)
{
    if (swatch < 0) {
        Select_Color->hide();
        return;
    }
    const double left = settings::swatches()[size_t(swatch)].leftTw - settings::MarkerInsetTw;
    forms::place(Select_Color, left, settings::SwatchTopTw - settings::MarkerInsetTw, settings::MarkerSizeTw,
                 settings::MarkerSizeTw);
    Select_Color->show();
    Select_Color->lower();
}

void frm_Setting::swatchClick(int index)
{
    ResetIdle();
    const qint64 k = settings::swatches()[size_t(index)].color;
    Apply_Theme(k);
    placeMarker(index);
    storeColor(k);
}

void frm_Setting::cmd_Color_Click()
{
    ResetIdle();
    const dialogs::Choice<QColor> c = dialogs::chooseColor(this, tx::ColorDialogTitle);
    if (!c)
        return;
    const qint64 k = toStoredColor(c.value);
    Apply_Theme(k);
    placeMarker(-1);
    storeColor(k);
}

// Stores the colour at once, with the option changes the row holds so far.
void frm_Setting::storeColor(qint64 k)
{
    common::SettingRow(Setting).set(common::setting::Color_Theme, k);
    stageLockMinutes();
    writeRow();
}

// ---- Users ------------------------------------------------------------------------------------

QString frm_Setting::pickedUserId() const
{
    const data::Recordset* rs = Users->recordset();
    if (!DCombo->selectedItem() || !rs->hasCurrentRow())
        return {};
    return QString::number(rs->value(QStringLiteral("ID")).toLongLong());
}

void frm_Setting::cmd_U_Edit_Click()
{
    ResetIdle();
    common::guard(this, [this] { frm_User::openFor(pickedUserId()); });
}

void frm_Setting::cmd_U_Add_Click()
{
    ResetIdle();
    common::guard(this, [] { forms::show<frm_New_User>(forms::ShowMode::Modal); });
}

void frm_Setting::cmd_Access_Click()
{
    ResetIdle();
    common::guard(this, [this] { frm_Access::openFor(pickedUserId()); });
}

// ---- Groups ------------------------------------------------------------------------------------

// Reads the groups again and lists them; no group is picked afterwards.
bool frm_Setting::refillGroups()
{
    ListBox->clear();
    cmd_Edit->setEnabled(false);
    cmd_Del->setEnabled(false);
    return common::guard(this, [this] {
        Group->refresh();
        ListBox->addItems(contacts::groupNames(Group));
    });
}

void frm_Setting::ListBox_Click()
{
    ResetIdle();
    const int i = ListBox->currentRow();
    data::Recordset* rs = Group->recordset();
    if (i < 0 || i >= rs->recordCount())
        return;
    rs->setAbsolutePosition(i + 1);
    txtGroup->setText(rs->value(QStringLiteral("G_Name")).toString());
    cmd_Edit->setEnabled(true);
    cmd_Del->setEnabled(true);
}

// Whether another group bears the name, compared as the searches compare
// (plat::data::fold): ك and ک, ي and ی, the digits and the zero-width
// non-joiner alike. The picked group (`pickedName`, renamed) is no clash.
bool frm_Setting::groupNameTaken(const QString& name, const QString& pickedName) const
{
    const auto db = data::Database::open(modMain.Con_Phone);
    const qint64 same =
        db->scalar(QStringLiteral("SELECT count(*) FROM tbl_Group WHERE fold(G_Name) = fold(?)"), {name}).toLongLong();
    const bool itself = !pickedName.isNull() && data::fold(pickedName) == data::fold(name);
    return same > (itself ? 1 : 0);
}

// Shows why a group name cannot be stored; true when it can. `pickedName` is
// the stored name of the group being renamed, null for a new group.
bool frm_Setting::groupNameAccepted(const QString& name, const QString& pickedName)
{
    bool taken = false;
    if (!common::guard(this, [&] { taken = !name.isEmpty() && groupNameTaken(name, pickedName); }))
        return false;
    switch (settings::checkGroupName(name, taken)) {
    case settings::GroupNameCheck::Empty: dialogs::errorBox(this, tx::GroupNameRequired); return false;
    case settings::GroupNameCheck::Taken: dialogs::errorBox(this, tx::GroupNameTaken); return false;
    case settings::GroupNameCheck::Ok: break;
    }
    return true;
}

void frm_Setting::cmd_Add_Click()
{
    ResetIdle();
    const QString name = txtGroup->text().trimmed();
    if (!groupNameAccepted(name))
        return;
    data::Recordset* rs = Group->recordset();
    const bool added = common::guard(this, [&] {
        rs->addNew();
        rs->setValue(QStringLiteral("G_Name"), name);
        rs->update();
    }, tx::NotSaved);
    if (!added) {
        rs->cancelUpdate();
        return;
    }
    emit common::settingChanges().changed(common::Change::Groups);
    if (!refillGroups())
        return;
    txtGroup->clear();
    ListBox->setFocus();
}

void frm_Setting::cmd_Edit_Click()
{
    ResetIdle();
    data::Recordset* rs = Group->recordset();
    if (!rs->hasCurrentRow())
        return;
    const QString name = txtGroup->text().trimmed();
    if (!groupNameAccepted(name, rs->value(QStringLiteral("G_Name")).toString()))
        return;
    const bool renamed = common::guard(this, [&] {
        rs->setValue(QStringLiteral("G_Name"), name);
        rs->update();
    }, {tx::NotSaved, tx::GroupChanged});
    if (renamed)
        emit common::settingChanges().changed(common::Change::Groups);
    else
        rs->cancelUpdate();
    refillGroups();
    ListBox->setFocus();
}

void frm_Setting::cmd_Del_Click()
{
    ResetIdle();
    if (!Group->recordset()->hasCurrentRow())
        return;
    if (dialogs::question(this, tx::DeleteQuestion, dialogs::texts::QuestionTitle) != dialogs::Answer::Yes)
        return;
    if (common::guard(this, [this] { Group->recordset()->deleteRow(); }, {tx::NotSaved, tx::GroupChanged}))
        emit common::settingChanges().changed(common::Change::Groups);
    refillGroups();
}
