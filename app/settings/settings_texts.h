#pragma once
// The fixed texts of the settings window and the user windows, byte for byte
// as the windows have them (they mix Arabic and Persian letters).
#include <QString>
#include <QStringList>

namespace settings::texts {

// ---- The settings window ----------------------------------------------------------

inline const QString SettingCaption = QStringLiteral("تنظيمات");
// the five selectors of the pages
inline const QString PageGeneral = QStringLiteral("کاربردي");
inline const QString PageDisplay = QStringLiteral("نمايشي");
inline const QString PageOccasions = QStringLiteral("مناسبت ها");
inline const QString PagePrayer = QStringLiteral("اوقاعات شرعي");
inline const QString PageNetwork = QStringLiteral("شبکه و چاپ");

// frame titles
inline const QString UsersFrame = QStringLiteral(" مديريت کاربران ");
inline const QString GroupsFrame = QStringLiteral(" گروه ها ");
inline const QString BackupFrame = QStringLiteral(" پشتيبان گيري و بازيابي ");
inline const QString SkinFrame = QStringLiteral(" انتخاب پوسته ");
inline const QString LockFrame = QStringLiteral(" قفل و اجراي خودکار ");
inline const QString ColumnsFrame = QStringLiteral(" تنظيمات ستون ها ");
inline const QString OccasionsFrame = QStringLiteral(" اصلاح مناسبت ها ");
inline const QString CoordinatesFrame = QStringLiteral(" مديريت طول و عرض جغرافيايي ");
inline const QString CityFrame = QStringLiteral(" انتخاب شهر ");
inline const QString NetworkFrame = QStringLiteral(" تنظيمات شبکه ");
inline const QString PrintFrame = QStringLiteral(" تنظيمات چاپ ");

// the lock frame
inline const QString AutoLock = QStringLiteral("قفل خودکار برنامه بعد از");
inline const QString Minutes = QStringLiteral("دقيقه");
inline const QString Startup = QStringLiteral("اجراي برنامه به هنگام شروع ويندوز");

// the occasions page's option
inline const QString ShowOccasions = QStringLiteral("نمايش مناسبت هاي هر روز در پايين يادآوري ها");
// the prayer-time page: the announcement box's label, followed by a city
inline const QString AnnounceAt = QStringLiteral("اعلام اذان به افق ");

// the network and print page
inline const QString CurrentUser = QStringLiteral(": کاربر جاري");
inline const QString HeaderTitle = QStringLiteral("تنظيمات سربرگ");
inline const QString HeaderLabel = QStringLiteral(": عنوان گزارش");
inline const QString FooterTitle = QStringLiteral("تنظيمات زير نويس");
inline const QString FooterLabel = QStringLiteral(": زير نويس گزارش");
inline const QString PrintNote = QStringLiteral(".اين اطلاعات هنگام گزارش گيري از ليست مخاطبين نمايش داده مي شود");

// the backup frame
inline const QString Backup = QStringLiteral("پشتيبان گيري");
inline const QString Restore = QStringLiteral("بازيابي اطلاعات");
inline const QString BackupHint1 = QStringLiteral("با اين گزينه از ليست مخاطبين و سپس از تنظيمات برنامه پشتيبان گرفته مي شود.");
inline const QString BackupHint2 = QStringLiteral("محل و نام فايل را انتخاب کرده و دکمه Save را بزنيد.");
inline const QString RestoreHint1 = QStringLiteral("با اين گزينه ليست مخاطبين و سپس تنظيمات برنامه از فايل پشتيبان بازيابي مي شود.");
inline const QString RestoreHint2 = QStringLiteral("فايل پشتيبان را انتخاب کرده و دکمه Open را بزنيد.");
inline const QString BackupFirst = QStringLiteral(".لطفا قبل از بازيابي ، از اطلاعات خود پشتيبان گيري فرماييد");
// the file types of the dialogs ("description|pattern")
inline const QString ContactsBackupFilter = QStringLiteral("(*.Contact Database Backup)|*.CDB");
inline const QString SettingsBackupFilter = QStringLiteral("(*.Setting Database Backup)|*.SDB");
inline const QString ServerFileFilter = QStringLiteral("(*.Rurar Database File)|*.MDB");
// the prefixes of the proposed names
inline const QString ContactPrefix = QStringLiteral("Contact_");
inline const QString SettingPrefix = QStringLiteral("Setting_");
inline const QString ServerPrefix = QStringLiteral("Server_");
// the dialogs' titles
inline const QString ContactsBackupTitle = QStringLiteral("پشتيبان گيري از ليست مخاطبين");
inline const QString SettingsBackupTitle = QStringLiteral("پشتيبان گيري از تنظيمات برنامه");
inline const QString ContactsRestoreTitle = QStringLiteral("بازيابي اطلاعات مخاطبين");
inline const QString SettingsRestoreTitle = QStringLiteral("بازيابي تنظيمات برنامه");
inline const QString ServerBackupTitle = QStringLiteral("پشتيبان گيري از بانک اطلاعاتي سرور");
// the message box after each copy
inline const QString BackupBoxTitle = QStringLiteral("پشتيبان گيري");
inline const QString RestoreBoxTitle = QStringLiteral("بازيابي اطلاعات پشتيبان");
inline const QString BackupDone = QStringLiteral(".عمليات پشتيبان گيري با موفقيت انجام شد");
inline const QString BackupFailed = QStringLiteral(".عمليات پشتيبان گيري با مشکل مواجه شده است");
inline const QString RestoreDone = QStringLiteral(".عمليات بازيابي اطلاعات پشتيبان با موفقيت انجام شد");
inline const QString RestoreFailed = QStringLiteral(".عمليات بازيابي اطلاعات پشتيبان با مشکل مواجه شده است");

// the network frame
inline const QString Connect = QStringLiteral("ارتباط با پايگاه داده سرور");
inline const QString ServerPathLabel = QStringLiteral(": انتخاب پايگاه داده سرور");
inline const QString Browse = QStringLiteral("...");
inline const QString TestConnection = QStringLiteral("تست اتصال");
inline const QString ServerBackup = QStringLiteral("پشتيبان گيري از بانک اطلاعاتي سرور");
inline const QString ServerOk = QStringLiteral(".ارتباط با بانک اطلاعاتي سرور با موفقيت برقرار شد");
inline const QString ServerError = QStringLiteral(".امکان برقراري ارتباط با بانک اطلاعاتي سرور وجود ندارد");
inline const QString ServerDialogTitle = QStringLiteral("Rurar - Open Server Database");

// the prayer-time page
inline const QString CityNameLabel = QStringLiteral(": نام شهر");
inline const QString LongitudeLabel = QStringLiteral(": طول");
inline const QString LatitudeLabel = QStringLiteral(": عرض");
inline const QString MonthLabel = QStringLiteral(": ماه");
inline const QString DayLabel = QStringLiteral(": روز");
inline const QString SobhLabel = QStringLiteral(": اذان صبح");
inline const QString ToloLabel = QStringLiteral(": طلوع خورشيد");
inline const QString ZohrLabel = QStringLiteral(": اذان ظهر");
inline const QString GorobLabel = QStringLiteral(": غروب خورشيد");
inline const QString MagrebLabel = QStringLiteral(": اذان مغرب");
inline const QString NoTime = QStringLiteral("00:00:00");

// the occasions page
inline const QString OccasionDetails = QStringLiteral(" جزئيات مناسبت ");
inline const QString OccasionSearch = QStringLiteral(" جستجوي مناسبت ");
inline const QString OccasionDateHint = QStringLiteral(".تاريخ را به صورت ماه و روز وارد کنيد");
inline const QString FindByDate = QStringLiteral(": جستجو بر اساس تاريخ مناسبت");
inline const QString FindByTitle = QStringLiteral(": جستجو بر اساس عنوان مناسبت");
inline const QString OptDate = QStringLiteral("تاريخ مناسبت");
inline const QString OptTitle = QStringLiteral("عنوان مناسبت");
inline const QString EmptyDate = QStringLiteral("__/__");
// MsgBox1 of the occasions page
inline const QString OccasionDateTaken = QStringLiteral(".مناسبتي به اين تاريخ قبلا ثبت شده است");

// the colour theme
inline const QString OtherColor = QStringLiteral("انتخاب رنگ ديگر براي پوسته");
inline const QString ColorDialogTitle = QStringLiteral("انتخاب رنگ پوسته");

// the users frame
inline const QString UserNameLabel = QStringLiteral(": نام کاربري");
inline const QString PasswordLabel = QStringLiteral(": رمز عبور");
inline const QString PasswordKept = QStringLiteral(".رمز عبور به صورت کد شده نگه داري مي شود");
inline const QString PasswordCare = QStringLiteral("!در حفظ و نگهداري رمز عبور کوشا باشيد");
inline const QString EditUser = QStringLiteral("اصلاح نام کاربري و رمز عبور ، کاربر انتخاب شده");
inline const QString AddUser = QStringLiteral("ايجاد کاربر جديد");
inline const QString SetRights = QStringLiteral("تعيين سطح دسترسي");

// the groups frame
inline const QString GroupNameLabel = QStringLiteral(": نام گروه");
inline const QString Create = QStringLiteral("ايجاد");
inline const QString Edit = QStringLiteral("ويرايش");
inline const QString Delete = QStringLiteral("حذف");
inline const QString DeleteQuestion = QStringLiteral("اطلاعات مورد نظر حذف مي شود آيا مطمئن هستيد؟");

// ---- The user windows ---------------------------------------------------------------

inline const QString AccessCaption = QStringLiteral("تعيين سطح دسترسي");
inline const QString AccessFrame = QStringLiteral(" تعيين سطح دسترسي ");
inline const QString UserCaption = QStringLiteral("اصلاح کاربر");
inline const QString NewUserCaption = QStringLiteral("کاربر جديد");
inline const QString UserFrame = QStringLiteral(" اطلاعات کاربر ");
inline const QString Ok = QStringLiteral("تاييد");
inline const QString Cancel = QStringLiteral("انصراف");
inline const QString DeleteUser = QStringLiteral("حذف کاربر");

// MsgBox2 of the user windows
inline const QString NameAndPasswordRequired = QStringLiteral(".نوشتن نام کاربري و کلمه عبور اجباري مي باشد");
// MsgBox1 of the user-edit window, with its own title
inline const QString DeleteUserQuestion = QStringLiteral(" اطلاعات کاربر مورد نـظر حذف مي شود آيا مطمئن هستيد؟");
inline const QString DeleteUserTitle = QStringLiteral("حذف كاربر  ");
// MsgBox: the last user
inline const QString LastUser = QStringLiteral(".كـاربـر گرامي؛  شما بايد حداقل يـك كاربر داشته بـاشيد");
// MsgBox3: the logged-in user
inline const QString CurrentUserUndeletable = QStringLiteral(".امکان حذف کاربر جاري وجود ندارد");

// ---- Messages of our own ------------------------------------------------------------------

// The lock box holds no whole number of minutes from 0 to 546.
inline const QString BadLockMinutes = QStringLiteral(".زمان قفل خودکار بايد عددي صحيح از 0 تا 546 دقيقه باشد");
// The settings row could not be written.
inline const QString SettingsNotSaved = QStringLiteral(".ذخيره تنظيمات انجام نشد");
// The start with the desktop session could not be set.
inline const QString AutostartNotSaved = QStringLiteral(".تنظيم اجراي برنامه به هنگام شروع ويندوز انجام نشد");
// A group name of blanks.
inline const QString GroupNameRequired = QStringLiteral(".نام گروه را وارد نماييد");
// A group name that another group has.
inline const QString GroupNameTaken = QStringLiteral(".گروهي با اين نام قبلا ثبت شده است");
// A group changed or deleted on another PC meanwhile.
inline const QString GroupChanged = QStringLiteral(".اين گروه در اين فاصله در رايانه ديگري تغيير کرده يا حذف شده است");
// A user name or password over its limit.
inline const QString UserEntryTooLong = QStringLiteral(".نام کاربري حداکثر 50 حرف و رمز عبور حداکثر 128 حرف مي تواند باشد");
// The user was changed or deleted on another PC meanwhile.
inline const QString UserChanged = QStringLiteral(".اين کاربر در اين فاصله در رايانه ديگري تغيير کرده يا حذف شده است");
// Any other failed write of the user windows.
inline const QString NotSaved = QStringLiteral(".ذخيره اطلاعات انجام نشد");
// A restore file that is not a whole backup of that file of this installation.
inline const QString NotABackup = QStringLiteral(".اين فايل پشتيبان سالمي از اين بخش نيست؛ اطلاعات فعلي تغيير نکرد");
// A restore file that this program would not use as it is: a table of the
// program with other columns (%1 its name), code the program did not write
// (%1 the name of the trigger, view or virtual table), no user, no settings row.
inline const QString BackupTableDiffers =
    QStringLiteral(".جدول %1 در اين فايل با جدول اين برنامه يکي نيست؛ اطلاعات فعلي تغيير نکرد");
inline const QString BackupForeignPart =
    QStringLiteral(".اين فايل بخشي به نام %1 دارد که از اين برنامه نيست؛ اطلاعات فعلي تغيير نکرد");
inline const QString BackupWithoutUsers = QStringLiteral(".اين فايل هيچ کاربري ندارد؛ اطلاعات فعلي تغيير نکرد");
inline const QString BackupWithoutSettings = QStringLiteral(".اين فايل رديف تنظيمات را ندارد؛ اطلاعات فعلي تغيير نکرد");
// A backup aimed at a database file of the program.
inline const QString BackupOverDatabase = QStringLiteral(".پشتيبان را نمي توان روي فايل پايگاه داده برنامه ذخيره کرد");
// A city without a name, with a name too long or taken, or with bad coordinates.
inline const QString CityNameRequired = QStringLiteral(".نام شهر را وارد نماييد");
inline const QString CityNameTooLong = QStringLiteral(".نام شهر حداکثر 50 حرف مي تواند باشد");
inline const QString CityNameTaken = QStringLiteral(".شهري با اين نام قبلا ثبت شده است");
inline const QString BadLongitude = QStringLiteral(".طول جغرافيايي بايد عددي (مانند 51.39) بين منفي 180 و 180 باشد");
inline const QString BadLatitude = QStringLiteral(".عرض جغرافيايي بايد عددي (مانند 35.69) بين منفي 90 و 90 باشد");
// A city changed or deleted on another PC meanwhile.
inline const QString CityChanged = QStringLiteral(".اين شهر در اين فاصله در رايانه ديگري تغيير کرده يا حذف شده است");
// An occasion date that no year has.
inline const QString BadOccasionDate = QStringLiteral(".تاريخ مناسبت معتبر نيست؛ ماه از 01 تا 12 و روز حداکثر 31 (از مهر 30)");
// An occasion changed or deleted on another PC meanwhile.
inline const QString OccasionChanged =
    QStringLiteral(".اين مناسبت در اين فاصله در رايانه ديگري تغيير کرده يا حذف شده است");

} // namespace settings::texts
