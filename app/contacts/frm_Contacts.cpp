/*
 * Runs the contact list. Contact holds the rows behind the grid, Group feeds the group picker, and
 * Setting holds the settings row with the sort choice and each column's flag and width. Typing,
 * the six mode options and the two pickers rebuild the query through readSearch, while the sort
 * picker only reorders rows already read. Apply_Command_Rule enables the buttons from the user's
 * rights and from whether rows are listed, and runs again as rows arrive and after searches,
 * deletes and activations. A save reported by an editor waits in savedId_ until the next
 * activation rereads the list and moves to it.
 */
#include "app/contacts/frm_Contacts.h"

#include "app/common/activation.h"
#include "app/common/setting_changes.h"
#include "app/common/settings_row.h"
#include "app/common/theme.h"
#include "app/contacts/contact_changes.h"
#include "app/contacts/contact_columns.h"
#include "app/contacts/contact_common.h"
#include "app/contacts/contact_index.h"
#include "app/contacts/contact_pictures.h"
#include "app/contacts/contact_record.h"
#include "app/contacts/contact_texts.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/messaging/frm_Fax.h"
#include "app/modMain.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/frm_R_Profile.h"
#include "platform/core/units.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/widgets/data_grid.h"
#include "platform/data/storage/db_error.h"
#include "platform/data/search/search_limit.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/picture.h"
#include "platform/forms/registry.h"
#include "platform/forms/twips.h"
#include "platform/shell/shell.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTimer>

#include <utility>

using namespace plat;
using namespace contacts;
using common::Right;

RURAR_REGISTER_FORM(frm_Contacts);

namespace {

// The field each sort item orders by; item 0 keeps the order the rows come in.
const char* const kSortFields[] = {"", "FName", "LName", "Full_Search", "Company"};

// One entry per search option, holding its caption, the search label's caption and the search
// box's width in twips. A null find caption means the phone picker's item chooses the label.
struct ModeLook {
    const QString* option;
    const QString* find;
    double boxWidth;
};

// Indexed by mode number minus one, so the order must stay Opt1 to Opt6. The group mode narrows
// the box to 1455 so Cbo2 fits beside it: Cbo2's left is 3660 + 1455 + 60 = 5175, and it ends at
// 6675, before LFind at 6735.
const ModeLook kModes[] = {
    {&texts::Mode1, &texts::FindLetter, 3015},   {&texts::Mode2, &texts::FindFullName, 3015},
    {&texts::Mode3, &texts::FindFName, 3015},    {&texts::Mode4, &texts::FindLName, 3015},
    {&texts::Mode5, &texts::FindGroup, 1455},    {&texts::Mode6, nullptr, 3015},
};

// The caption of the search label for each phone column of mode 6.
const QString* const kPhoneFind[] = {
    &texts::FindHTel, &texts::FindHTel1,   &texts::FindHFax, &texts::FindWTel, &texts::FindWTel1,
    &texts::FindWFax, &texts::FindMobile, &texts::FindMobile1, &texts::FindFax, &texts::FindOtherTel,
};

// The left edge of the search box in every mode, in twips, the unit of all positions here.
constexpr double kFindLeft = 3660;
constexpr double kRowTop = 330;
// The top edge of the grid. The grid's height is the window height minus 3160: 9000 - 3160 = 5840
// at build, so the grid ends at 8450 and leaves 550 below it.
constexpr double kGridTop = 2610;

} // namespace

frm_Contacts::frm_Contacts() : Form(QStringLiteral("frm_Contacts"))
{
    setStartPosition(StartPosition::Manual);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    setSizeTw(10140, 9000);
    frame = forms::buildFrame(this, texts::ListCaption);
    connect(frame.cmd_Exit, &forms::PictureBox::clicked, this, &frm_Contacts::cmd_Exit_Click);

    Contact = forms::named(new data::DataControl(this), QStringLiteral("Contact"));
    Group = forms::named(new data::DataControl(this), QStringLiteral("Group"));
    Setting = forms::named(new data::DataControl(this), QStringLiteral("Setting"));
    // Both signals refresh the count and the buttons. rowsFetched fires as each slice of keys
    // arrives, and fetchFinished fires once more when all of them are in.
    connect(Contact->recordset(), &data::Recordset::rowsFetched, this, &frm_Contacts::rowsArrived);
    connect(Contact->recordset(), &data::Recordset::fetchFinished, this, &frm_Contacts::rowsArrived);
    // Saves from any editor reach the list through this shared notifier, not only those from the
    // frm_Add opened here.
    connect(&contactChanges(), &ContactChanges::saved, this, &frm_Contacts::contactSaved);

    buildSearch();
    buildCommands();
    buildGrid();
}

