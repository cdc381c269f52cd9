#pragma once
// A PDF (a report, a fax page) as its readers (pdftotext, a viewer's search and copy) take the
// text out: the Persian words as they were typed, and whole.
//
//   bytes = plat::readablePdf(bytes);   // what QPdfWriter wrote
//
// A reader tells where a glyph ends by the width its font declares for it, and reads a
// gap between two glyphs as a blank. QPdfWriter places each glyph at its exact advance
// but declares the widths rounded to whole thousandths of an em; in a face whose em is
// not a multiple of 1000 units (Nazli's is 2048) many widths come out a hair narrower
// than the glyph's place. When every glyph of a line stands such a hair apart from the
// next, the readers of the poppler family take the narrowest hair for the spacing of
// the letters and every wider one for a blank: "محمد" reads "م ح مد". Declared one
// thousandth of an em wider, each glyph meets the next one (never more than 1.5
// thousandths over it), and the page is drawn as before: every glyph is placed on its own.
//
// Readers that keep the order in which a page draws its text (pdftotext -raw and
// -bbox, a viewer's copy) join two glyphs into one word only when the second one
// follows the first to its right. QPdfWriter draws a right-to-left run one glyph
// at a time in the typed order, each to the left of the one before, so those
// readers find each Persian letter a word of its own. Drawn left to right instead,
// every glyph at the very place it had, the readers find the words whole, as they
// do in a PDF that LibreOffice writes of the same words (the words of a line in
// the order they stand on it, each word's letters in their typed order for -raw,
// in the order they stand for -bbox). The reports draw their runs so themselves
// (platform/report/document.cpp); pdfWithGlyphsLeftToRight() turns the runs of a
// page that Qt's text layout drew (the fax page).
#include <QByteArray>

namespace plat {

// pdfWithTypedLetters() (platform/core/pdf_unicode.h), then pdfWithWholeWords().
QByteArray readablePdf(const QByteArray& pdf);

// The pages' right-to-left runs drawn left to right, each glyph where it was. A file
// not of the form QPdfWriter writes comes back unchanged, and so does a text object
// of another form.
QByteArray pdfWithGlyphsLeftToRight(const QByteArray& pdf);

// The widths of the file's embedded fonts declared one thousandth of an em wider, in
// an update appended to the file (its earlier bytes stay as they are). A file not of
// the form QPdfWriter writes comes back unchanged.
QByteArray pdfWithWholeWords(const QByteArray& pdf);

} // namespace plat
