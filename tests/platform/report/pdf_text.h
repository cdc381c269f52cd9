#pragma once
// What a reader of a PDF file finds in it: its text (through pdftotext) and its
// pictures (through pdfimages), both of poppler-utils.
#include <QString>
#include <QStringList>

namespace testsupport {

// The text of a PDF (one page, from 1, or all with 0) as it stands on the page, line by
// line from the top: Persian letters in their plain forms (the fonts draw ي and ی
// alike, so it comes folded), direction marks dropped.
QString pdfText(const QString& pdf, int page = 0);
// The same as a reader takes it out, letter for letter (not folded), direction marks
// dropped and the blanks of each line squeezed to one.
QString pdfTypedText(const QString& pdf, int page = 0);
// The words a reader finds in the order the page draws them (pdftotext -raw: each
// word's letters in their typed order) and with their boxes (pdftotext -bbox: each
// word's letters in the order they stand on the page, left to right), direction
// marks dropped.
QStringList pdfRawWords(const QString& pdf, int page = 0);
QStringList pdfBoxWords(const QString& pdf, int page = 0);
// True when `haystack` holds the text, both folded and without blanks: a reader of the
// PDF may see the blanks around numbers and punctuation moved.
bool has(const QString& haystack, const QString& text);
// The pictures of a PDF as "width x height", one per picture.
QStringList pdfImages(const QString& pdf);
// True when the texts stand in `haystack` in this order (compared as has() does); the
// first one not found goes to *missing.
bool inOrder(const QString& haystack, const QStringList& texts, QString* missing = nullptr);

} // namespace testsupport
