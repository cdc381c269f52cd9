/*
 * Implements the edit-reminder dialog on top of ReminderEditor. openFor stores the reminder ID and
 * shows the dialog modally. Each activation either reloads both rows through loadRows (on a new
 * ID, a closed recordset or a changed store) or calls takeUnderneath, which refreshes the rows
 * beneath the typed text. storeChanged compares the loaded values of the shown fields with a fresh
 * read. cmd_Del_Click asks for confirmation, rereads both rows, deletes the pair and signals the
 * change.
 */
#include "app/reminders/frm_Edit_Reminder.h"

#include "app/common/guard.h"
#include "app/common/rights.h"
#include "app/common/theme.h"
#include "app/reminders/reminder_changes.h"
#include "app/modMain.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/updown.h"
#include "platform/forms/xpbutton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace plat;
using namespace reminders;

RURAR_REGISTER_FORM(frm_Edit_Reminder);

namespace {

// The fields the boxes show.
const QStringList ShownFields = {QStringLiteral("Subject"), QStringLiteral("Matn"),    QStringLiteral("R_Type"),
                                 QStringLiteral("R_Date"),  QStringLiteral("Weekday"), QStringLiteral("R_Month"),
                                 QStringLiteral("R_Hour"),  QStringLiteral("R_Min"),   QStringLiteral("R_Time")};

// The values follow the order of ShownFields, so two lists compare field by field.
QVariantList shownValues(const data::Recordset& rs)
{
    QVariantList out;
    for (const QString& f : ShownFields)
        out << rs.value(f);
    return out;
}

} // namespace

frm_Edit_Reminder::frm_Edit_Reminder()
    : ReminderEditor(QStringLiteral("frm_Edit_Reminder"), texts::EditCaption, false)
{
    cmd_Del = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Del"), {2490, 5205, 2040, 480},
                                           texts::DeleteReminder);
    cmd_Del->setFont(cmd_Save->font());
    cmd_Del->setEnabled(false);
    connect(cmd_Del, &forms::XPButton::clicked, this, &frm_Edit_Reminder::cmd_Del_Click);
    setTabOrder(cmd_Save, cmd_Del);
    setTabOrder(cmd_Del, cmd_Cancel);
}

void frm_Edit_Reminder::openFor(const QString& reminderId)
{
    // If the form returned is not a frm_Edit_Reminder, reminderId is left untouched, but the form
    // is still shown.
    forms::Form* f = forms::unloaded<frm_Edit_Reminder>();
    if (auto* edit = dynamic_cast<frm_Edit_Reminder*>(f))
        edit->reminderId = reminderId;
    f->showModal();
}

void frm_Edit_Reminder::onActivate()
{
    // A reminder that cannot be read is told. At the first activation the
    // dialog then closes, having nothing to edit; at a later one it keeps what
    // the user typed, and Save reads both rows again before it writes.
    const bool first = loadedId_ != reminderId;
    bool gone = false;
    const bool read = common::guard(this, [&] {
        // There are three reasons to reload from the store: the ID is new, the recordset is
        // closed, or a shown field changed in the store. In every other case the typed text is
        // kept.
        if (first || !Reminder->recordset()->isOpen() || storeChanged())
            gone = !loadRows();
        else
            takeUnderneath();
    });
    // A false result means the read threw. loadRows or takeUnderneath may have left loading_ set,
    // so it is cleared here.
    if (!read) {
        loading_ = false;
        if (first && !isUnloaded())
            unload();
        return;
    }
    if (gone) {
        // unload is called only when the message box reports that its owner still exists.
        if (!dialogs::errorBox(this, texts::ReminderGone).ownerGone)
            unload();
        return;
    }
    common::paintTheme(this);
}

void frm_Edit_Reminder::onLoad()
{
    // The delete button follows the user's rights: as read now, and as told
    // when they change.
    const auto applyRights = [this](const common::UserRights& rights) {
        // Only the R_Del right enables deletion; any rights change passed to followRights runs
        // this same lambda again.
        cmd_Del->setEnabled(rights.has(common::Right::R_Del));
    };
    applyRights(common::readUserRights());
    common::followRights(this, applyRights);
}