void frm_Contacts::buildSearch()
{
    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::FrameSearch, {120, 540, 9900, 1470},
                                QStringLiteral("Label12"));
    Label12 = Frame1->title();
    Label12->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25, true));

    TFind = forms::make<QLineEdit>(Frame1, QStringLiteral("TFind"), {kFindLeft, kRowTop, 3015, 315});
    forms::rightToLeftText(TFind);
    // Caps the typed text at the length the search layer takes.
    TFind->setMaxLength(data::MaxSearchLength);
    // The filter only reacts to focus, in order to select the box's text (see eventFilter).
    TFind->installEventFilter(this);
    LFind = forms::caption(Frame1, QStringLiteral("LFind"), texts::FindLetter, {6735, kRowTop, 3000, 315});
    // Starts 60 twips right of the narrowed group-mode box, and stays hidden until mode 5 shows
    // it.
    Cbo2 = forms::make<QComboBox>(Frame1, QStringLiteral("Cbo2"), {kFindLeft + 1455 + 60, kRowTop, 1500, 330});
    forms::storedTextPicker(Cbo2); // the groups' names as stored
    Cbo2->hide();

    Cbo = forms::make<QComboBox>(Frame1, QStringLiteral("Cbo"), {150, kRowTop, 2250, 330});
    // The item order must match kSortFields. NoGroup's text stands for "no sort" at index 0,
    // followed by FName, LName, Full_Search and Company.
    for (const QString* item : {&texts::NoGroup, &texts::SortFName, &texts::SortLName, &texts::SortFull,
                                &texts::SortCompany})
        Cbo->addItem(*item);
    Label10 = forms::caption(Frame1, QStringLiteral("Label10"), texts::LblSort, {2430, kRowTop, 1140, 315});

    Line1 = forms::make<QFrame>(Frame1, QStringLiteral("Line1"), {150, 780, 9600, 30});
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    QRadioButton** opts[] = {&Opt1, &Opt2, &Opt3, &Opt4, &Opt5, &Opt6};
    const double optX[] = {8850, 7560, 6750, 5160, 4290, 3420};
    const double optW[] = {900, 1200, 720, 1500, 780, 780};
    for (int i = 0; i < 6; ++i) {
        *opts[i] = forms::make<QRadioButton>(Frame1, QStringLiteral("Opt%1").arg(i + 1), {optX[i], 960, optW[i], 315},
                                             *kModes[i].option);
        // i is captured by value, so each option passes its own mode number, 1 to 6.
        connect(*opts[i], &QRadioButton::clicked, this, [this, i] { modeChosen(i + 1); });
    }
    // Matches the FindLetter caption that LFind gets and the Letter fallback of mode().
    Opt1->setChecked(true);
    Cbo1 = forms::make<QComboBox>(Frame1, QStringLiteral("Cbo1"), {150, 960, 2250, 330});
    // Cbo1's index serves both as the index into kPhoneFind and as the phone index handed to
    // searchStatement, so this order must fit both.
    for (const FieldItem& f : phoneFields())
        Cbo1->addItem(f.caption);
    Cbo1->setEnabled(false);

    // Each keystroke rereads with the new text, and Enter rereads with the same text.
    connect(TFind, &QLineEdit::textChanged, this, [this] { Search_Contacts(); });
    connect(TFind, &QLineEdit::returnPressed, this, [this] { Search_Contacts(); });
    connect(Cbo, &QComboBox::activated, this, [this] { Cbo_Click(); });
    connect(Cbo1, &QComboBox::activated, this, [this] { Cbo1_Click(); });
    connect(Cbo2, &QComboBox::activated, this, [this] { Cbo2_Click(); });
    // The two flags are tested separately, so a single notice can refresh both the groups and the
    // columns.
    connect(&common::settingChanges(), &common::SettingChanges::changed, this, [this](common::Changes what) {
        if (what.testFlag(common::Change::Groups))
            groupsChanged();
        if (what.testFlag(common::Change::Columns))
            columnsChanged();
    });
}

