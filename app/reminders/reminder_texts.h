#pragma once
// The fixed texts of the reminder windows. Kept byte for byte as the windows
// and the stored rows have them (they mix Arabic and Persian letters).
#include <QString>
#include <QStringList>

namespace reminders::texts {

// The kinds as stored in R_Type.
inline const QString Once = QStringLiteral("Once");
inline const QString EDay = QStringLiteral("EDay");
inline const QString EWeek = QStringLiteral("EWeek");
inline const QString EMonth = QStringLiteral("EMonth");

// display name of a one-time reminder
inline const QString ViewOnce = QStringLiteral("يکبار");
// caption of the one-time option
inline const QString OptOnce = QStringLiteral("يک بار");
// every day
inline const QString ViewEDay = QStringLiteral("هر روز");
// every week
inline const QString ViewEWeek = QStringLiteral("هر هفته");
// every month
inline const QString ViewEMonth = QStringLiteral("هر ماه");
// caption of the new-reminder window
inline const QString AddCaption = QStringLiteral("يادآور جديد");
// caption of the editor of an existing reminder
inline const QString EditCaption = QStringLiteral("اصلاح يادآور");
inline const QString SubjectLabel = QStringLiteral(": عنوان");
inline const QString TextLabel = QStringLiteral(": متن");
// title of the kind frame
inline const QString KindFrame = QStringLiteral(" نوع يادآور ");
// title of the time frame
inline const QString TimeFrame = QStringLiteral(" زمان يادآور ");
inline const QString DateLabel = QStringLiteral(": تاريخ يادآور");
inline const QString WeekLabel = QStringLiteral(": هفته يادآور");
inline const QString DayLabel = QStringLiteral(": روز يادآور");
inline const QString HourLabel = QStringLiteral(": ساعت");
inline const QString SaveReminder = QStringLiteral("ثبت يادآور");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString DeleteReminder = QStringLiteral("حذف يادآور");
inline const QString DeleteQuestion = QStringLiteral("کليـه اطلاعات اين يادآور حذف مي شود آيا مطمئن هستيد؟");
// caption of the pop-up
inline const QString PopupCaption = QStringLiteral("سررسيد يادآور");
// A pop-up that comes late (the program was closed or the PC asleep at its moment): %1 the date, %2 the time.
inline const QString DueWhen = QStringLiteral("سررسيد آن %1 ساعت %2 بود");
// tool tip of the snooze picture
inline const QString PauseToolTip = QStringLiteral(" به تاخير انداختن ");
// caption of the snooze dialog
inline const QString PauseCaption = QStringLiteral("تاخير يادآور");
// title of the frame around the minutes line
inline const QString PauseFrame = QStringLiteral(" ميزان تاخير ");
inline const QString PauseLabel = QStringLiteral("به تاخير انداختن يادآور به مدت");
inline const QString Minutes = QStringLiteral("دقيقه");
inline const QString SavePause = QStringLiteral("ثبت تاخير");

// The weekday names, Saturday to Friday, spelled as ToShamsi spells them.
inline const QStringList Weekdays = {
    QStringLiteral("شنبه"),
    QStringLiteral("يکشنبه"),
    QStringLiteral("دوشنبه"),
    QStringLiteral("سه شنبه"),
    QStringLiteral("چهارشنبه"),
    QStringLiteral("پنجشنبه"),
    QStringLiteral("جمعه"),
};

// Messages of our own.
// a save that the database refused
inline const QString SaveFailed = QStringLiteral(".ثبت يادآور با مشکل مواجه شده است");
// a one-time reminder without a whole date
inline const QString DateIncomplete = QStringLiteral(".تاريخ يادآور را به طور کامل وارد کنيد");
// a firing whose record the database refused
inline const QString FiringNotSaved = QStringLiteral(".ثبت سررسيد اين يادآور با مشکل مواجه شده است");
// a one-time date that is no day of the calendar
inline const QString DateInvalid = QStringLiteral(".تاريخ يادآور معتبر نمي باشد");
// a delete that the database refused
inline const QString DeleteFailed = QStringLiteral(".حذف يادآور با مشکل مواجه شده است");
// a delay that is no number, negative or too large
inline const QString DelayInvalid = QStringLiteral(".ميزان تاخير وارد شده معتبر نمي باشد");
// a snooze that the database refused
inline const QString PauseFailed = QStringLiteral(".ثبت تاخير با مشکل مواجه شده است");
// the reminder's rows no longer exist
inline const QString ReminderGone = QStringLiteral(".اين يادآور حذف شده است");

} // namespace reminders::texts
