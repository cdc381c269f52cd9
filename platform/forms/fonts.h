#pragma once
// The fonts of the window designs, mapped once to the fonts of this machine.
//
//   label->setFont(plat::forms::designFont("B Mitra", 11.25, true));   // name, points, bold
//
// The names of the designs (Tahoma, Verdana, B Nazanin, B Yekan, B Mitra,
// B Titr, B Zar, B Traffic, Farnaz) resolve to installed families with
// Persian glyphs (fonts-farsiweb, fonts-noto-core, fonts-dejavu-core), each
// after one sans-serif family for Latin letters and digits; any other name
// is tried as it stands, then the same fallbacks. Point sizes are
// kept as given (9.75, 11.25 ...). The Arabic character set of the designs
// needs nothing here: Persian text is shaped and laid out right to left by Qt.
#include <QFont>
#include <QString>
#include <QStringList>

namespace plat::forms {

QFont designFont(const QString& designName, double pointSize, bool bold = false, bool italic = false,
           bool underline = false);

// The families tried for a design name, in order.
QStringList fontFamilies(const QString& designName);

// The same families for printed pages: the design's own face first, so that the
// blanks and punctuation of a Persian line come from the face of its letters and a
// line is written into the page as one piece of text, not cut at every blank.
QStringList printFontFamilies(const QString& designName);

// The families of a font with its own face first: the Latin face that leads a
// design's families goes after the face of its Persian letters (what a font
// dialog opens on for a Persian text).
QStringList ownFaceFirst(QStringList families);

// Reads and prepares every design family once (plain and bold), so that the first
// window to use them shows without that wait; the start-up calls it while idle.
void warmFonts();

// Registers the design names as font substitutions, so that QFont("B Nazanin")
// resolves too. Called by designFont(); safe to call again.
void installFontSubstitutes();

} // namespace plat::forms