// The groups as the settings window stored them: the group chosen stays chosen
// under its name; when it is gone, the first is, and the group search reads again.
void frm_Contacts::groupsChanged()
{
    // Before onLoad has opened Group, or after unload, there is nothing to refill.
    if (isUnloaded() || !Group->recordset()->isOpen())
        return;
    const QString chosen = Cbo2->currentText();
    // A failed read is reported by the guard and leaves the picker's items as they were.
    const bool read = common::guard(this, [this] { openGroups(Group); }, failures::Read);
    if (!read)
        return;
    Cbo2->clear();
    Cbo2->addItems(groupNames(Group));
    const int at = Cbo2->findText(chosen);
    // A renamed or deleted group falls back to index 0, or to -1 when no groups remain. In group
    // mode that fallback reruns the search with the group now shown. A group that is still found
    // keeps the listed rows.
    Cbo2->setCurrentIndex(at >= 0 ? at : Cbo2->count() > 0 ? 0 : -1);
    if (at < 0 && Opt5->isChecked())
        Cbo2_Click();
}

void frm_Contacts::buildCommands()
{
    // Each entry binds a member pointer, a glyph, an object name, a tooltip and a click handler,
    // and the buttons are laid out in this order.
    placeCommandRow(this,
                    {{&cmd_Add, Glyph::Add, "cmd_Add", &texts::TipAdd, [this] { cmd_Add_Click(); }},
                     {&cmd_Edit, Glyph::Edit, "cmd_Edit", &texts::TipEdit, [this] { cmd_Edit_Click(); }},
                     {&cmd_Del, Glyph::Delete, "cmd_Del", &texts::TipDelete, [this] { cmd_Del_Click(); }},
                     {&cmd_Profile, Glyph::Profile, "cmd_Profile", &texts::TipProfile, [this] { cmd_Profile_Click(); }},
                     {&cmd_Print, Glyph::Print, "cmd_Print", &texts::TipPrint, [this] { cmd_Print_Click(); }},
                     {&cmd_Email, Glyph::Email, "cmd_Email", &texts::TipEmail, [this] { cmd_Email_Click(); }},
                     {&cmd_Fax, Glyph::Fax, "cmd_Fax", &texts::TipFax, [this] { cmd_Fax_Click(); }},
                     {&cmd_Ref, Glyph::Refresh, "cmd_Ref", &texts::TipRefresh, [this] { cmd_Ref_Click(); }}},
                    {240, 2130}, 360, 480);
}

void frm_Contacts::buildGrid()
{
    // The twelve columns, hidden until an activation shows the flagged ones.
    DataGrid = forms::make<data::DataGrid>(this, QStringLiteral("DataGrid"), {120, kGridTop, 9900, 9000 - 3160});
    DataGrid->setFont(forms::designFont(QStringLiteral("B Nazanin"), 12.75, true));
    DataGrid->horizontalHeader()->setFont(forms::designFont(QStringLiteral("Tahoma"), 9));
    // Every column starts hidden at 1500 twips until onLoad applies the stored flags and widths.
    for (const GridColumn& c : gridColumns())
        DataGrid->addColumn(c.name(), *c.heading, 1500, false);
    DataGrid->setDataSource(Contact);
    connect(DataGrid, &data::DataGrid::ColResize, this, &frm_Contacts::DataGrid_ColResize);
    connect(DataGrid, &data::DataGrid::DblClick, this, &frm_Contacts::DataGrid_DblClick);
    connect(DataGrid, &data::DataGrid::RowColChange, this, &frm_Contacts::DataGrid_RowColChange);

    LC = forms::caption(this, QStringLiteral("LC"), texts::LblCount);
    LC->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LC->setForeColor(forms::Black);
    LCount = forms::label(this, QStringLiteral("LCount"), QStringLiteral("0"));
    LCount->setFont(forms::designFont(QStringLiteral("Tahoma"), 9, true));
    LCount->setForeColor(forms::TitleBlue);
}

SearchMode frm_Contacts::mode() const
{
    // Radio buttons in one parent are exclusive, so the first checked one is the mode. Letter
    // covers the case where none is checked.
    const QRadioButton* opts[] = {Opt1, Opt2, Opt3, Opt4, Opt5, Opt6};
    for (int i = 0; i < 6; ++i)
        if (opts[i]->isChecked())
            return SearchMode(i + 1);
    return SearchMode::Letter;
}

