// The occasions of the settings window's page "مناسبت ها": the list of
// occasions by date, their date and text, add, edit, delete and search. A
// change is told to the open windows at once (common::settingChanges()).
//
// The list shows the rows of its query (all occasions, or the last search)
// in the order the database gives them at the load, and sorted by their date
// text after every change or search (plain text order: the dates are
// "mm/dd"). An occasion is current once it is picked in the list, until the
// next refill; only then can it be changed or deleted. A date must be one
// that a year has, and no two occasions share one.
#include "app/settings/settings_occasions.h"

#include "app/common/guard.h"
#include "app/common/setting_changes.h"
#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/search/search_limit.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

using namespace plat;
namespace tx = settings::texts;

namespace settings {

namespace {

const QString kAllOccasions = QStringLiteral("SELECT * FROM tbl_Shamsi");

// Selects a line edit's whole text whenever it gets the focus.
class SelectAllOnFocus : public QObject {
public:
    explicit SelectAllOnFocus(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == box_ && e->type() == QEvent::FocusIn)
            QTimer::singleShot(0, box_, [b = box_] { b->selectAll(); });
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

OccasionsPage::OccasionsPage(forms::Form* window, QWidget* page) : QObject(window), window_(window)
{
    Monasebat = forms::named(new data::DataControl(window), QStringLiteral("Monasebat"));
    Monasebat1 = forms::named(new data::DataControl(window), QStringLiteral("Monasebat1"));

    Frame6 = forms::titledFrame(page, QStringLiteral("Frame6"), tx::OccasionsFrame, {0, 0, PageWidthTw, PageHeightTw});
    Check14 = forms::make<QCheckBox>(Frame6, QStringLiteral("Check14"), {180, PageHeightTw - 480, PageWidthTw - 360, 300},
                                     tx::ShowOccasions);
    Check14->setLayoutDirection(Qt::RightToLeft);
    LstMonasebat = forms::make<QListWidget>(Frame6, QStringLiteral("LstMonasebat"), {6480, 420, 2160, 5100});
    LstMonasebat->setLayoutDirection(Qt::RightToLeft);
    forms::storedTextList(LstMonasebat);

    Frame4 = forms::titledFrame(Frame6, QStringLiteral("Frame4"), tx::OccasionDetails, {180, 360, 6180, 3420});
    T1 = forms::make<forms::MaskEdBox>(Frame4, QStringLiteral("T1"), {4860, 390, 1140, 330}, QStringLiteral("##/##"));
    T1->setSelectAllOnFocus(true);
    T1->setToolTip(tx::OccasionDateHint);
    forms::caption(Frame4, QStringLiteral("Label30"), tx::OccasionDateHint, {180, 390, 4620, 315});
    T2 = forms::make<QPlainTextEdit>(Frame4, QStringLiteral("T2"), {180, 840, 5820, 2400});
    T2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    forms::rightToLeftText(T2);

    cmd_Add_M = forms::make<forms::XPButton>(Frame6, QStringLiteral("cmd_Add_M"), {4920, 3900, 1440, 420}, tx::Create);
    cmd_Edit_M = forms::make<forms::XPButton>(Frame6, QStringLiteral("cmd_Edit_M"), {3390, 3900, 1440, 420}, tx::Edit);
    cmd_Del_M = forms::make<forms::XPButton>(Frame6, QStringLiteral("cmd_Del_M"), {1860, 3900, 1440, 420}, tx::Delete);
    for (forms::XPButton* b : {cmd_Add_M, cmd_Edit_M, cmd_Del_M})
        b->setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));

    Frame5 = forms::titledFrame(Frame6, QStringLiteral("Frame5"), tx::OccasionSearch, {180, 4440, 6180, 1140});
    Opt1 = forms::make<QRadioButton>(Frame5, QStringLiteral("Opt1"), {4380, 330, 1620, 300}, tx::OptDate);
    Opt2 = forms::make<QRadioButton>(Frame5, QStringLiteral("Opt2"), {2700, 330, 1620, 300}, tx::OptTitle);
    for (QRadioButton* o : {Opt1, Opt2})
        o->setLayoutDirection(Qt::RightToLeft);
    Opt1->setChecked(true);
    LFind = forms::caption(Frame5, QStringLiteral("LFind"), tx::FindByDate, {3780, 720, 2220, 315});
    TFind = forms::make<QLineEdit>(Frame5, QStringLiteral("TFind"), {180, 720, 3540, 315});
    forms::rightToLeftText(TFind);
    TFind->setMaxLength(data::MaxSearchLength);
    new SelectAllOnFocus(TFind);

