#pragma once
// The fixed texts of the report windows and the contact list's print chooser.
#include <QString>

namespace reports::texts {

// Captions of the report windows (each begins with two blanks).
inline const QString StatementCaption = QStringLiteral("  صورت وضعيت");
inline const QString ProfileCaption = QStringLiteral("  چاپ اطلاعات فردي");
inline const QString ContactsCaption = QStringLiteral("  چاپ مخاطبين");

// The print chooser.
inline const QString ChooserCaption = QStringLiteral("انتخاب نوع چاپ مخاطبين");
inline const QString ChooserFrame = QStringLiteral(" انتخاب نوع چاپ ");
inline const QString OptPortrait = QStringLiteral("به صورت عمودي");
inline const QString OptLandscape = QStringLiteral("به صورت افقي");
inline const QString CmdPrint = QStringLiteral("چاپ");
inline const QString CmdCancel = QStringLiteral("انصراف");

// Report titles.
inline const QString ReminderReportTitle = QStringLiteral("گزارش يادآورهاي ايجاد شده");
inline const QString ReceivedReportTitle = QStringLiteral("گزارش پيام هاي دريافت شده");
inline const QString SentReportTitle = QStringLiteral("گزارش پيام هاي ارسال شده");
inline const QString TitlePortrait = QStringLiteral("چاپ ليست مخاطبين - چاپ به صورت عمودي");
inline const QString TitleLandscape = QStringLiteral("چاپ ليست مخاطبين - چاپ به صورت افقي");

// Layouts under the program folder.
inline const QString SentLayout = QStringLiteral("\\Report\\Sent.rpt");
inline const QString InboxLayout = QStringLiteral("\\Report\\Inbox.rpt");
inline const QString ReminderLayout = QStringLiteral("\\Report\\Reminder.rpt");
inline const QString ProfileLayout = QStringLiteral("\\Report\\Profile.rpt");
inline const QString TelBookLayout = QStringLiteral("\\Report\\TelBook.rpt");
inline const QString TelBookLandscapeLayout = QStringLiteral("\\Report\\TelBook-Landscape.rpt");

// The formula fields the windows fill.
inline const QString FormulaTitle = QStringLiteral("Name-Gozaresh");
inline const QString FormulaDate = QStringLiteral("Date");
inline const QString FormulaCompany = QStringLiteral("Company");
inline const QString FormulaHeader = QStringLiteral("Header");
inline const QString FormulaFooter = QStringLiteral("Foter");

} // namespace reports::texts