// --- load, activation, unload ---------------------------------------------------------

void frm_Contacts::onLoad()
{
    Contact->setConnectionString(modMain.Con_Phone);
    // The cursor type is set before the record source and the refresh that first read the rows.
    Contact->recordset()->setCursorType(data::CursorType::Keyset);
    Contact->setRecordSource(AllContacts);
    Contact->refresh();
    openGroups(Group);
    // The rights and the settings row are read before a SettingRow is built over Setting two lines
    // below.
    readRights();
    common::openSettingRow(Setting);
    const common::SettingRow set(Setting);
    common::paintTheme(this);

    Cbo2->addItems(groupNames(Group));
    // The first group is picked so that group mode has one ready, or -1 when there are no groups.
    Cbo2->setCurrentIndex(Cbo2->count() > 0 ? 0 : -1);

    // The stored sort order; the list was read just now, so order 0 needs no second reading.
    const int sortId = set.get(common::setting::Sort_ID);
    // An out-of-range stored value falls back to 0. With five items, a stored 7 gives no sort,
    // while a stored 2 sorts by LName.
    Cbo->setCurrentIndex(sortId >= 0 && sortId < Cbo->count() ? sortId : 0);
    if (Cbo->currentIndex() > 0)
        Contact->recordset()->setSort(QString::fromLatin1(kSortFields[Cbo->currentIndex()]));
    // Writes the index back, so a clamped value replaces the stored one.
    storeSortOrder();

    Cbo1->setCurrentIndex(0);
    // Takes the left edge handed over by showBeside and clears it in the same step, so a later
    // load without showBeside uses the desktop's right edge.
    placeBeside(std::exchange(besideLeftTw_, std::nullopt));
    LFind->setText(texts::FindLetter);
    // The columns flagged in the settings row, at the widths stored.
    const auto& columns = gridColumns();
    // Without a settings row the columns stay hidden at their built width.
    for (int i = 0; set.exists() && i < int(columns.size()); ++i) {
        DataGrid->setColumnVisible(i, set.get(columns[size_t(i)].shown));
        DataGrid->setColumnWidthTwips(i, set.get(columns[size_t(i)].width));
    }
    // Whenever followRights delivers rights, they replace rights_ and the buttons are set again.
    common::followRights(this, [this](const common::UserRights& rights) {
        rights_ = rights;
        Apply_Command_Rule();
    });
}

// The columns as the settings window stored them: flagged ones shown, the
// others hidden; the widths stay this window's own.
void frm_Contacts::columnsChanged()
{
    if (isUnloaded() || !Setting->recordset()->isOpen())
        return;
    common::guard(this, [this] {
        // Reads the row anew instead of Setting's copy, so what the settings window just wrote is
        // seen. Only the flags are taken, because Setting keeps this window's own widths.
        const common::SettingRow stored = common::SettingRow::read();
        const auto& columns = gridColumns();
        for (int i = 0; stored.exists() && i < int(columns.size()); ++i)
            DataGrid->setColumnVisible(i, stored.get(columns[size_t(i)].shown));
    }, failures::Read);
}

void frm_Contacts::openBeside(std::optional<double> leftTw)
{
    // The list returned here drops any pending saved ID, so showing it does not reread and move to
    // a contact saved earlier.
    if (auto* list = dynamic_cast<frm_Contacts*>(forms::unloaded<frm_Contacts>()))
        list->savedId_.clear();
    showBeside(leftTw);
}

void frm_Contacts::showBeside(std::optional<double> leftTw)
{
    forms::Form* f = forms::unloaded<frm_Contacts>();
    QPointer<frm_Contacts> list = dynamic_cast<frm_Contacts*>(f);
    // Stored before show so that onLoad, if show runs it, picks the edge up in placeBeside.
    if (list)
        list->besideLeftTw_ = leftTw;
    // Clears the edge after show whether or not onLoad took it, so no stale edge reaches a later
    // load. The QPointer keeps the guard off a list deleted during show.
    const auto forget = qScopeGuard([list] {
        if (list)
            list->besideLeftTw_.reset();
    });
    f->show();
}

