/*
 * Runs the automatic lock and unloads the other windows when the program locks. The constructor
 * creates a one-second timer whose ticks call count. configure turns that timer on from Auto_Lock
 * and takes the idle time from Time_Lock. Each tick calls CountIdle, and once modMain.Idle_Count
 * equals the idle time the timer stops, ResetIdle runs and due is emitted. unloadWindows closes
 * the windows in LockOrder, leaving the reminder pop-up and the snooze dialog open.
 */
#include "app/program_lock.h"

#include "app/common/window_list.h"
#include "app/contacts/frm_Add.h"
#include "app/contacts/frm_Contacts.h"
#include "app/contacts/frm_Details.h"
#include "app/contacts/frm_Edit.h"
#include "app/contacts/frm_Export.h"
#include "app/frm_About.h"
#include "app/frm_Azan.h"
#include "app/messaging/frm_DRF_Sent.h"
#include "app/messaging/frm_Fax.h"
#include "app/messaging/frm_Fax_List.h"
#include "app/messaging/frm_Message.h"
#include "app/messaging/frm_Msg_View.h"
#include "app/messaging/frm_New_Msg.h"
#include "app/messaging/frm_View_Fax.h"
#include "app/messaging/frm_View_Msg.h"
#include "app/modMain.h"
#include "app/reminders/frm_Add_Reminder.h"
#include "app/reminders/frm_Edit_Reminder.h"
#include "app/reminders/frm_Pause.h"
#include "app/reminders/frm_Reminder_On.h"
#include "app/reports/frm_I_Report.h"
#include "app/reports/frm_N_Print.h"
#include "app/reports/frm_R_Contacts.h"
#include "app/reports/frm_R_Profile.h"
#include "app/reports/frm_R_Report.h"
#include "app/reports/frm_S_Report.h"
#include "app/settings/frm_Access.h"
#include "app/settings/frm_New_User.h"
#include "app/settings/frm_Setting.h"
#include "app/settings/frm_User.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "platform/forms/builders.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"

using namespace plat;

ProgramLock::ProgramLock(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ProgramLock"));
    // The timer is created disabled; it ticks only after configure finds Auto_Lock on.
    TLock = forms::named(new forms::Timer(this, 1000, false), QStringLiteral("TLock"));
    connect(TLock, &forms::Timer::tick, this, &ProgramLock::count);
}

void ProgramLock::configure(const common::SettingRow& row)
{
    TLock->setEnabled(row.get(common::setting::Auto_Lock));
    setIdleTime(row);
}

void ProgramLock::setIdleTime(const common::SettingRow& row)
{
    // Time_Lock is in minutes: 5 gives 300 seconds. Until this is first called, lockSeconds_ stays
    // at its default of 60.
    lockSeconds_ = row.get(common::setting::Time_Lock) * 60.0;
}

void ProgramLock::stop()
{
    TLock->setEnabled(false);
}

void ProgramLock::count()
{
    CountIdle();
    // The test is for equality: with Time_Lock 5 the lock fires on the tick where Idle_Count
    // equals 300.
    if (lockSeconds_ == modMain.Idle_Count) {
        // The lock itself never waits for the contacts file (the users' list
        // comes by a look), so it locks whether or not the file answers.
        TLock->setEnabled(false);
        // The timer is already off before due is emitted, so later ticks cannot count while the
        // lock is handled. Only configure turns it back on.
        ResetIdle();
        emit due();
    }
}

const QStringList& ProgramLock::LockOrder()
{
    // The list is built once, on the first call, as a function-local static and then reused. The
    // order of the template arguments is the order in which unloadWindows unloads.
    static const QStringList order = common::windowNames<
        frm_About, frm_Access, frm_Add, frm_Add_Reminder, frm_Azan, frm_Calander, frm_Contacts, frm_Details,
        frm_DRF_Sent, frm_Edit, frm_Edit_Reminder, frm_Export, frm_Fax, frm_Fax_List, frm_I_Report, frm_Message,
        frm_Msg_View, frm_N_Print, frm_Need, frm_New_Msg, frm_New_User, frm_Pause, frm_R_Contacts, frm_R_Profile,
        frm_R_Report, frm_Reminder_On, frm_S_Report, frm_Setting, frm_Tools, frm_User, frm_View_Fax, frm_View_Msg>();
    return order;
}

void ProgramLock::unloadWindows(const forms::Form* main)
{
    // frm_Reminder_On and frm_Pause are passed as the windows to keep, so a reminder that is
    // showing, or being snoozed, survives the lock.
    static const QStringList keep = common::windowNames<frm_Reminder_On, frm_Pause>();
    forms::unloadOthers(main, LockOrder(), keep);
}
