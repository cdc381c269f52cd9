/*
 * Implements the snooze dialog for a reminder that has fired. openFor creates a fresh instance,
 * gives it the reminder ID, shows it modally and returns whether the saved signal arrived. On
 * load, the two data controls read the reminder's row from the local phone database and from the
 * settings database, and T1 shows the bound R_Pause. Saving rereads both rows, asks snoozeAt for
 * the moved time, writes it with the state reset in both rows, and then emits saved and unloads.
 */
#include "app/reminders/frm_Pause.h"

#include "app/common/guard.h"
#include "app/common/theme.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_store.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/data/widgets/binding.h"
#include "platform/data/widgets/data_control.h"
#include "platform/data/storage/recordset.h"
#include "platform/dialogs/messagebox.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/theme.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/twips.h"
#include "platform/forms/xpbutton.h"

#include <QKeyEvent>
#include <QPointer>

using namespace plat;
namespace texts = reminders::texts;

RURAR_REGISTER_FORM(frm_Pause);

frm_Pause::frm_Pause() : Form(QStringLiteral("frm_Pause"))
{
    setWindowTitle(texts::PauseCaption);
    setShowInTaskbar(false);
    setFont(forms::designFont(QStringLiteral("Tahoma"), 8.25));
    setSizeTw(5100, 2460);

    frame = forms::buildFrame(this, texts::PauseCaption, forms::FrameStyle{false, 45});

    const QFont font = forms::designFont(QStringLiteral("B Yekan"), 9.75);

    Frame1 = forms::titledFrame(this, QStringLiteral("Frame1"), texts::PauseFrame, {180, 540, 4740, 960},
                                QStringLiteral("Label29"));
    Label29 = Frame1->title();
    Label29->setFont(font);

    Label1 = forms::label(this, QStringLiteral("Label1"), texts::PauseLabel, {2100, 900, 2640, 375});
    Label1->setFont(font);
    T1 = forms::make<forms::DigitEdit>(this, QStringLiteral("T1"), {1260, 915, 720, 345});
    T1->setFont(forms::designFont(QStringLiteral("Tahoma"), 9.75, true));
    T1->setAlignment(Qt::AlignCenter);
    T1->setSelectAllOnFocus(true);
    // Each keystroke in the delay box calls ResetIdle, just as each button here does.
    connect(T1, &QLineEdit::textEdited, this, [] { ResetIdle(); });
    Label2 = forms::label(this, QStringLiteral("Label2"), texts::Minutes, {360, 900, 840, 375});
    Label2->setFont(font);

    cmd_Save = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Save"), {2640, 1650, 2280, 450}, texts::SavePause);
    cmd_Save->setFont(font);
    connect(cmd_Save, &forms::XPButton::clicked, this, &frm_Pause::cmd_Save_Click);
    cmd_Cancel = forms::make<forms::XPButton>(this, QStringLiteral("cmd_Cancel"), {180, 1650, 2280, 450}, texts::Cancel);
    cmd_Cancel->setFont(font);
    connect(cmd_Cancel, &forms::XPButton::clicked, this, &frm_Pause::cmd_Cancel_Click);

    Reminder = forms::named(new data::DataControl(this), QStringLiteral("Reminder"));
    Reminder_User = forms::named(new data::DataControl(this), QStringLiteral("Reminder_User"));
    // Because T1 is bound to R_Pause, each refresh of Reminder writes the stored delay into it.
    data::bind(T1, Reminder, QStringLiteral("R_Pause"));
}

void frm_Pause::onLoad()
{
    // A reminder that cannot be read keeps the dialog from opening: the
    // failure reaches the pop-up's command, which tells the user.
    Reminder->setConnectionString(modMain.Con_Local_Phone);
    Reminder->setRecordSource(reminders::RowByIdSql, {reminderId});
    Reminder->refresh();
    Reminder_User->setConnectionString(modMain.Con_Setting);
    Reminder_User->setRecordSource(reminders::RowByIdSql, {reminderId});
    Reminder_User->refresh();
    common::paintTheme(this);
    T1->setFocus();
}

void frm_Pause::onUnload()
{
    // Both recordsets are closed when the dialog unloads; each openFor creates a new instance and
    // loads them again.
    for (auto* c : {Reminder, Reminder_User})
        c->recordset()->close();
}