void frm_Contacts::placeBeside(std::optional<double> leftTw)
{
    const QRectF desktop = forms::desktopAreaTw();
    // For example, with leftTw 12000 the window's left is 12000 - 10300 = 1700 and its right edge
    // is 1700 + 10140 = 11840, which is 160 twips short of the given edge.
    const double mainLeft = leftTw.value_or(desktop.x() + desktop.width());
    // The window takes the desktop height less 430, and the grid takes that height less 3160.
    const double height = desktop.height() - 430;
    setSizeTw(10140, height);
    moveTw(mainLeft - 10300, desktop.y());
    forms::resizeTw(DataGrid, 9900, height - 3160);
    // The count and its caption sit just above the top of frame.S3, so they follow the new height.
    const double s3 = forms::geometryTw(frame.S3).y();
    forms::place(LC, 7890, s3 - 325, 2100, 255);
    forms::place(LCount, 6390, s3 - 320, 1470, 255);
}

void frm_Contacts::readRights()
{
    // If readUserRights throws, rights_ stays empty and the exception reaches the caller's guard,
    // so a failed read enables no right-bound command.
    rights_ = {}; // none while they cannot be read
    rights_ = common::readUserRights();
}

void frm_Contacts::onActivate()
{
    // The rights and the columns are read when told that they changed, never
    // here. A contact saved meanwhile (by the editor that closed over the
    // list): read again with the current query, in the chosen order, and move
    // to it (none when the query leaves it out).
    if (!savedId_.isEmpty()) {
        // Cleared before the read, so a read that fails is not tried again at every activation.
        const QString id = std::exchange(savedId_, QString());
        common::guard(this, [&] {
            ResetIdle();
            rereadList();
            storeSortOrder();
            data::Recordset* rs = Contact->recordset();
            rs->moveFirst();
            // When the saved contact is not among the current query's rows, the first row is made
            // current if there is one.
            if (!rs->find(QStringLiteral("ID"), id))
                keepACurrentRow();
        }, failures::Read);
    }
    // The count and the pictures follow the rows as they are listed now.
    Apply_Command_Rule();
    showCount();
}

void frm_Contacts::onUnload()
{
    // All three recordsets are closed.
    for (data::DataControl* c : {Contact, Group, Setting})
        c->recordset()->close();
}

bool frm_Contacts::eventFilter(QObject* o, QEvent* e)
{
    // Deferred to the next event-loop turn, so the selection is made after the focus event has
    // been handled.
    if (o == TFind && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, TFind, [this] { TFind->selectAll(); });
    return Form::eventFilter(o, e);
}

// --- the command rule -------------------------------------------------------------

bool frm_Contacts::hasRows() const
{
    // Counts only the fetched keys, so this turns true as soon as the first slice arrives.
    return rowCount() > 0;
}

bool frm_Contacts::currentHasEmail() const
{
    const data::Recordset* rs = Contact->recordset();
    // Checks for an open recordset and a current row first, so an empty or closed list reads no
    // Email.
    return rs->isOpen() && rs->hasCurrentRow() && !rs->value(QStringLiteral("Email")).toString().isEmpty();
}

void frm_Contacts::keepACurrentRow()
{
    data::Recordset* rs = Contact->recordset();
    // Moves only when rows exist and none is current, so a current row is left where it is.
    if (rs->isOpen() && rs->fetchedCount() > 0 && !rs->hasCurrentRow())
        rs->moveFirst();
}

QString frm_Contacts::currentId() const
{
    const data::Recordset* rs = Contact->recordset();
    // An empty result means there is no current row. The commands that act on one return early on
    // it.
    return rs->isOpen() && rs->hasCurrentRow() ? rs->value(QStringLiteral("ID")).toString() : QString();
}

void frm_Contacts::Apply_Command_Rule()
{
    const bool rows = hasRows();
    // Add needs only its right. Edit, Delete, Print and Profile also need listed rows, and Print
    // and Profile share C_Print. Email also needs an address on the current row, Refresh needs
    // rows, and Fax is always enabled.
    cmd_Add->setEnabled(rights_.has(Right::C_Add));
    cmd_Edit->setEnabled(rows && rights_.has(Right::C_Edit));
    cmd_Del->setEnabled(rows && rights_.has(Right::C_Del));
    cmd_Print->setEnabled(rows && rights_.has(Right::C_Print));
    cmd_Profile->setEnabled(rows && rights_.has(Right::C_Print));
    cmd_Email->setEnabled(rows && rights_.has(Right::S_Email) && currentHasEmail());
    cmd_Ref->setEnabled(rows);
    cmd_Fax->setEnabled(true);
}

