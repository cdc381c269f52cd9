#pragma once
// The fixed texts of the settings window and the user windows, byte for byte
// as the windows have them (they mix Arabic and Persian letters).
#include <QString>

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

// the column frame: Check3, Check1, Check4, Check6, Check7, Check5, Check8 .. Check13
inline const QString ColFName = QStringLiteral("نمايش ستون نام");
inline const QString ColLName = QStringLiteral("نمايش ستون نام خانوادگي");
inline const QString ColFull = QStringLiteral("نمايش ستون نام کامل");
inline const QString ColCompany = QStringLiteral("نمايش ستون نام سازمان");
inline const QString ColGroup = QStringLiteral("نمايش ستون نوع گروه");
inline const QString ColSex = QStringLiteral("نمايش ستون جنسيت");
inline const QString ColHTel = QStringLiteral("نمايش ستون تلفن منزل");
inline const QString ColHTel1 = QStringLiteral("نمايش ستون تلفن منزل 1");
inline const QString ColWTel = QStringLiteral("نمايش ستون تلفن محل کار");
inline const QString ColWTel1 = QStringLiteral("نمايش ستون تلفن محل کار 1");
inline const QString ColMobile = QStringLiteral("نمايش ستون شماره همراه");
inline const QString ColMobile1 = QStringLiteral("نمايش ستون شماره همراه 1");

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

// the backup frame's buttons
inline const QString Backup = QStringLiteral("پشتيبان گيري");
inline const QString Restore = QStringLiteral("بازيابي اطلاعات");

// the colour theme
inline const QString OtherColor = QStringLiteral("انتخاب رنگ ديگر براي پوسته");
inline const QString ColorDialogTitle = QStringLiteral("Rurar Phone - Select Color");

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

} // namespace settings::texts
