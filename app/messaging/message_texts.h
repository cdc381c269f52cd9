#pragma once
// The fixed texts of the message windows, byte for byte as the windows have
// them (they mix Arabic and Persian letters; some captions carry blanks).
#include <QString>

namespace messaging::texts {

// The message centre.
inline const QString CentreCaption = QStringLiteral("مديريت پيام ها");
inline const QString TabInbox = QStringLiteral("دريافت شده");
inline const QString TabSent = QStringLiteral("ارسال شده");
inline const QString TabDraft = QStringLiteral("پيش نويس");
inline const QString ColReceiveDate = QStringLiteral("  تاريخ دريافت");
inline const QString ColReceiveTime = QStringLiteral("  ساعت دريافت");
inline const QString ColSender = QStringLiteral("  نام فرستنده");
inline const QString ColSendDate = QStringLiteral("  تاريخ ارسال");
inline const QString ColSendTime = QStringLiteral("  ساعت ارسال");
inline const QString ColRecipient = QStringLiteral("  نام گيرنده");
inline const QString NewMessage = QStringLiteral("پيام جديد");
inline const QString SendMessage = QStringLiteral("ارسال پيام");
inline const QString DeleteMessage = QStringLiteral("حذف پيام");
inline const QString ViewMessage = QStringLiteral("نمايش پيام");
inline const QString PrintList = QStringLiteral("چاپ ليست");
inline const QString DeleteQuestion = QStringLiteral("کليـه اطلاعات اين پيام حذف مي شود آيا مطمئن هستيد؟");

// The composer and the draft window (the caption is the send button's text).
inline const QString RecipientLabel = QStringLiteral(": نام گيرنده");
inline const QString TextLabel = QStringLiteral(": متن پيام");
inline const QString Draft = QStringLiteral("پيش نويس");
inline const QString Cancel = QStringLiteral("انصراف");

// The viewer.
inline const QString ViewCaption = QStringLiteral("نمايش پيام");
inline const QString RecipientOf = QStringLiteral(": گيرنده");
inline const QString SenderOf = QStringLiteral(": فرستنده");
inline const QString Close = QStringLiteral("خروج");

// The new-message pop-up.
inline const QString PopupCaption = QStringLiteral("پيام جديد");
inline const QString Reply = QStringLiteral("ارسال پاسخ   ");

// Messages of our own.
// a send that the database refused; the composer keeps the text
inline const QString SendFailed = QStringLiteral(".ارسال پيام با مشکل مواجه شده است؛ متن پيام حفظ شده است");
// a draft save that the database refused
inline const QString DraftFailed = QStringLiteral(".ثبت پيش نويس با مشکل مواجه شده است؛ متن پيام حفظ شده است");
// the picked recipient was deleted after the pick
inline const QString RecipientGone = QStringLiteral(".گيرنده انتخاب شده حذف شده است؛ گيرنده را دوباره انتخاب کنيد");
// the draft was deleted or sent meanwhile (on another PC)
inline const QString DraftGone = QStringLiteral(".اين پيش نويس حذف يا ارسال شده است");
// a delete that the database refused
inline const QString DeleteFailed = QStringLiteral(".حذف پيام با مشکل مواجه شده است");

} // namespace messaging::texts
