#pragma once
// The spellings of Persian text that keyboards and code pages mix up.
//
//   plat::asciiDigits("۱۴۰۲/٠٥")            == "1402/05"   // typed dates, times, numbers
//   plat::cp1256Spelling("سیب ۱۲")          == "سيب 12"    // what Windows-1256 text holds
//
// Today's Persian keyboards type Persian digits (U+06F0..U+06F9) and Persian
// yeh (U+06CC); Arabic keyboards type Arabic-Indic digits (U+0660..U+0669);
// Windows-1256 holds neither those digits nor Persian yeh. The search folding
// (platform/data/search/fold.h) is the fourth spelling rule: it goes the other way for
// yeh and kaf, and its twin in SQL keeps it apart for speed.
#include <QChar>
#include <QString>

namespace plat {

// A Persian or Arabic-Indic digit as its ASCII digit; any other character as it is.
inline QChar asciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x06F0 && u <= 0x06F9)
        return QChar(u'0' + (u - 0x06F0));
    if (u >= 0x0660 && u <= 0x0669)
        return QChar(u'0' + (u - 0x0660));
    return c;
}

// Every Persian and Arabic-Indic digit of the text as its ASCII digit.
QString asciiDigits(const QString& text);

enum class IndicDigits { ToAscii, Keep };

// Persian yeh as Arabic yeh and Persian digits as ASCII digits, the spelling
// that Windows-1256 text holds; Arabic-Indic digits become ASCII digits too
// unless `indic` keeps them.
QString cp1256Spelling(const QString& text, IndicDigits indic = IndicDigits::ToAscii);

// Whether the text holds a right-to-left letter (Persian, Arabic, Hebrew).
// A text without one (a phone number, a date, an address, a Latin name)
// reads left to right wherever it stands.
bool hasRightToLeftLetters(const QString& text);

// The text isolated as a left-to-right run (U+2066 ... U+2069), so that a
// phone number, a date or an address put into a Persian text keeps the order
// it was typed in ("0912 123-4567" never shows as "123-4567 0912"). For what
// is shown, never for what is stored.
QString isolatedLeftToRight(const QString& text);

// A stored text as the program draws it (labels, pop-ups, grids, cards): in a
// text with right-to-left letters, every run of numbers and Latin words keeps
// the order it was typed in, isolated as a left-to-right run. A run is made of
// digits and Latin words with the separators between them (blanks, "-", "/",
// "+"); "+" and "(" at its start belong to it, and so does a ")" whose "(" is
// in the run ("جلسه (Tehran HQ) 12"); ":", ",", "." and ";" belong to it where
// the run goes on after them ("Note: 10:30"); other punctuation at its edges
// stays with the Persian text ("تماس با 0912 123-4567" shows the number as
// typed, never as "4567-123 0912"). A line without right-to-left letters in
// such a text (a Latin sentence under a Persian one) is one run, its
// punctuation included. The blanks inside a run become non-breaking: a run is
// never broken across lines (a run broken by a line end would also turn the
// runs after it on that line), except a run of Latin words longer than 30
// characters, a sentence that must still wrap, and then only between its
// words, never inside a number. A text without right-to-left letters
// reads left to right by itself (labels and grid cells take their direction
// from it) and, like a text that already holds direction marks, stays as it is.
// For what is drawn, never for what is stored or edited.
QString inTypedOrder(const QString& text);

} // namespace plat
