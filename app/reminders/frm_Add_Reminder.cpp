/*
 * Prepares the new-reminder window when it loads. Both data controls are pointed at tbl_Reminder,
 * one in the local phone database and one in the settings database, and each gets a pending new
 * row. The date, time and up-down boxes are then filled from the current moment. Editing and
 * saving come from ReminderEditor.
 */
#include "app/reminders/frm_Add_Reminder.h"

#include "app/common/theme.h"
#include "app/mdDate.h"
#include "app/modMain.h"
#include "app/reminders/reminder_rules.h"
#include "app/reminders/reminder_texts.h"
#include "platform/core/clock.h"
#include "platform/data/widgets/data_control.h"
#include "platform/forms/registry.h"
#include "platform/forms/textboxes.h"
#include "platform/forms/updown.h"

#include <QLineEdit>

using namespace plat;
using namespace reminders;

RURAR_REGISTER_FORM(frm_Add_Reminder);

frm_Add_Reminder::frm_Add_Reminder() : ReminderEditor(QStringLiteral("frm_Add_Reminder"), texts::AddCaption, true)
{
}

void frm_Add_Reminder::onLoad()
{
    // loading_ stays true while the boxes are filled programmatically and is cleared only at the
    // end, after updateSave.
    loading_ = true;
    Reminder->setConnectionString(modMain.Con_Local_Phone);
    Reminder->setRecordSource(QStringLiteral("SELECT * FROM tbl_Reminder"));
    Reminder->refresh();
    Reminder_User->setConnectionString(modMain.Con_Setting);
    Reminder_User->setRecordSource(QStringLiteral("SELECT * FROM tbl_Reminder"));
    Reminder_User->refresh();
    common::paintTheme(this);

    Reminder->recordset()->addNew();
    Reminder_User->recordset()->addNew();

    const QDateTime now = plat::now();
    T3->setText(ToShamsi(now.date()));
    T4->setText(clockText(now.time()));
    // The hour is the first two characters of the clock text and the minute is everything from the
    // fourth on, so a text like "09:05" gives "09" and "05".
    THour->setText(T4->text().left(2));
    TMin->setText(T4->text().mid(3));
    // leadingNumber reads "09" as 9, which is the value the up-down control shows.
    UD1->setValue(int(leadingNumber(THour->text())));
    UD2->setValue(int(leadingNumber(TMin->text())));
    applyKind(Kind::Once);
    updateSave();
    loading_ = false;
}