int frm_Contacts::rowCount() const
{
    const data::Recordset* rs = Contact->recordset();
    if (!rs->isOpen())
        return 0;
    // The keys read so far: the count grows as the rest come in idle slices,
    // so the first screen never waits for every key of a long list.
    return rs->fetchedCount();
}

void frm_Contacts::rowsArrived()
{
    showCount();
    Apply_Command_Rule();
}

void frm_Contacts::showCount()
{
    LCount->setText(QString::number(rowCount()));
}

// --- search and sort -------------------------------------------------------------------

void frm_Contacts::readSearch(const std::function<Statement(bool indexed)>& statement)
{
    // A search that meets a damaged index lists its rows again by the scan.
    listSearch(Contact, statement, [this] { Search_Contacts(); });
    // Reading the rows drops the sort, so it is set again from Cbo afterwards. Index 0 leaves the
    // order the rows were read in.
    const int i = Cbo->currentIndex();
    if (i > 0)
        Contact->recordset()->setSort(QString::fromLatin1(kSortFields[i]));
}

void frm_Contacts::rereadList()
{
    // The sort is applied again after the refresh, for the same reason as in readSearch.
    Contact->refresh();
    const int i = Cbo->currentIndex();
    if (i > 0)
        Contact->recordset()->setSort(QString::fromLatin1(kSortFields[i]));
}

void frm_Contacts::Apply_Sort()
{
    // "No sort" puts the rows back in the order they were read, without reading them again.
    const int i = Cbo->currentIndex();
    Contact->recordset()->setSort(i > 0 ? QString::fromLatin1(kSortFields[i]) : QString());
}

void frm_Contacts::storeSortOrder()
{
    const common::SettingRow set(Setting);
    // Without a settings row the choice lasts only as long as this window.
    if (set.exists())
        set.set(common::setting::Sort_ID, Cbo->currentIndex());
}

void frm_Contacts::Search_Contacts()
{
    ResetIdle();
    const QString s = TFind->text();
    common::guard(this, [&] {
        readSearch([&](bool indexed) {
            // Built from the mode, the text, the phone picker's index, the group's name and the
            // indexed flag. Both picker values are passed whatever the mode.
            return searchStatement(mode(), s, Cbo1->currentIndex(), Cbo2->currentText(), indexed);
        });
        // Rights are read again only for a non-empty search. Clearing the box keeps the rights
        // already held.
        if (!s.isEmpty())
            readRights();
    }, failures::Read);
    // The count and the buttons are updated even when the read failed.
    showCount();
    Apply_Command_Rule();
}

void frm_Contacts::Cbo_Click()
{
    ResetIdle();
    common::guard(this, [this] {
        // Only reorders the rows already read, then stores the choice.
        Apply_Sort();
        storeSortOrder();
    }, failures::Read);
}

void frm_Contacts::Cbo1_Click()
{
    ResetIdle();
    const int i = Cbo1->currentIndex();
    // The range check also covers -1, the index of an empty picker.
    if (i >= 0 && i < int(std::size(kPhoneFind)))
        LFind->setText(*kPhoneFind[i]);
}

void frm_Contacts::Cbo2_Click()
{
    ResetIdle();
    // Outside group mode the chosen group is only kept for later.
    if (!Opt5->isChecked())
        return;
    common::guard(this, [this] {
        const QString text = TFind->text(), group = Cbo2->currentText();
        // The mode is fixed to Group and the phone index to 0 here, instead of being read from the
        // options and Cbo1.
        readSearch([&](bool indexed) { return searchStatement(SearchMode::Group, text, 0, group, indexed); });
        readRights();
    }, failures::Read);
    showCount();
    Apply_Command_Rule();
}

