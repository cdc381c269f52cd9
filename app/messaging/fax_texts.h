/*
 * The texts of the fax editor, the fax log and the viewer, as inline QString constants grouped by
 * window. Each window reads its labels, tooltips, button captions and messages from one place. The
 * texts are right to left: a sentence's final full stop and a label's colon are stored at the
 * start of the string. Leading and trailing blanks are part of several texts and are shown as they
 * stand.
 */
#pragma once
// The texts of the fax windows.
#include <QString>

namespace faxes::texts {

// The fax editor
inline const QString FaxCaption = QStringLiteral("ارسال فکس");
// The colon is stored before the words, like the full stops elsewhere in this file, so it sits
// after them when the label is shown right to left.
inline const QString LblName = QStringLiteral(": نام گيرنده");
inline const QString LblNumber = QStringLiteral(": شماره فکس گيرنده");
inline const QString FrameSend = QStringLiteral(" ارسال فکس ");
inline const QString LblText = QStringLiteral(": متن فکس ارسالي را در کادر زير وارد کنيد");
// The tooltips TipInsert to TipRight match, in name and order, the FormatGlyph values whose
// pictures faxes::formatIcon draws.
inline const QString TipInsert = QStringLiteral(" درج تصوير ");
inline const QString TipFont = QStringLiteral(" انتخاب قلم ");
inline const QString TipBold = QStringLiteral(" حرف تيره ");
inline const QString TipItalic = QStringLiteral(" حرف شکسته ");
inline const QString TipUnderline = QStringLiteral(" زير خط دار ");
inline const QString TipLeft = QStringLiteral(" چپ چين ");
inline const QString TipCenter = QStringLiteral(" وسط چين ");
inline const QString TipRight = QStringLiteral(" راست چين ");
inline const QString CmdSend = QStringLiteral("ذخيره و ارسال فکس");
inline const QString CmdFaxs = QStringLiteral("مديريت فکس هاي ارسالي");
inline const QString FrameReceive = QStringLiteral(" دريافت فکس ");
// The two receive lines are separate strings, each a whole sentence with its own leading full
// stop.
inline const QString ReceiveLine1 = QStringLiteral(".هنگامي که فرستنده آماده ارسال است و تلفن زنگ مي زند");
inline const QString ReceiveLine2 = QStringLiteral(".براي دريافت فکس دگمه استارت را کليک کنيد");
inline const QString CmdStart = QStringLiteral("استارت براي دريافت فکس");

// MsgBox1: the refused number
inline const QString BadNumber =
    QStringLiteral(".شماره فکس نامعتبر مي باشد ، لطفا شماره فکس گيرنده را درست وارد نماييد");
// MsgBox: the picture hint
inline const QString HintTitle = QStringLiteral("  !راهنمايي");
// Three sentences joined by newlines, so the box shows three lines. The 16 in the second line
// matches the 16 cm page width that readPicture fits a shown picture to.
inline const QString Hint = QStringLiteral(
    ".تصوير انتخابي در محل مکان نما درج مي شود\n"
    ".تصوير عريض تر از 16 سانتي متر هنگام درج به اندازه صفحه کوچک مي شود\n"
    ".را از صفحه کليد فشار دهيد  'Delete'  براي حذف تصوير ، تصوير را انتخاب و دگمه");
// The formats that the editor reads.
inline const QString PictureFilter = QStringLiteral(
    "All Graphic Formats|*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.ico|Jpeg format|*.jpg;*.jpeg|PNG format|*.png|"
    "Gif format|*.gif|Bitmap format|*.bmp|Icon format|*.ico");

// What went wrong, in the error boxes of the editor
inline const QString NotAPicture = QStringLiteral(".فايل انتخاب شده تصوير نمي باشد");
// The two picture messages share their names with the Picture::Problem values that readPicture
// returns.
inline const QString PictureUnreadable = QStringLiteral(".تصوير انتخاب شده خوانده نشد ؛ ممکن است بسيار بزرگ يا معيوب باشد");
inline const QString NotLogged = QStringLiteral(".فکس در فهرست فکس هاي ارسالي ثبت نشد");
// The fax went, but its mark in the log could not be written.
inline const QString NotMarked =
    QStringLiteral(".فکس به سرويس فکس سپرده شد ، اما در فهرست فکس هاي ارسالي ارسال شده علامت نخورد");
// BodyNotSaved through SendTimedOut share the same opening clause before the colon, followed by
// the step that failed.
inline const QString BodyNotSaved = QStringLiteral(".فکس ارسال نشد : متن فکس در فايل ذخيره نشد");
inline const QString PageNotMade = QStringLiteral(".فکس ارسال نشد : صفحه فکس ساخته نشد");
inline const QString NoService = QStringLiteral(".فکس ارسال نشد : سرويس فکس در دسترس نمي باشد");
inline const QString NumberRejected = QStringLiteral(".فکس ارسال نشد : سرويس فکس شماره گيرنده را نپذيرفت");
inline const QString SpoolNotWritten = QStringLiteral(".فکس ارسال نشد : فکس در صف ارسال نوشته نشد");
inline const QString SendRefused = QStringLiteral(".فکس ارسال نشد : سرويس فکس درخواست را رد کرد");
inline const QString SendTimedOut = QStringLiteral(".فکس ارسال نشد : سرويس فکس در زمان مقرر پاسخ نداد");
inline const QString NoDevice = QStringLiteral(".دستگاه فکسي براي دريافت پاسخ نمي دهد");
inline const QString ReceiveFailed = QStringLiteral(".دريافت فکس آغاز نشد : سرويس فکس درخواست را انجام نداد");

// The fax log
inline const QString ListCaption = QStringLiteral("مديريت فکس ها");
// Each column heading begins with two blanks, kept as part of the heading text.
inline const QString ColDate = QStringLiteral("  تاريخ ارسال");
inline const QString ColTime = QStringLiteral("  ساعت ارسال");
inline const QString ColName = QStringLiteral("  نام گيرنده");
inline const QString ColNumber = QStringLiteral("  شماره گيرنده");
inline const QString ColSent = QStringLiteral("  وضعيت ارسال");
// The mark of each fax: handed to the fax service, or not (nothing for the
// faxes logged before the log kept it)
inline const QString Handed = QStringLiteral("تحويل به سرويس فکس");
// handOverMark returns Handed for an F_Sent of 1 and NotHanded for any other non-null value. A
// null F_Sent gets neither text, only an empty one.
inline const QString NotHanded = QStringLiteral("ناموفق");
inline const QString CmdView = QStringLiteral("نمايش فکس");
inline const QString CmdDel = QStringLiteral("حذف فکس");
inline const QString CmdResend = QStringLiteral("ارسال مجدد");
inline const QString CmdClose = QStringLiteral("خروج");
inline const QString DeleteQuestion = QStringLiteral("کليـه اطلاعات اين فکس حذف مي شود آيا مطمئن هستيد؟");

// The viewer
inline const QString ViewCaption = QStringLiteral("نمايش فکس");
// The viewer's labels put the colon first, like the editor's labels.
inline const QString LblViewName = QStringLiteral(": گيرنده");
inline const QString LblViewNumber = QStringLiteral(": شماره");
inline const QString LblViewText = QStringLiteral(": متن فکس");

} // namespace faxes::texts
