/*
 * Builds the settings window: five XTab pages chosen through the Picture1 tab strip, each page's
 * controls made by its own page class, the backup frame of page 0, and two data controls. Users1
 * holds the logged-in user's row and Setting holds the settings row. bindOptions ties option
 * widgets to fields of that row. onLoad opens the data, loads the pages and enables controls by
 * the user's rights, and keeps following later rights changes. snapshot_ holds the row as last
 * read or written, so that writeRow can settle a RowChanged conflict by applying only this
 * window's own edits. cmd_Exit_Click checks, stages and writes the row and the autostart before
 * unloading.
 */
#include "app/settings/frm_Setting.h"

#include "app/common/activation.h"
#include "app/common/guard.h"
#include "app/common/settings_row.h"
#include "app/common/theme.h"
#include "app/contacts/contact_columns.h"
#include "app/modMain.h"
#include "app/settings/settings_cities.h"
#include "app/settings/settings_controls.h"
#include "app/settings/settings_display.h"
#include "app/settings/settings_general.h"
#include "app/settings/settings_network.h"
#include "app/settings/settings_occasions.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/core/units.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_combo.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/database.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/search/fold.h"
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
using settings::button;

} // namespace

frm_Setting::frm_Setting() : Form(QStringLiteral("frm_Setting"))
{
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(9000, 7500);
    frame = forms::buildFrame(this, tx::SettingCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Setting::cmd_Exit_Click);

    // Both data controls exist before the pages are built, since DisplayPage, CitiesPage and
    // NetworkPage receive Setting in their constructors.
    Users1 = forms::named(new data::DataControl(this), QStringLiteral("Users1"));
    Setting = forms::named(new data::DataControl(this), QStringLiteral("Setting"));

    // The selectors come first because the pages are placed on XTab's pages, which buildSelectors
    // creates.
    buildSelectors();
    General = new settings::GeneralPage(this, XTab->page(0));
    // Frame2 sits 3900 twips down page 0; buildBackup fills it later.
    buildBackupFrame();
    Display = new settings::DisplayPage(this, XTab->page(1), Setting);
    connect(Display, &settings::DisplayPage::colorChosen, this, &frm_Setting::colorChosen);
    Occasions = new settings::OccasionsPage(this, XTab->page(2));
    Cities = new settings::CitiesPage(this, XTab->page(3), Setting);
    Network = new settings::NetworkPage(this, XTab->page(4), Setting);
    connect(Network->cmd_S_Backup, &forms::XPButton::clicked, this, &frm_Setting::cmd_S_Backup_Click);
    // bindOptions reads widgets from the pages, so it can run only after all five pages are built.
    bindOptions();
    forms::declareThemed(this, {{QStringLiteral("cmd_Color"), forms::ThemePart::Button}});

    // buildBackup connects cmd_Backup and cmd_Restore, which buildBackupFrame has just made.
    buildBackup();
}

frm_Setting::~frm_Setting() = default;

// ---- Controls ------------------------------------------------------------------------

void frm_Setting::buildSelectors()
{
    // Five pages, each PageWidthTw by PageHeightTw, placed below the strip.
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
        // addTab returns the new tab's index, which is then used to fetch the picture and the
        // label it made.
        const int i = Picture1->addTab(QString::fromLatin1(t.pictureName), QString::fromLatin1(t.labelName), *t.caption);
        *t.picture = Picture1->picture(i);
        *t.label = Picture1->label(i);
    }
    // From here on the strip switches XTab's pages, and chosen passes the page index to
    // pageChosen.
    Picture1->setPages(XTab);
    connect(Picture1, &forms::TabStrip::chosen, this, &frm_Setting::pageChosen);
}

