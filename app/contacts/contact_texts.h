/*
 * Holds every fixed text of the contact windows as inline QString constants, so each translation
 * unit that includes it shares one copy of each. Most texts are only shown. The sex words also go
 * into stored rows, so changing one leaves rows saved earlier with the old word. Texts with %1 or
 * %2 are filled in by their users through QString::arg. Several groups here must keep the order of
 * lists built elsewhere: the search modes, the phone captions, the sort items and the grid
 * columns.
 */
#pragma once
// The fixed texts of the contact windows: captions, labels, list items,
// tooltips and prompts, exactly as the program shows and stores them.
#include <QString>

namespace contacts::texts {

// Sex words as stored, and the captions of the sex options
inline const QString SexMan = QStringLiteral("مرد");
// Written into contact rows as they stand, so a change here leaves rows saved before it holding
// the old word.
inline const QString SexWoman = QStringLiteral("زن");
// Has the same text as OptOther, ItemOtherWeb and ItemOtherTel, so comparing texts cannot tell
// these apart.
inline const QString SexOther = QStringLiteral("ديگر");
// The man and woman captions differ from the stored words above, so the caption of a checked
// option is not itself the value stored.
inline const QString OptMan = QStringLiteral("آقا");
inline const QString OptWoman = QStringLiteral("خانم");
inline const QString OptOther = QStringLiteral("ديگر");

// Titles that the full name begins with (each ends with one blank)
inline const QString TitleMan = QStringLiteral("آقاي ");
// The trailing blank is part of each title, so a title and the name after it are joined with no
// further separator.
inline const QString TitleWoman = QStringLiteral("خانم ");

// The sex display copy as the two editors write it
inline const QString VSexMan7 = QStringLiteral("    مرد");
// Padded with leading blanks to seven characters each: four blanks and three letters, five and
// two, three and four, around the same words as SexMan, SexWoman and SexOther.
inline const QString VSexWoman7 = QStringLiteral("     زن");
inline const QString VSexOther7 = QStringLiteral("   ديگر");
// The six-character forms: three blanks and three letters, four and two, two and four, so each
// differs from its seven-character twin by one leading blank only.
inline const QString VSexMan6 = QStringLiteral("   مرد");
inline const QString VSexWoman6 = QStringLiteral("    زن");
inline const QString VSexOther6 = QStringLiteral("  ديگر");

// Birth date
inline const QString DateMask = QStringLiteral("####/##/##");
// Ten characters in the layout of DateMask, with each digit place (#) shown as an underscore: what
// a date box shows when nothing is typed in it.
inline const QString EmptyDate = QStringLiteral("____/__/__");

// The search index being built: its start, the contacts done of all, its last steps
inline const QString IndexStarting = QStringLiteral("فهرست جستجو: آماده کردن");
// Filled in order with arg: the first arg gives the contacts done, the second gives all of them,
// for example arg(120).arg(500).
inline const QString IndexRows = QStringLiteral("فهرست جستجو: %1 از %2 مخاطب");
inline const QString IndexFinishing = QStringLiteral("فهرست جستجو: مرتب کردن و ذخيره");

// First entry of the group pickers
inline const QString NoGroup = QStringLiteral("<بدون انتخاب>");

// Contact editors
inline const QString AddCaption = QStringLiteral("مخاطب جديد");
inline const QString EditCaption = QStringLiteral("اصلاح مخاطب");
// Frame captions carry one blank at each end, and the blanks show as part of the caption.
inline const QString FramePersonal = QStringLiteral(" اطلاعات فردي ");
// Labels begin with ": " rather than end with it, so in right-to-left text the colon stands at the
// left of the word.
inline const QString LblFName = QStringLiteral(": نام");
inline const QString LblLName = QStringLiteral(": نام خانوادگي");
inline const QString LblFull = QStringLiteral(": نام کامل");
inline const QString LblSex = QStringLiteral(": جنسيت");
inline const QString LblCompany = QStringLiteral(": نام سازمان");
inline const QString LblBirth = QStringLiteral(": تاريخ تولد");
inline const QString LblGroup = QStringLiteral(": گروه");
inline const QString FrameContact = QStringLiteral(" اطلاعات تماس ");
inline const QString FrameAddresses = QStringLiteral(" آدرس ها ");
inline const QString CmdPic = QStringLiteral("انتخاب عکس ");
// The F2 in this caption names the key that frm_Add routes through handleF2On for all of its
// fields and buttons.
inline const QString CmdSave = QStringLiteral("F2  ذخيره");
// frm_Add passes this to ContactEditor as the caption of its extra command, the one that saves and
// then starts a blank row.
inline const QString CmdSaveNew = QStringLiteral("ذخيره و جديد");
inline const QString CmdCancel = QStringLiteral("Esc  انصراف");
inline const QString CmdBlankForm = QStringLiteral("فرم جديد");
// Pairs of description and pattern, each part separated by "|", with several patterns inside one
// pair joined by ";": first both formats, then JPEG only, then bitmap only.
inline const QString PictureFilter = QStringLiteral("Rurar Graphic Formats|*.jpg;*.bmp|Jpeg Format|*.Jpg|Bitmap Format|*.bmp");
// Relative paths that begin with a backslash and use backslashes as separators throughout.
inline const QString MalePortraitFile = QStringLiteral("\\Database\\Image\\male.jpg");
inline const QString FemalePortraitFile = QStringLiteral("\\Database\\Image\\female.jpg");

// Items of the field selectors
inline const QString ItemEmail = QStringLiteral("ايميل");
// The numbered items are separate fields from the plain ones above them, so each keeps its own
// place in the selectors.
inline const QString ItemEmail1 = QStringLiteral("ايميل 1");
inline const QString ItemEmail2 = QStringLiteral("ايميل 2");
inline const QString ItemWebsite = QStringLiteral("وب سايت");
inline const QString ItemWeblog = QStringLiteral("وبلاگ");
inline const QString ItemFacebook = QStringLiteral("فيس بوک");
inline const QString ItemTwitter = QStringLiteral("توييتر");
inline const QString ItemGooglePlus = QStringLiteral("گوگل پلاس");
inline const QString ItemLinkdon = QStringLiteral("لينکدون");
inline const QString ItemOtherWeb = QStringLiteral("ديگر");
// The phone items run in the same order as the Find and Card captions further down: home, home 1,
// home fax, work, work 1, work fax, mobile, mobile 1, fax, other.
inline const QString ItemHTel = QStringLiteral("تلفن منزل");
inline const QString ItemHTel1 = QStringLiteral("تلفن منزل 1");
inline const QString ItemHFax = QStringLiteral("فاکس منزل");
inline const QString ItemWTel = QStringLiteral("تلفن محل کار");
inline const QString ItemWTel1 = QStringLiteral("تلفن محل کار 1");
inline const QString ItemWFax = QStringLiteral("فاکس محل کار");
inline const QString ItemMobile = QStringLiteral("همراه");
inline const QString ItemMobile1 = QStringLiteral("همراه 1");
inline const QString ItemFax = QStringLiteral("فاکس");
inline const QString ItemOtherTel = QStringLiteral("ديگر");
inline const QString ItemHPCode = QStringLiteral("کد پستي منزل");
inline const QString ItemWPCode = QStringLiteral("کد پستي محل کار");
inline const QString ItemOtherPCode = QStringLiteral("کد پستي ديگر");
inline const QString ItemHAddress = QStringLiteral("آدرس منزل");
inline const QString ItemWAddress = QStringLiteral("آدرس محل کار");
inline const QString ItemOtherAddress = QStringLiteral("آدرس هاي ديگر");

// Contact list
inline const QString ListCaption = QStringLiteral("ليست مخاطبين");
inline const QString FrameSearch = QStringLiteral(" جستجو و مرتب سازي اطلاعات ");
inline const QString LblSort = QStringLiteral(": مرتب سازي");
inline const QString TipAdd = QStringLiteral(" مخاطب جديد ");
inline const QString TipEdit = QStringLiteral(" اصلاح مخاطب ");
inline const QString TipDelete = QStringLiteral(" حذف مخاطب ");
inline const QString TipProfile = QStringLiteral(" چاپ اطلاعات فردي ");
inline const QString TipPrint = QStringLiteral(" گزارشگيري از ليست ");
inline const QString TipEmail = QStringLiteral(" ارسال ايميل ");
inline const QString TipFax = QStringLiteral(" ارسال فکس ");
inline const QString TipRefresh = QStringLiteral(" بازسازي ليست ");
// frm_Contacts shows this as LC, the caption beside the LCount number, and placeBeside moves both
// of them with the window's height.
inline const QString LblCount = QStringLiteral(": تعداد کل مخاطبين");
// Headings begin with two blanks and ColSex with one. Their order is the order of the Show boxes
// below.
inline const QString ColFName = QStringLiteral("  نام");
inline const QString ColLName = QStringLiteral("  نام خانوادگي");
inline const QString ColFull = QStringLiteral("  نام و نام خانوادگي");
inline const QString ColCompany = QStringLiteral("  نام سازمان");
inline const QString ColGroup = QStringLiteral("  گروه");
inline const QString ColSex = QStringLiteral(" جنسيت");
inline const QString ColHTel = QStringLiteral("  تلفن منزل");
inline const QString ColHTel1 = QStringLiteral("  تلفن منزل 1");
inline const QString ColWTel = QStringLiteral("  تلفن محل کار");
inline const QString ColWTel1 = QStringLiteral("  تلفن محل کار 1");
inline const QString ColMobile = QStringLiteral("  تلفن همراه");
inline const QString ColMobile1 = QStringLiteral("  تلفن همراه 1");
// the settings window's box for each grid column, in the grid's order
inline const QString ShowFName = QStringLiteral("نمايش ستون نام");
inline const QString ShowLName = QStringLiteral("نمايش ستون نام خانوادگي");
inline const QString ShowFull = QStringLiteral("نمايش ستون نام کامل");
inline const QString ShowCompany = QStringLiteral("نمايش ستون نام سازمان");
inline const QString ShowGroup = QStringLiteral("نمايش ستون نوع گروه");
inline const QString ShowSex = QStringLiteral("نمايش ستون جنسيت");
inline const QString ShowHTel = QStringLiteral("نمايش ستون تلفن منزل");
inline const QString ShowHTel1 = QStringLiteral("نمايش ستون تلفن منزل 1");
inline const QString ShowWTel = QStringLiteral("نمايش ستون تلفن محل کار");
inline const QString ShowWTel1 = QStringLiteral("نمايش ستون تلفن محل کار 1");
inline const QString ShowMobile = QStringLiteral("نمايش ستون شماره همراه");
inline const QString ShowMobile1 = QStringLiteral("نمايش ستون شماره همراه 1");
inline const QString DeletePrompt = QStringLiteral("کليـه اطلاعات اين مخاطب حذف مي شود آيا مطمئن هستيد؟");
// the delete question naming the contact (%1)
inline const QString DeletePromptNamed = QStringLiteral("کليـه اطلاعات مخاطب «%1» حذف مي شود آيا مطمئن هستيد؟");
// frm_Contacts::cmd_Del_Click uses this as the title of its delete question, whose answer decides
// whether the row is removed.
inline const QString DeleteTitle = QStringLiteral("  پرســـش؟  ");

// Search modes, the captions of the search label, and the sort items
inline const QString Mode1 = QStringLiteral("حرف");
// Mode1 to Mode6 are the captions of Opt1 to Opt6, in this order, through kModes in frm_Contacts.
// Mode6 has no search caption of its own, because its label comes from the phone captions below.
inline const QString Mode2 = QStringLiteral("نام کامل");
inline const QString Mode3 = QStringLiteral("نام");
inline const QString Mode4 = QStringLiteral("نام خانوادگي");
inline const QString Mode5 = QStringLiteral("گروه");
inline const QString Mode6 = QStringLiteral("تلفن");
inline const QString FindLetter = QStringLiteral(": جستجو بر اساس يک حرف خاص");
inline const QString FindFullName = QStringLiteral(": جستجو بر اساس نام کامل");
inline const QString FindFName = QStringLiteral(": جستجو بر اساس نام");
inline const QString FindLName = QStringLiteral(": جستجو بر اساس نام خانوادگي");
inline const QString FindGroup = QStringLiteral(": جستجو بر اساس نوع گروه");
// FindHTel through FindOtherTel are ten captions. kPhoneFind indexes them by the phone picker's
// current index, so their order must follow that picker's items.
inline const QString FindHTel = QStringLiteral(": جستجو بر اساس تلفن منزل");
inline const QString FindHTel1 = QStringLiteral(": جستجو بر اساس تلفن منزل 1");
inline const QString FindHFax = QStringLiteral(": جستجو بر اساس فاکس منزل");
inline const QString FindWTel = QStringLiteral(": جستجو بر اساس تلفن محل کار");
inline const QString FindWTel1 = QStringLiteral(": جستجو بر اساس تلفن محل کار 1");
inline const QString FindWFax = QStringLiteral(": جستجو بر اساس فاکس محل کار");
inline const QString FindMobile = QStringLiteral(": جستجو بر اساس تلفن همراه");
inline const QString FindMobile1 = QStringLiteral(": جستجو بر اساس تلفن همراه 1");
inline const QString FindFax = QStringLiteral(": جستجو بر اساس فاکس");
inline const QString FindOtherTel = QStringLiteral(": جستجو بر اساس تلفن ديگر");
// The sort items that follow NoGroup in the sort picker. Their order matches the field names in
// kSortFields, so index 1 sorts by FName and index 4 by Company.
inline const QString SortFName = QStringLiteral("نام");
inline const QString SortLName = QStringLiteral("نام خانوادگي");
inline const QString SortFull = QStringLiteral("نام کامل");
inline const QString SortCompany = QStringLiteral("نام سازمان");

// Contact card
inline const QString CardCaption = QStringLiteral("اطلاعات مخاطب");
// A font family name. When that family is not installed, Qt's font matching falls back to another
// font.
inline const QString CardNameFont = QStringLiteral("B Zar");
inline const QString TipWebsite = QStringLiteral(" نمايش وب سايت ");
inline const QString TipDial = QStringLiteral(" ...تماس ");
inline const QString CardHTel = QStringLiteral(": منزل");
inline const QString CardHTel1 = QStringLiteral(": منزل 1");
inline const QString CardHFax = QStringLiteral(": فکس منزل");
inline const QString CardWTel = QStringLiteral(": محل کار");
inline const QString CardWTel1 = QStringLiteral(": محل کار 1");
inline const QString CardWFax = QStringLiteral(": فکس محل کار");
inline const QString CardMobile = QStringLiteral(": همراه");
inline const QString CardMobile1 = QStringLiteral(": همراه 1");
inline const QString CardFax = QStringLiteral(": فکس");
inline const QString CardOtherTel = QStringLiteral(": شماره ديگر");
inline const QString FrameNumbers = QStringLiteral(" شماره تلفن ها ");
inline const QString TabNumbers = QStringLiteral("شماره ها");
inline const QString TabAddresses = QStringLiteral("آدرس ها");
inline const QString FrameAddressCodes = QStringLiteral(" آدرس ها و کد پستي ");
inline const QString Colon = QStringLiteral(":");

// Export
inline const QString ExportCaption = QStringLiteral("انتقال اطلاعات");
inline const QString FrameExportList = QStringLiteral(" انتخاب ليست خروجي ");
inline const QString ExportMobile = QStringLiteral("تلفن همراه");
inline const QString ExportMobile1 = QStringLiteral("تلفن همراه 1");
inline const QString FrameExportPath = QStringLiteral(" انتخاب مسير ذخيره اطلاعات ");
inline const QString CmdSelect = QStringLiteral("انتخاب");
inline const QString LblExportGroup = QStringLiteral(": انتخاب گروه");
inline const QString CmdStart = QStringLiteral("شروع");
inline const QString CmdExportCancel = QStringLiteral("انصراف");
// Uses the same "|" separated layout as PictureFilter, with a single text-file pattern.
inline const QString ExportFilter = QStringLiteral("Text Files(*.txt)|*.txt");
inline const QString NoPathPrompt = QStringLiteral(".لطفا مسير ذخيره فايل را مشخص فرماييد");
inline const QString NoPathTitle = QStringLiteral("  !خطا");
inline const QString DonePrompt = QStringLiteral(".ذخيره اطلاعات با موفقيت انجام شد");
inline const QString DoneTitle = QStringLiteral("  !پيغام");
// This text and ExportHeaderEnd are the two halves around a bracketed value: this part opens the
// bracket and ExportHeaderEnd closes it.
inline const QString ExportHeaderStart = QStringLiteral("Created by Rurar Software Team  [");
inline const QString ExportHeaderEnd = QStringLiteral("]");

} // namespace contacts::texts
