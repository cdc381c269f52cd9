#pragma once
// Folding for searches, the same rule in C++ and in SQL.
//
// fold() makes the spellings that Persian keyboards and older data mix up compare
// equal: Arabic yeh (U+064A) becomes Persian yeh (U+06CC), Arabic kaf (U+0643)
// becomes keheh (U+06A9), Persian (U+06F0..) and Arabic-Indic (U+0660..) digits
// become ASCII digits, and the zero-width non-joiner (U+200C) is dropped. Apply it
// to both sides of a comparison:
//
//     "SELECT * FROM tbl_Contacts WHERE fold(Full_Name) LIKE '%' || fold(?) || '%'"
//
// Every connection of this layer also knows Left(x, n): the first n characters of
// x, null when x or n is null, as in the queries "WHERE Left(City, 4) = ?"; and
// holds(x, letters): 1 when fold(x) holds each character of `letters`,
// anywhere, else 0, null when either is null. It looks for the characters
// that fold() makes each of (unfoldings()) in x itself, without folding it, so
// "holds(Full_Name, 'ژی')" passes every name that a LIKE over its folding with
// a ژ and a ی in the pattern can find, at a fraction of the cost.
//
// Phone numbers also compare apart from the signs typed between their digits
// (blanks, dashes, dots, slashes and parentheses), so "0912123" finds
// "0912 123 4567" and "(021) 8877-6655" finds "02188776655":
//
//     "Left(" + withoutPhoneSeparatorsSql("fold(Mobile)") + ", ?) = "
//         + withoutPhoneSeparatorsSql("fold(?)"),   {foldPhone(text).size(), text}
#include <QString>

namespace plat::data {

QString fold(const QString& text);
// The characters fold() makes `c` of, `c` first (a text's folding holds `c`
// exactly when the text holds one of them).
QString unfoldings(QChar c);

// True for a sign that phone numbers are compared without.
bool isPhoneSeparator(char32_t c);
// fold(), then without the phone separators.
QString foldPhone(const QString& text);
// An SQL expression: `expression` without the phone separators.
QString withoutPhoneSeparatorsSql(const QString& expression);

} // namespace plat::data
