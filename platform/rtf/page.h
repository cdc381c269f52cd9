#pragma once
// The fax page: A4 portrait with 16 cm of usable width, and the document
// rendered on such pages as PDF, the form a fax service takes.
//
//   QString why;
//   if (!plat::rtf::writePdf(*editor->document(), pdfPath, &why)) ... show why
#include <QString>

class QTextDocument;

namespace plat::rtf {

inline constexpr double PageWidthMm = 210.0;
inline constexpr double PageHeightMm = 297.0;
inline constexpr double SideMarginMm = 25.0;  // left and right: 160 mm of text
inline constexpr double TopMarginMm = 20.0;   // top and bottom
inline constexpr double UsableWidthMm = PageWidthMm - 2 * SideMarginMm;

// Renders the document as a PDF file of fax pages (as many as its text
// needs). Pictures keep the size they have in the document; the text is laid
// out over the usable width. Writes the file whole; on failure leaves any
// earlier file as it was and puts the reason into *error.
bool writePdf(const QTextDocument& document, const QString& path, QString* error = nullptr);

} // namespace plat::rtf
