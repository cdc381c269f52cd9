// The occasions of the settings window's page "مناسبت ها": the list of
// occasions by date, their date and text, add, edit, delete and search. The
// main window reads the table again at its next load.
//
// The list shows the rows of its query (all occasions, or the last search)
// in the order the database gives them at the load, and sorted by their date
// text after every change or search (plain text order: the dates are
// "mm/dd"). An occasion is current once it is picked in the list, until the
// next refill; only then can it be changed or deleted. A date must be one
// that a year has, and no two occasions share one.
#include "app/settings/frm_Setting.h"

#include "app/common/guard.h"
#include "app/modMain.h"
#include "app/settings/settings_rules.h"
#include "app/settings/settings_texts.h"
#include "platform/data/data_control.h"
#include "platform/data/search_limit.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/xpbutton.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

using namespace plat;
namespace tx = settings::texts;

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

void frm_Setting::buildOccasions()
{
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

    connect(LstMonasebat, &QListWidget::itemClicked, this, &frm_Setting::LstMonasebat_Click);
    connect(T1, &forms::MaskEdBox::changed, this, [] { ResetIdle(); });
    connect(T2, &QPlainTextEdit::textChanged, this, [] { ResetIdle(); });
    connect(cmd_Add_M, &forms::XPButton::clicked, this, &frm_Setting::cmd_Add_M_Click);
    connect(cmd_Edit_M, &forms::XPButton::clicked, this, &frm_Setting::cmd_Edit_M_Click);
    connect(cmd_Del_M, &forms::XPButton::clicked, this, &frm_Setting::cmd_Del_M_Click);
    connect(TFind, &QLineEdit::returnPressed, this, &frm_Setting::searchOccasions);
    connect(Opt1, &QRadioButton::clicked, this, &frm_Setting::searchModeChosen);
    connect(Opt2, &QRadioButton::clicked, this, &frm_Setting::searchModeChosen);
}

// The list in the order the database gives the rows; its first entry picked.
void frm_Setting::loadOccasions()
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

void frm_Setting::occasionsPageShown()
{
    setOccasionButtons(Monasebat->recordset()->isOpen() && Monasebat->recordset()->recordCount() > 0);
    const int entry = LstMonasebat->currentRow();
    if (occasionCurrent_ && entry >= 0 && entry < int(occasionEntries_.size()))
        common::logged(this, "moving to the picked occasion",
                       [&] { Monasebat->recordset()->setBookmark(occasionEntries_[size_t(entry)]); });
    modMain.Edit_Date = T1->text();
}

// Add always; edit and delete while an occasion is current.
void frm_Setting::setOccasionButtons(bool rows)
{
    cmd_Add_M->setEnabled(true);
    cmd_Edit_M->setEnabled(rows && occasionCurrent_);
    cmd_Del_M->setEnabled(rows && occasionCurrent_);
}

// The list sorted by date text; no entry selected and no occasion current.
void frm_Setting::refillOccasions()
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

void frm_Setting::LstMonasebat_Click()
{
    ResetIdle();
    pickOccasion(LstMonasebat->currentRow());
}

void frm_Setting::pickOccasion(int entry)
{
    if (entry < 0 || entry >= int(occasionEntries_.size()))
        return;
    data::Recordset* rs = Monasebat->recordset();
    if (!common::logged(this, "moving to the picked occasion",
                        [&] { rs->setBookmark(occasionEntries_[size_t(entry)]); }))
        return;
    T1->setText(rs->value(QStringLiteral("Date")).toString());
    T2->setPlainText(rs->value(QStringLiteral("Des")).toString());
    modMain.Edit_Date = T1->text();
    occasionCurrent_ = true;
    setOccasionButtons(true);
}

// The first row of the list's query in the boxes, or empty boxes.
void frm_Setting::showOccasion(bool firstRow)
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
bool frm_Setting::occasionDateAccepted(const QString& date, bool ownDate)
{
    if (!settings::validOccasionDate(date)) {
        if (!dialogs::errorBox(this, tx::BadOccasionDate, dialogs::texts::ErrorTitleBlanksBefore).ownerGone)
            T1->setFocus();
        return false;
    }
    if (ownDate)
        return true;
    bool taken = false;
    if (!common::guard(this, [&] {
            Monasebat1->setRecordSource(QStringLiteral("SELECT * FROM tbl_Shamsi WHERE Date = ?"), {date.trimmed()});
            Monasebat1->refresh();
            taken = Monasebat1->recordset()->recordCount() > 0;
        }))
        return false;
    if (taken && !dialogs::errorBox(this, tx::OccasionDateTaken, dialogs::texts::ErrorTitleBlanksBefore).ownerGone)
        T1->setFocus();
    return !taken;
}

void frm_Setting::cmd_Add_M_Click()
{
    ResetIdle();
    const QString date = T1->text();
    if (!occasionDateAccepted(date, false))
        return;
    data::Recordset* rs = Monasebat->recordset();
    const bool added = common::guard(this, [&] {
        rs->addNew();
        rs->setValue(QStringLiteral("Date"), date);
        rs->setValue(QStringLiteral("Des"), T2->toPlainText());
        rs->update();
    }, tx::NotSaved);
    if (!added) {
        rs->cancelUpdate();
        return;
    }
    refillOccasions();
}

void frm_Setting::cmd_Edit_M_Click()
{
    ResetIdle();
    data::Recordset* rs = Monasebat->recordset();
    if (!occasionCurrent_ || !rs->hasCurrentRow())
        return;
    const QString date = T1->text();
    if (!occasionDateAccepted(date, date == rs->value(QStringLiteral("Date")).toString()))
        return;
    const bool changed = common::guard(this, [&] {
        rs->setValue(QStringLiteral("Date"), date);
        rs->setValue(QStringLiteral("Des"), T2->toPlainText());
        rs->update();
    }, {tx::NotSaved, tx::OccasionChanged});
    if (!changed)
        rs->cancelUpdate();
    refillOccasions();
}

void frm_Setting::cmd_Del_M_Click()
{
    ResetIdle();
    data::Recordset* rs = Monasebat->recordset();
    if (!occasionCurrent_ || !rs->hasCurrentRow())
        return;
    if (dialogs::question(this, tx::DeleteQuestion, dialogs::texts::QuestionTitle) != dialogs::Answer::Yes)
        return;
    common::guard(this, [rs] { rs->deleteRow(); }, {tx::NotSaved, tx::OccasionChanged});
    // The list's query again: all occasions, or the last search.
    readOccasions();
    modMain.Edit_Date = T1->text();
}

void frm_Setting::searchOccasions()
{
    const settings::Query q = settings::occasionSearch(Opt1->isChecked(), TFind->text());
    Find_SQL = q.sql;
    findParams_ = q.params;
    readOccasions();
}

// Runs the list's query, shows its first row in the boxes (or empty boxes)
// and refills the list.
void frm_Setting::readOccasions()
{
    const bool read = common::guard(this, [this] {
        Monasebat->setRecordSource(Find_SQL, findParams_);
        Monasebat->refresh();
    });
    showOccasion(read);
    refillOccasions();
}

void frm_Setting::searchModeChosen()
{
    LFind->setText(Opt1->isChecked() ? tx::FindByDate : tx::FindByTitle);
    TFind->setFocus();
}