    connect(LstMonasebat, &QListWidget::itemClicked, this, &OccasionsPage::LstMonasebat_Click);
    connect(T1, &forms::MaskEdBox::changed, this, [] { ResetIdle(); });
    connect(T2, &QPlainTextEdit::textChanged, this, [] { ResetIdle(); });
    connect(cmd_Add_M, &forms::XPButton::clicked, this, &OccasionsPage::cmd_Add_M_Click);
    connect(cmd_Edit_M, &forms::XPButton::clicked, this, &OccasionsPage::cmd_Edit_M_Click);
    connect(cmd_Del_M, &forms::XPButton::clicked, this, &OccasionsPage::cmd_Del_M_Click);
    connect(TFind, &QLineEdit::returnPressed, this, &OccasionsPage::searchOccasions);
    connect(Opt1, &QRadioButton::clicked, this, &OccasionsPage::searchModeChosen);
    connect(Opt2, &QRadioButton::clicked, this, &OccasionsPage::searchModeChosen);
}

// The list in the order the database gives the rows; its first entry picked.
void OccasionsPage::open()
{
    for (data::DataControl* c : {Monasebat, Monasebat1}) {
        c->setConnectionString(modMain.Con_Phone);
        c->setRecordSource(kAllOccasions);
        c->refresh();
    }
}

void OccasionsPage::load()
{
    Find_SQL = kAllOccasions;
    findParams_.clear();
    const data::Recordset* rs = Monasebat->recordset();
    const int field = rs->fieldIndex(QStringLiteral("Date"));
    occasionEntries_.clear();
    LstMonasebat->clear();
    for (int i = 0; i < rs->recordCount(); ++i) {
        occasionEntries_.push_back(rs->bookmarkAt(i));
        LstMonasebat->addItem(rs->valueAt(i, field).toString());
    }
    occasionCurrent_ = false;
    setOccasionButtons(rs->recordCount() > 0);
    if (LstMonasebat->count() > 0) {
        LstMonasebat->setCurrentRow(0);
        pickOccasion(0);
    }
}

void OccasionsPage::shown()
{
    setOccasionButtons(Monasebat->recordset()->isOpen() && Monasebat->recordset()->recordCount() > 0);
    const int entry = LstMonasebat->currentRow();
    if (occasionCurrent_ && entry >= 0 && entry < int(occasionEntries_.size()))
        moveToEntry(entry);
}

// Makes the occasion of a list entry the current row. When that fails (told),
// no entry is selected, no occasion is current and the boxes are empty: edit
// and delete never act on another occasion than the one shown.
bool OccasionsPage::moveToEntry(int entry)
{
    data::Recordset* rs = Monasebat->recordset();
    if (common::guard(window_, [&] { rs->setBookmark(occasionEntries_[size_t(entry)]); }))
        return true;
    LstMonasebat->setCurrentRow(-1);
    occasionCurrent_ = false;
    showOccasion(false);
    setOccasionButtons(LstMonasebat->count() > 0);
    return false;
}

// Add always; edit and delete while an occasion is current.
void OccasionsPage::setOccasionButtons(bool rows)
{
    cmd_Add_M->setEnabled(true);
    cmd_Edit_M->setEnabled(rows && occasionCurrent_);
    cmd_Del_M->setEnabled(rows && occasionCurrent_);
}

// The list sorted by date text; no entry selected and no occasion current.
void OccasionsPage::refillOccasions()
{
    const data::Recordset* rs = Monasebat->recordset();
    const int field = rs->fieldIndex(QStringLiteral("Date"));
    std::vector<std::pair<QString, data::Bookmark>> rows;
    for (int i = 0; i < rs->recordCount(); ++i)
        rows.emplace_back(rs->valueAt(i, field).toString(), rs->bookmarkAt(i));
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    occasionEntries_.clear();
    LstMonasebat->clear();
    for (const auto& [date, bookmark] : rows) {
        occasionEntries_.push_back(bookmark);
        LstMonasebat->addItem(date);
    }
    occasionCurrent_ = false;
    setOccasionButtons(!rows.empty());
}

void OccasionsPage::LstMonasebat_Click()
{
    ResetIdle();
    pickOccasion(LstMonasebat->currentRow());
}

void OccasionsPage::pickOccasion(int entry)
{
    if (entry < 0 || entry >= int(occasionEntries_.size()))
        return;
    if (!moveToEntry(entry))
        return;
    const data::Recordset* rs = Monasebat->recordset();
    T1->setText(rs->value(QStringLiteral("Date")).toString());
    T2->setPlainText(rs->value(QStringLiteral("Des")).toString());
    occasionCurrent_ = true;
    setOccasionButtons(true);
}

// The first row of the list's query in the boxes, or empty boxes.
void OccasionsPage::showOccasion(bool firstRow)
{
    const data::Recordset* rs = Monasebat->recordset();
    if (!firstRow || rs->recordCount() == 0) {
        T1->clear();
        T2->clear();
        return;
    }
    T1->setText(rs->valueAt(0, rs->fieldIndex(QStringLiteral("Date"))).toString());
    T2->setPlainText(rs->valueAt(0, rs->fieldIndex(QStringLiteral("Des"))).toString());
}

// Shows why T1 cannot be an occasion's date; true when it can. `ownDate`: the
// date the occasion being changed has now.
bool OccasionsPage::occasionDateAccepted(const QString& date, bool ownDate)
{
    if (!settings::validOccasionDate(date)) {
        if (!dialogs::errorBox(window_, tx::BadOccasionDate, dialogs::texts::ErrorTitleBlanksBefore).ownerGone)
            T1->setFocus();
        return false;
    }
    if (ownDate)
        return true;
    bool taken = false;
    if (!common::guard(window_, [&] {
            Monasebat1->setRecordSource(QStringLiteral("SELECT * FROM tbl_Shamsi WHERE Date = ?"), {date.trimmed()});
            Monasebat1->refresh();
            taken = Monasebat1->recordset()->recordCount() > 0;
        }))
        return false;
    if (taken && !dialogs::errorBox(window_, tx::OccasionDateTaken, dialogs::texts::ErrorTitleBlanksBefore).ownerGone)
        T1->setFocus();
    return !taken;
}

void OccasionsPage::cmd_Add_M_Click()
{
    ResetIdle();
    const QString date = T1->text();
    if (!occasionDateAccepted(date, false))
        return;
    data::Recordset* rs = Monasebat->recordset();
    const bool added = common::guard(window_, [&] {
        rs->addNew();
        rs->setValue(QStringLiteral("Date"), date);
        rs->setValue(QStringLiteral("Des"), T2->toPlainText());
        rs->update();
    }, tx::NotSaved);
    if (!added) {
        rs->cancelUpdate();
        return;
    }
    emit common::settingChanges().changed(common::Change::Occasions);
    refillOccasions();
}

void OccasionsPage::cmd_Edit_M_Click()
{
    ResetIdle();
    data::Recordset* rs = Monasebat->recordset();
    if (!occasionCurrent_ || !rs->hasCurrentRow())
        return;
    const QString date = T1->text();
    if (!occasionDateAccepted(date, date == rs->value(QStringLiteral("Date")).toString()))
        return;
    const bool changed = common::guard(window_, [&] {
        rs->setValue(QStringLiteral("Date"), date);
        rs->setValue(QStringLiteral("Des"), T2->toPlainText());
        rs->update();
    }, {tx::NotSaved, tx::OccasionChanged});
    if (changed)
        emit common::settingChanges().changed(common::Change::Occasions);
    else
        rs->cancelUpdate();
    refillOccasions();
}

void OccasionsPage::cmd_Del_M_Click()
{
    ResetIdle();
    data::Recordset* rs = Monasebat->recordset();
    if (!occasionCurrent_ || !rs->hasCurrentRow())
        return;
    if (dialogs::question(window_, tx::DeleteQuestion, dialogs::texts::QuestionTitle) != dialogs::Answer::Yes)
        return;
    if (common::guard(window_, [rs] { rs->deleteRow(); }, {tx::NotSaved, tx::OccasionChanged}))
        emit common::settingChanges().changed(common::Change::Occasions);
    // The list's query again: all occasions, or the last search.
    readOccasions();
}

void OccasionsPage::searchOccasions()
{
    const settings::Query q = settings::occasionSearch(Opt1->isChecked(), TFind->text());
    Find_SQL = q.sql;
    findParams_ = q.params;
    readOccasions();
}

// Runs the list's query, shows its first row in the boxes (or empty boxes)
// and refills the list.
void OccasionsPage::readOccasions()
{
    const bool read = common::guard(window_, [this] {
        Monasebat->setRecordSource(Find_SQL, findParams_);
        Monasebat->refresh();
    });
    showOccasion(read);
    refillOccasions();
}

void OccasionsPage::searchModeChosen()
{
    LFind->setText(Opt1->isChecked() ? tx::FindByDate : tx::FindByTitle);
    TFind->setFocus();
}

} // namespace settings