bool frm_Edit_Reminder::loadRows()
{
    loading_ = true;
    // loadedId_ is set before the read, so a later activation for the same ID no longer counts as
    // first, even if this read throws.
    loadedId_ = reminderId;
    shown_.clear();
    Reminder->setConnectionString(modMain.Con_Local_Phone);
    Reminder->setRecordSource(RowByIdSql, {loadedId_});
    Reminder->refresh();
    Reminder_User->setConnectionString(modMain.Con_Setting);
    Reminder_User->setRecordSource(RowByIdSql, {loadedId_});
    Reminder_User->refresh();
    auto* rs = Reminder->recordset();
    // No row means the reminder no longer exists in the local store. onActivate then reports
    // ReminderGone and closes.
    if (!rs->hasCurrentRow()) {
        loading_ = false;
        return false;
    }
    // These are the values that storeChanged later compares with a fresh read.
    shown_ = shownValues(*rs);

    // An R_Type that matches none of the four kinds applies no kind at all.
    const QString type = rs->value(QStringLiteral("R_Type")).toString();
    if (type == texts::Once) {
        applyKind(Kind::Once);
    } else if (type == texts::EDay) {
        applyKind(Kind::EDay);
    } else if (type == texts::EWeek) {
        applyKind(Kind::EWeek);
        // An exact text match is required. A stored weekday that is not in the list leaves Cbo on
        // whatever applyKind selected.
        const int i = Cbo->findText(rs->value(QStringLiteral("Weekday")).toString(), Qt::MatchExactly);
        if (i >= 0)
            Cbo->setCurrentIndex(i);
    } else if (type == texts::EMonth) {
        applyKind(Kind::EMonth);
        const int i = Cbo->findText(rs->value(QStringLiteral("R_Month")).toString(), Qt::MatchExactly);
        if (i >= 0)
            Cbo->setCurrentIndex(i);
    }
    T3->setText(rs->value(QStringLiteral("R_Date")).toString());
    TMin->setText(rs->value(QStringLiteral("R_Min")).toString());
    THour->setText(rs->value(QStringLiteral("R_Hour")).toString());
    rebuildTime();
    // The number is bounded to -1..99 before it is cast to int, so a very long digit string cannot
    // overflow the cast, and "-5" becomes -1.
    UD1->setValue(int(qBound(qint64(-1), leadingNumber(THour->text()), qint64(99))));
    UD2->setValue(int(qBound(qint64(-1), leadingNumber(TMin->text()), qint64(99))));
    loading_ = false;
    updateSave();
    return true;
}

bool frm_Edit_Reminder::storeChanged() const
{
    data::Recordset fresh;
    fresh.open(modMain.Con_Local_Phone, RowByIdSql, {loadedId_});
    // A missing row counts as a change, so the next activation goes through loadRows, which
    // reports the reminder gone. Only the local phone database row is compared, not the settings
    // row.
    return !fresh.hasCurrentRow() || shownValues(fresh) != shown_;
}

void frm_Edit_Reminder::takeUnderneath()
{
    loading_ = true;
    // The subject, text and time are saved before the refresh and written back only where the
    // refresh changed them, so boxes left unchanged are not set again.
    const QString subject = T1->text(), text = T2->toPlainText(), time = T4->text();
    Reminder->refresh();
    Reminder_User->refresh();
    if (T1->text() != subject)
        T1->setText(subject);
    if (T2->toPlainText() != text)
        T2->setPlainText(text);
    if (T4->text() != time)
        T4->setText(time);
    loading_ = false;
}

void frm_Edit_Reminder::cmd_Del_Click()
{
    ResetIdle();
    // The dialog stays disabled while the question is open. On OwnerGone it returns without
    // re-enabling, because the dialog is gone.
    setEnabled(false);
    switch (dialogs::question(this, texts::DeleteQuestion)) {
    case dialogs::Answer::OwnerGone:
        return;
    case dialogs::Answer::No:
        setEnabled(true);
        return;
    case dialogs::Answer::Yes:
        break;
    }
    const bool deleted = common::guard(
        this,
        [this] {
            // Both rows are reread right before deleting, so a firing since the load does not make
            // the delete fail. A throw inside the guard reports DeleteFailed.
            Reminder->refresh();
            Reminder_User->refresh();
            deletePair(*Reminder->recordset(), *Reminder_User->recordset());
        },
        texts::DeleteFailed);
    if (!deleted) {
        // The dialog is re-enabled only if it was not unloaded during the failure.
        if (!isUnloaded())
            setEnabled(true);
        return;
    }
    unload();
    // The change is signalled only after the dialog has been unloaded.
    emit reminders::reminderChanges().changed(QString());
}