void frm_Contacts::modeChosen(int m)
{
    ResetIdle();
    // m comes from the option lambdas as 1 to 6, so m - 1 stays inside kModes.
    const ModeLook& look = kModes[m - 1];
    if (look.find) {
        LFind->setText(*look.find);
    } else {
        const int i = Cbo1->currentIndex();
        // The phone mode takes its label from the picker's current item, or from the first item
        // when none is chosen.
        LFind->setText(*kPhoneFind[i >= 0 && i < int(std::size(kPhoneFind)) ? i : 0]);
    }
    Cbo1->setEnabled(m == 6);
    Cbo2->setVisible(m == 5);
    // A phone number is typed left to right; names right to left.
    if (m == 6)
        forms::leftToRightText(TFind);
    else
        forms::rightToLeftText(TFind);
    // For example, mode 5 narrows the box to 1455 twips so Cbo2 shows beside it, while the other
    // modes give it 3015.
    forms::place(TFind, kFindLeft, kRowTop, look.boxWidth, 315);
    // Choosing a mode does not search again; the next keystroke or Enter does.
    TFind->setFocus();
}

// --- commands -----------------------------------------------------------------------

void frm_Contacts::cmd_Add_Click()
{
    ResetIdle();
    common::guard(this, [this] {
        // UniqueConnection stops a second click, made while the editor is still open, from
        // connecting again, which would run contactAdded twice per save.
        if (frm_Add* add = frm_Add::open(true))
            connect(add, &frm_Add::contactAdded, this, &frm_Contacts::contactAdded, Qt::UniqueConnection);
    }, failures::Read);
}

// The contact is stored; a list that cannot be read now is told (it shows no
// rows then) and read again when it is next activated.
void frm_Contacts::contactAdded(const QString& id)
{
    savedId_ = id;
    common::guard(this, [this] {
        // The list is read again at once so the count includes the new contact. savedId_ still
        // moves the list to that contact at the next activation.
        Contact->refresh();
        keepACurrentRow();
    }, failures::Read);
    Apply_Command_Rule();
    showCount();
}

// An editor saved a contact: the next activation reads the list again and moves to it.
void frm_Contacts::contactSaved(const QString& id)
{
    savedId_ = id;
}

void frm_Contacts::cmd_Edit_Click()
{
    ResetIdle();
    if (currentId().isEmpty())
        return;
    // currentId is read again inside the guard when the editor opens.
    common::guard(this, [this] { frm_Edit::openFor(currentId()); }, failures::Read);
}

void frm_Contacts::cmd_Del_Click()
{
    ResetIdle();
    if (currentId().isEmpty())
        return;
    // The window is disabled while the question is open, and enabled again at the end.
    setEnabled(false);
    const data::Recordset* rs = Contact->recordset();
    const QString prompt = deletePrompt(rs->value(QStringLiteral("FName")).toString(),
                                        rs->value(QStringLiteral("LName")).toString(),
                                        rs->value(QStringLiteral("Company")).toString());
    const dialogs::Answer a = dialogs::question(this, prompt, texts::DeleteTitle);
    // OwnerGone means the window itself is gone, so nothing of it is touched again.
    if (a == dialogs::Answer::OwnerGone)
        return;
    if (a == dialogs::Answer::Yes) {
        if (!common::guard(this, [this] { Contact->recordset()->deleteRow(); }, failures::Delete)) {
            // A failed delete rereads the list, unless the window was unloaded meanwhile, so the
            // grid shows what is stored.
            if (isUnloaded())
                return;
            // Show what is stored now.
            common::guard(this, [this] { rereadList(); }, failures::Read);
        }
        common::guard(this, [this] {
            readRights();
            // After a delete the cursor may rest on no row. keepACurrentRow then moves it to the
            // first row if any remain.
            keepACurrentRow();
        }, failures::Read);
        Apply_Command_Rule();
        showCount();
    }
    setEnabled(true);
}

void frm_Contacts::cmd_Profile_Click()
{
    ResetIdle();
    if (currentId().isEmpty())
        return;
    common::guard(this, [this] { frm_R_Profile::openFor(currentId()); }, failures::Read);
}

void frm_Contacts::cmd_Print_Click()
{
    ResetIdle();
    if (!hasRows())
        return;
    common::guard(this, [this] {
        frm_N_Print* chooser = frm_N_Print::open();
        if (!chooser)
            return;
        // The list as it stands when the print is chosen: its rows and its sort
        // choice (none when the list has closed meanwhile: the report says so).
        disconnect(chooser, &frm_N_Print::printChosen, nullptr, nullptr);
        // Earlier handlers on a reused chooser are removed first, so one choice opens one report,
        // for this list. The QPointer gives a null recordset and sort 0 when the list has closed
        // before the choice is made.
        connect(chooser, &frm_N_Print::printChosen, chooser, [chooser, list = QPointer<frm_Contacts>(this)](bool landscape) {
            common::guard(chooser, [&] {
                frm_R_Contacts::openFor(list ? list->Contact : nullptr, list ? list->Cbo->currentIndex() : 0, landscape);
            });
        });
    }, failures::Read);
}