bool frm_Pause::openFor(const QString& reminderId)
{
    // The QPointer becomes null if the dialog is destroyed during the modal run, so the check
    // after showModal never touches a deleted form.
    QPointer<forms::Form> dialog = forms::createNewOf<frm_Pause>();
    bool written = false;
    QMetaObject::Connection link;
    if (auto* pause = qobject_cast<frm_Pause*>(dialog.data())) {
        pause->reminderId = reminderId;
        // The lambda holds a reference to the local variable written, so it is valid only while
        // openFor runs.
        link = connect(pause, &frm_Pause::saved, pause, [&written] { written = true; });
    }
    dialog->showModal();
    // Disconnecting here means the lambda can never run after written has gone out of scope.
    disconnect(link);
    // The dialog is unloaded only if it still exists and neither Save nor Cancel has already
    // unloaded it.
    if (dialog && !dialog->isUnloaded())
        dialog->unload();
    return written;
}

void frm_Pause::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same path as the Cancel button.
    if (e->key() == Qt::Key_Escape) {
        cmd_Cancel_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void frm_Pause::cmd_Cancel_Click()
{
    ResetIdle();
    unload();
}

namespace {

// The day whose occurrence is snoozed: a one-time reminder's date, else the
// day of its last firing; today when the row holds neither.
QDate scheduledDay(const data::Recordset& definition)
{
    // A one-time reminder is read from R_Date and any other kind from R_Complete.
    const bool once = definition.value(QStringLiteral("R_Type")).toString() == texts::Once;
    const QString day = definition.value(once ? QStringLiteral("R_Date") : QStringLiteral("R_Complete")).toString();
    if (!reminders::isCalendarDate(day))
        return plat::today();
    // The text is split as yyyy/mm/dd: the first four characters give the year, characters 5 and 6
    // the month, and the last two the day.
    return DateOfShamsi(day.left(4).toInt(), day.mid(5, 2).toInt(), day.right(2).toInt());
}

} // namespace

void frm_Pause::cmd_Save_Click()
{
    ResetIdle();
    // The delay is captured before the refresh, because refreshing the bound control writes the
    // stored R_Pause back into T1.
    const QString delay = T1->text();
    auto* definition = Reminder->recordset();
    auto* state = Reminder_User->recordset();
    bool written = false;
    common::guard(
        this,
        [&] {
            // Both rows as they stand now, so that a firing since the dialog opened
            // does not stop the write; the delay stays as typed.
            Reminder->refresh();
            Reminder_User->refresh();
            if (T1->text() != delay)
                T1->setText(delay);
            // If either row is missing, the user is told ReminderGone and nothing is written.
            if (!definition->hasCurrentRow() || !state->hasCurrentRow()) {
                dialogs::errorBox(this, texts::ReminderGone);
                return;
            }
            reminders::SnoozeRefusal why;
            const QDate scheduled = scheduledDay(*definition);
            const auto snoozed = reminders::snoozeAt(scheduled, definition->value(QStringLiteral("R_Hour")).toString(),
                                                     definition->value(QStringLiteral("R_Min")).toString(), delay,
                                                     plat::now(), &why);
            if (!snoozed) {
                // A refusal of the delay itself shows DelayInvalid; every other refusal shows
                // PauseFailed.
                dialogs::errorBox(this,
                                  why == reminders::SnoozeRefusal::Delay ? texts::DelayInvalid : texts::PauseFailed);
                return;
            }
            const auto& moved = snoozed->moved;
            definition->setValue(QStringLiteral("R_Pause"), delay);
            definition->setValue(QStringLiteral("R_Time"), moved.time);
            definition->setValue(QStringLiteral("R_Hour"), moved.hour);
            definition->setValue(QStringLiteral("R_Min"), moved.minute);
            // A snooze carried into another day takes the reminder's day along.
            if (snoozed->day != scheduled) {
                const reminders::Today day = reminders::todayOf(snoozed->day);
                const QString type = definition->value(QStringLiteral("R_Type")).toString();
                if (type == texts::Once)
                    definition->setValue(QStringLiteral("R_Date"), day.date);
                else if (type == texts::EWeek)
                    definition->setValue(QStringLiteral("Weekday"), day.weekday);
                else if (type == texts::EMonth)
                    definition->setValue(QStringLiteral("R_Month"), QString::number(day.dayOfMonth));
            }
            definition->setValue(QStringLiteral("Count"), QStringLiteral("0"));
            // Count is set to "0", and both rows get the state "ON" with "0" before the pair is
            // written. NewPair::No is passed because both rows were read from the store rather
            // than added.
            reminders::setStateOfBoth(*definition, *state, QStringLiteral("ON"), QStringLiteral("0"));
            reminders::writePair(*definition, *state, reminders::NewPair::No);
            // written is set only after writePair returns. A throw leaves it false, and the guard
            // shows PauseFailed.
            written = true;
        },
        texts::PauseFailed);
    if (!written)
        return;
    // saved is emitted before unload, while openFor's connection is still in place, so the caller
    // learns that the snooze was written.
    emit saved();
    unload();
}
