#pragma once
// The text of a PDF as readers take it out for searching and copying.
//
//   QByteArray pdf = ... what QPdfWriter wrote ...;
//   pdf = plat::pdfWithTypedLetters(pdf);
//
// A PDF tells its readers, for each glyph of an embedded font, the characters the
// glyph stands for (the font's ToUnicode map). QPdfWriter names for each glyph the
// first character of the font's character map that gives it; for the joined forms
// of Arabic and Persian letters those are the presentation forms (U+FB50 to U+FDFF,
// U+FE70 to U+FEFF), so a reader finds "ﺳﻼم" where "سلام" was typed. The maps are
// rewritten so that each such glyph names the letters its form stands for (the
// form's compatibility decomposition: ﺳ is س, ﻼ is لا, its two letters named in
// the order that the readers of the poppler family, pdftotext among them, take
// them back in). Everything else of the file
// stays as it was; a file whose maps or cross-reference table are not of the form
// QPdfWriter writes comes back unchanged.
#include <QByteArray>

namespace plat {

QByteArray pdfWithTypedLetters(const QByteArray& pdf);

} // namespace plat
