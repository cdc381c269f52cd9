#pragma once
// The fax page: A4 portrait with 16 cm of usable width, and the document
// rendered on such pages as PDF, the form a fax service takes.
//
//   QString why;
//   if (!plat::rtf::writePdf(*editor->document(), pdfPath, &why)) ... show why
#include <QString>
#include <Qt>

#include <memory>

class QTextBlock;
class QTextDocument;

namespace plat::rtf {

inline constexpr double PageWidthMm = 210.0;
inline constexpr double PageHeightMm = 297.0;
inline constexpr double SideMarginMm = 25.0;  // left and right: 160 mm of text
inline constexpr double TopMarginMm = 20.0;   // top and bottom
inline constexpr double UsableWidthMm = PageWidthMm - 2 * SideMarginMm;

// The editor's document as the page is sent (page.pdf and the RTF both): a
// paragraph without Persian letters reads left to right, its full stop at its
// end, at the side of the page where the editor shows it; in a paragraph with
// Persian letters the numbers and Latin words keep their typed order as the
// program draws stored text (plat::inTypedOrder), "(Tehran HQ) 12" as typed.
// The editor's own document stays as it is.
std::unique_ptr<QTextDocument> pageDocument(const QTextDocument& document);

// The side of the page a paragraph stands at: Qt::AlignHCenter, Qt::AlignJustify,
// or Qt::AlignLeft or Qt::AlignRight with Qt::AlignAbsolute. An alignment without
// Qt::AlignAbsolute names the paragraph's leading edge (AlignLeft, or none) or its
// trailing edge (AlignRight): the right and the left edge of a right-to-left one.
Qt::Alignment pageSide(const QTextBlock& block);

// Renders the document as a PDF file of fax pages (as many as its text
// needs), as pageDocument() gives it. Pictures keep the size they have in the document; the text is laid
// out over the usable width. Writes the file whole; on failure leaves any
// earlier file as it was and puts the reason into *error.
bool writePdf(const QTextDocument& document, const QString& path, QString* error = nullptr);

} // namespace plat::rtf