// The backup frame of page 0: its commands are this window's (settings_backup.cpp).
void frm_Setting::buildBackupFrame()
{
    QWidget* page = XTab->page(0);
    Frame2 = forms::titledFrame(page, QStringLiteral("Frame2"), tx::BackupFrame, {0, 3900, PageWidthTw, 2280});
    cmd_Backup = button(Frame2, QStringLiteral("cmd_Backup"), tx::Backup, {6420, 480, 2220, 480});
    cmd_Restore = button(Frame2, QStringLiteral("cmd_Restore"), tx::Restore, {6420, 1260, 2220, 480});
}

void frm_Setting::bindOptions()
{
    namespace field = common::setting;
    // Each pair is a widget and the name of the settings-row field it shows. One column box per
    // entry of contacts::gridColumns() is appended after the fixed pairs, so Display->ColumnBoxes
    // needs at least that many entries.
    std::vector<std::pair<QWidget*, QString>> bound = {
        {Display->Auto_Lock, field::Auto_Lock.name()}, {Display->Startup, field::Auto_Start.name()},
        {Occasions->Check14, field::Monasebat_View.name()}, {Cities->Azan, field::Elame_Azan.name()},
        {Network->T10, field::R_Header.name()},     {Network->T11, field::R_Foter.name()}};
    const auto& columns = contacts::gridColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        bound.emplace_back(Display->ColumnBoxes[i], columns[i].shown.name());
    // Check boxes report clicks and line edits report typing to ResetIdle; widgets of other kinds
    // are bound without that.
    for (const auto& [w, name] : bound) {
        data::bind(w, Setting, name);
        if (auto* c = qobject_cast<QCheckBox*>(w))
            connect(c, &QCheckBox::clicked, this, [] { ResetIdle(); });
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    }
    // The minutes are checked at the close before they go into the row.
    connect(Display->txtTime, &QLineEdit::textEdited, this, [] { ResetIdle(); });
}

// ---- Load, activation, pages ------------------------------------------------------------

void frm_Setting::onLoad()
{
    // The data controls are opened before any page loads, since the pages read from them.
    openDataControls();
    paintTheme();
    General->load();
    Occasions->load();
    Cities->load();
    loadBackup();
    Network->load();
    // Each load starts on page 0.
    Picture1->select(0);
    // The pages the user's rights open: as the load read them just now, and
    // as told when they change.
    common::applyGates(RightsTable(), common::rightsOf(*Users1->recordset()));
    common::followRights(this, [this](const common::UserRights& rights) { common::applyGates(RightsTable(), rights); });
}

void frm_Setting::openDataControls()
{
    General->open();
    // Users1 is pointed at the logged-in user's row and then refreshed to read it.
    common::selectLoggedInUser(Users1);
    Users1->refresh();
    common::openSettingRow(Setting);
    Occasions->open();
    Cities->open();
    Display->open();
    // The snapshot is taken once every data control is open, so writeRow can tell this window's
    // later edits from the values it read.
    snapshot_ = rowValues();
}

void frm_Setting::onActivate()
{
    // Back from a user's dialog (or another window): the list of users again,
    // as a return reads (activation.h); when it cannot, the page keeps its list.
    if (common::activationOf(this) == common::Activation::Return)
        common::readOnReturn(this, "reading the users", [&] { General->activated(); });
}

void frm_Setting::onUnload()
{
    // Of the pages, only the cities page has work to do at unload.
    Cities->unload();
}

QList<common::Gate> frm_Setting::RightsTable() const
{
    // The selectors' labels lie inside their pictures and follow them.
    const QList<common::Gate> table = {
        {General->fram_Group, {Right::P_Group}},   {General->fram_User, {Right::P_User}},
        {cmd_Backup, {Right::P_Backup}},           {cmd_Restore, {Right::P_Restore}},
        {Display->fram_Skin, {Right::P_Skin}},     {Display->fram_Lock, {Right::P_Lock}},
        {Display->fram_Col, {Right::P_Column}},    {PM, {Right::P_Monasebat}},
        {PO, {Right::P_Ogat}},                     {Network->fram_Network, {Right::P_Network}},
        {Network->fram_Print, {Right::P_Print}},
    };
    return table;
}

