#pragma once
// The fixed texts of the report engine and its viewer.
#include <QString>

namespace plat::report::texts {

// Error prompts; %1 is the layout's file name.
inline const QString LayoutMissing = QStringLiteral(".فايل گزارش %1 پيدا نشد");
inline const QString LayoutDamaged = QStringLiteral(".فايل گزارش %1 معتبر نمي باشد");
inline const QString LayoutVersion = QStringLiteral(".نسخه فايل گزارش %1 توسط اين برنامه پشتيباني نمي شود");
inline const QString DataUnreadable = QStringLiteral(".اطلاعات گزارش %1 قابل خواندن نمي باشد");
// The export could not write the file; %1 is the file's path.
inline const QString PdfFailed = QStringLiteral(".امکان ذخيره گزارش در فايل %1 وجود ندارد");

// The viewer's buttons and labels.
inline const QString FirstPage = QStringLiteral("صفحه اول");
inline const QString PreviousPage = QStringLiteral("صفحه قبل");
inline const QString NextPage = QStringLiteral("صفحه بعد");
inline const QString LastPage = QStringLiteral("صفحه آخر");
inline const QString PageOf = QStringLiteral("صفحه %1 از %2");
inline const QString Zoom = QStringLiteral(": بزرگنمايي");
inline const QString Print = QStringLiteral("چاپ");
inline const QString ExportPdf = QStringLiteral("ذخيره PDF");
inline const QString Preparing = QStringLiteral("...در حال آماده سازي گزارش");
// The export's save dialog.
inline const QString ExportTitle = QStringLiteral("ذخيره گزارش");
inline const QString PdfFilter = QStringLiteral("PDF|*.pdf");

} // namespace plat::report::texts
