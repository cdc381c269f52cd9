#pragma once
// The fixed texts of the main window, the prayer-time pop-up and the about box.
#include <QString>

namespace mainTexts {

// the main window's title text
inline const QString MainTitle = QStringLiteral("نرم افزار دفتر تلفن zodo");
// the main window's caption
inline const QString MainCaption = QStringLiteral("دفتر تلفن zodo");
// tooltip of the minimise picture
inline const QString MinToolTip = QStringLiteral("کوچک نمايي");
// tooltip of the lock picture
inline const QString LockToolTip = QStringLiteral(" قفل برنامه ");
inline const QString CapAdd = QStringLiteral("جديد");
inline const QString CapContact = QStringLiteral("مخاطبين");
inline const QString CapExport = QStringLiteral("انتقال");
inline const QString CapFax = QStringLiteral("فکس");
inline const QString CapSetting = QStringLiteral("تنظيمات");
inline const QString CapReminder = QStringLiteral("يادآور");
inline const QString CapMessage = QStringLiteral("پيام ها");
inline const QString CapTools = QStringLiteral("ابزارها");
inline const QString CapNeed = QStringLiteral("ضروري");
inline const QString CapAbout = QStringLiteral("درباره ما");
// the quick search box's placeholder
inline const QString FindPlaceholder = QStringLiteral("...جستجو در دفتر تلفن");
// heading of the search grid's one column
inline const QString SearchGridHeader = QStringLiteral("                نــام و نــام خـانـوادگـي");
// headings of the reminder grid
inline const QString ReminderGridHeader = QStringLiteral("                 يــاد آورهــا");
inline const QString StateGridHeader = QStringLiteral("  وضعيت");
// the tray balloon's title
inline const QString BalloonTitle = QStringLiteral("دفتر تلفن هوشمند zodo");
// the fax button without a fax service
inline const QString NoFaxService = QStringLiteral(".کاربر گرامي؛ فکس در سيستم شما نصب نمي باشد");
// a wrong user name or password
inline const QString WrongPassword = QStringLiteral(".نام کاربري يا رمز عبور اشتباه مي باشد");
// the password page's prompt, two lines
inline const QString PassLine1 = QStringLiteral("برنامه داراي رمز عبور مي باشد ، لطفا");
inline const QString PassLine2 = QStringLiteral(":رمز برنامه را وارد نماييد");
// the announcements, each followed by the city
inline const QString AzanSobh = QStringLiteral("اذان صبح به افق ");
inline const QString AzanTolo = QStringLiteral("طلوع خورشيد به افق ");
inline const QString AzanZohr = QStringLiteral("اذان ظهر به افق ");
inline const QString AzanGorob = QStringLiteral("غروب خورشيد به افق ");
inline const QString AzanMagreb = QStringLiteral("اذان مغرب به افق ");
// the about box
inline const QString AboutCaption = QStringLiteral("درباره ما");
inline const QString AboutFrame2 = QStringLiteral(" درباره برنامه ");
inline const QString SoftwareName = QStringLiteral("دفتر تلفن zodo");
inline const QString VersionText = QStringLiteral("نسخه 4.3");
inline const QString WebSiteLabel = QStringLiteral("وب سايت :");
inline const QString EmailLabel = QStringLiteral("ايميل :");
inline const QString AboutFrame1 = QStringLiteral(" با خبر شدن از نسخه جديد ");
inline const QString ExplainLine1 = QStringLiteral("شما مي توانيد در اين قسمت از نسخه هاي بعدي برنامه اطلاع پيدا کنيد. براي اطلاع");
inline const QString ExplainLine2 = QStringLiteral(".از نسخه جديد بر روي دگمه \"بررسي نسخه جديد\" کليک کنيد");
inline const QString UpdateButton = QStringLiteral("بررسي نسخه جديد");
inline const QString NoInternet = QStringLiteral(".کاربر گرامي؛ رايانه شما به اينترنت متصل نيست");
inline const QString Fetching = QStringLiteral("...در حال دريافت اطلاعات");
inline const QString NewVersionReady = QStringLiteral("!نسخه جديد آماده دانلود مي باشد");
inline const QString LatestVersion = QStringLiteral(".شما از آخرين نسخه برنامه استفاده مي کنيد");
// the week strip's headers, Saturday to Friday
inline const QString HeadSat = QStringLiteral("شنبه");
inline const QString HeadSun = QStringLiteral("يک");
inline const QString HeadMon = QStringLiteral("دو");
inline const QString HeadTue = QStringLiteral("سه");
inline const QString HeadWed = QStringLiteral("چهار");
inline const QString HeadThu = QStringLiteral("پنج");
inline const QString HeadFri = QStringLiteral("جمعه");
// the date label's text before the date
inline const QString TodayPrefix = QStringLiteral("امروز ، ");

// The update check could not reach the server or read its files.
inline const QString UpdateCheckFailed = QStringLiteral(".امکان بررسي نسخه جديد وجود ندارد");
// The start went on with the local file because the server did not answer;
// the server's file has opened since (told once).
inline const QString NoticeTitle = QStringLiteral("توجه");
inline const QString ServerAnswersNow =
    QStringLiteral(".سرور شبکه اکنون پاسخ مي دهد؛ براي کار با آن، برنامه را دوباره اجرا کنيد");
// A reading or writing of the databases failed in a command of the main window.
inline const QString DataFailure = QStringLiteral(".خطا در دسترسي به پايگاه داده");

} // namespace mainTexts