void frm_Setting::selectPage(int page)
{
    // pageChosen runs here as well, so the idle count restarts and pages 2 and 4 get their shown()
    // call.
    Picture1->select(page);
    pageChosen(page);
}

void frm_Setting::pageChosen(int page)
{
    ResetIdle();
    // Only the occasions page (2) and the network page (4) react to being shown.
    if (page == 2)
        Occasions->shown();
    else if (page == 4)
        Network->shown();
}

// ---- Close and the settings row --------------------------------------------------------

QVariantMap frm_Setting::rowValues() const
{
    return common::SettingRow(Setting).values();
}

// Writes the row; the windows that show a field it changed are told (settings_row.h).
bool frm_Setting::writeRow()
{
    data::Recordset* rs = Setting->recordset();
    // The update is wrapped so that writeSettingRow runs it. Any database error other than
    // RowChanged propagates out to guard.
    const auto write = [&] {
        try {
            rs->update();
        } catch (const data::DbError& e) {
            if (e.kind() != data::ErrorKind::RowChanged)
                throw;
            // Another window wrote other fields of the row since it was read
            // (the contact list its column widths): read it again and write
            // this window's changes over it.
            QVariantMap mine;
            // Example: if snapshot_ held Auto_Lock false and the row now holds true, only
            // Auto_Lock goes into mine. Fields this window never touched keep whatever the other
            // window wrote.
            const QVariantMap now = rowValues();
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                if (it.value() != snapshot_.value(it.key()))
                    mine.insert(it.key(), it.value());
            // The refresh reads the row as it is stored now, which replaces the pending values;
            // mine is then set on top of it.
            Setting->refresh();
            for (auto it = mine.cbegin(); it != mine.cend(); ++it)
                rs->setValue(it.key(), it.value());
            // A second RowChanged here is not caught, so it propagates to guard.
            rs->update();
        }
    };
    if (!common::guard(this, [&] { common::writeSettingRow(write); }, tx::SettingsNotSaved))
        return false;
    // After a successful write the snapshot becomes the written values, so a later conflict is
    // compared against them.
    snapshot_ = rowValues();
    Display->rowWritten();
    return true;
}

void frm_Setting::cmd_Exit_Click()
{
    ResetIdle();
    // stageLockMinutes checks the typed minutes. When it refuses them, nothing is written and the
    // focus goes back to the box, unless the error box reports that its owner is gone.
    if (!Display->stageLockMinutes()) {
        if (!dialogs::errorBox(this, tx::BadLockMinutes).ownerGone)
            Display->txtTime->setFocus();
        return;
    }
    // The network and cities pages put their pending values into the row before it is written.
    Network->beforeSave();
    Cities->beforeSave();
    if (!writeRow())
        return;
    // The autostart is set only after the row is stored. If setting it fails, the window stays
    // open, with the row already written.
    if (!shell::current().setAutostart(Display->Startup->isChecked())) {
        dialogs::errorBox(this, tx::AutostartNotSaved);
        return;
    }
    unload();
}

// ---- Colour theme ------------------------------------------------------------------------

void frm_Setting::paintTheme()
{
    // k is the stored theme colour, and the marker goes to the swatch that swatchOf maps it to.
    const qint64 k = common::themeColor(this);
    forms::paintTheme(this, k);
    Display->placeMarker(settings::swatchOf(k));
}

// Stores the colour chosen, which repaints every loaded window by its notice,
// and marks its swatch.
void frm_Setting::colorChosen(qint64 k, int swatch)
{
    // The marker moves only when the row was written.
    if (storeColor(k))
        Display->placeMarker(swatch);
}

// Stores the colour at once, with the option changes the row holds so far.
bool frm_Setting::storeColor(qint64 k)
{
    common::SettingRow(Setting).set(common::setting::Color_Theme, k);
    // The result of stageLockMinutes is not checked here, so the colour is written whether or not
    // the minutes are accepted.
    Display->stageLockMinutes();
    return writeRow();
}