void frm_Contacts::cmd_Email_Click()
{
    ResetIdle();
    if (!currentHasEmail())
        return;
    // A false return from the shell shows an error box, and nothing else changes.
    if (!shell::openMailAddress(Contact->recordset()->value(QStringLiteral("Email")).toString()))
        dialogs::errorBox(this, messages::MailFailed);
}

void frm_Contacts::cmd_Fax_Click()
{
    ResetIdle();
    QString name, number;
    const data::Recordset* rs = Contact->recordset();
    // With no current row, the fax window opens with an empty name and number.
    if (rs->isOpen() && rs->hasCurrentRow()) {
        name = rs->value(QStringLiteral("Full_Search")).toString();
        number = rs->value(QStringLiteral("Fax")).toString();
    }
    common::guard(this, [&] { frm_Fax::openFor(name, number); }, failures::Read);
}

void frm_Contacts::cmd_Ref_Click()
{
    ResetIdle();
    common::guard(this, [this] { rereadList(); }, failures::Read);
    showCount();
    Apply_Command_Rule();
    DataGrid->setFocus();
}

void frm_Contacts::saveSettingsCopy()
{
    data::Recordset* set = Setting->recordset();
    // There is nothing to write without an open settings row that has a current row.
    if (!set->isOpen() || !set->hasCurrentRow())
        return;
    try {
        common::writeSettingRow([set] { set->updateBatch(); });
        return;
    } catch (const data::DbError& e) {
        // Only a row changed or removed by another writer is merged. Any other failure is shown as
        // a save failure and ends the write.
        if (e.kind() != data::ErrorKind::RowChanged && e.kind() != data::ErrorKind::RowGone) {
            common::showFailure(this, std::current_exception(), failures::Save);
            return;
        }
    }
    // The settings window wrote the row meanwhile: keep its values and put
    // this window's own ones (the widths and the sort order) on top.
    QStringList fields{common::setting::Sort_ID.name()};
    // Together with Sort_ID, these width fields are the ones this window owns.
    for (const GridColumn& c : gridColumns())
        fields << c.width.name();
    // The values are taken before the refresh, because the refresh replaces them with the stored
    // ones.
    QVariantList mine;
    for (const QString& f : fields)
        mine << set->value(f);
    common::guard(
        this,
        [&] {
            Setting->refresh();
            // After the refresh, the stored values stand for every other field, and this window's
            // values are put back on top before the second write. For example, a flag changed by
            // the settings window survives, while a width dragged here wins.
            for (int i = 0; i < fields.size(); ++i)
                set->setValue(fields[i], mine[i]);
            common::writeSettingRow([set] { set->updateBatch(); });
        },
        failures::Save);
}

void frm_Contacts::cmd_Exit_Click()
{
    ResetIdle();
    saveSettingsCopy();
    // saveSettingsCopy may show a failure, and the window can be unloaded by then.
    if (isUnloaded())
        return;
    unload();
}

// --- grid events ----------------------------------------------------------------------

void frm_Contacts::DataGrid_ColResize()
{
    const common::SettingRow set(Setting);
    if (!set.exists())
        return;
    const auto& columns = gridColumns();
    // Every column's width is copied into the settings row, in twips as a float, on any single
    // resize. saveSettingsCopy writes the row out at exit.
    for (int i = 0; i < int(columns.size()); ++i)
        set.set(columns[size_t(i)].width, float(DataGrid->columnWidthTwips(i)));
}

void frm_Contacts::DataGrid_DblClick()
{
    common::guard(this, [this] {
        // Rights are read anew, so a right withdrawn meanwhile blocks the details window.
        readRights();
        const QString id = currentId();
        if (!hasRows() || !rights_.has(Right::P_Detail) || id.isEmpty())
            return;
        frm_Details::openFor(id);
    }, failures::Read);
}

void frm_Contacts::DataGrid_RowColChange()
{
    ResetIdle();
    // Of the buttons, only Email depends on the current row, so only it is set again when the row
    // moves.
    cmd_Email->setEnabled(rights_.has(Right::S_Email) && currentHasEmail());
}
