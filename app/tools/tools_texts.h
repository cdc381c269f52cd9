#pragma once
// The fixed texts of the calendar window, the directory and the tools window:
// captions, labels, list entries and report titles, exactly as the program
// shows them.
#include <QString>

namespace tools::texts {

// The calendar window
inline const QString CalanderCaption = QStringLiteral("تقويم");
inline const QString OccasionHeading = QStringLiteral(": مناسبت تاريخ انتخاب شده");
// Our own message, for a calendar control that cannot be created.
inline const QString CalendarMissing = QStringLiteral(".امکان نمايش تقويم وجود ندارد");

// The directory
inline const QString NeedCaption = QStringLiteral("شماره هاي ضروري");

// The tools window
inline const QString ToolsCaption = QStringLiteral("ابزارها");
inline const QString FrameReminders = QStringLiteral(" گزارش گيري از يادآورها ");
inline const QString FrameReceived = QStringLiteral(" گزارش گيري از پيام هاي دريافتي ");
inline const QString FrameSent = QStringLiteral(" گزارش گيري از پيام هاي ارسال شده ");
inline const QString Opt1 = QStringLiteral("نمايش کل يادآورهاي ايجاد شده");
inline const QString Opt2 = QStringLiteral("نمايش يادآورهاي ما بين تاريخ");
inline const QString Opt3 = QStringLiteral("نمايش کل پيام هاي دريافتي");
inline const QString Opt4 = QStringLiteral("نمايش پيام هاي ما بين تاريخ");
// The received-messages caption with its last word made "sent".
inline const QString Opt5 = QStringLiteral("نمايش کل پيام هاي ارسالي");
inline const QString Opt6 = QStringLiteral("نمايش پيام هاي ما بين تاريخ");
inline const QString To = QStringLiteral("تا");
inline const QString MakeReport = QStringLiteral("تهيه گزارش ");
inline const QString ShowCalendar = QStringLiteral("مشاهده تقويم");

// The date boxes
inline const QString DateMask = QStringLiteral("####/##/##");
// Our own message, for a range whose date is not typed whole ("1403/05/__").
inline const QString DateIncomplete = QStringLiteral(".تاريخ کامل نيست، لطفا تاريخ را به طور کامل وارد کنيد");

} // namespace tools::texts
