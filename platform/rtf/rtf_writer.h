#pragma once
// The editor's rich text as RTF, the form the fax body is kept in.
//
//   QString why;
//   if (!plat::rtf::writeRtf(*editor->document(), path, &why)) ... show why
//
// What is written is the page as it is sent (pageDocument() of page.h): each
// paragraph with its direction (right to left or left to right) and its
// alignment as the side of the page it stands at (\ql left, \qr right,
// whatever the direction, as readers take them); each run of text
// with its size, bold, italic and underline, for Persian (complex-script) and
// Latin text alike, and its two faces: the first family of its font for Latin
// text, the first one with Persian letters for Persian text;
// pictures as PNG at the size they are shown; tabs, line breaks and
// non-breaking blanks. Text is written as Unicode with its Windows-1256 byte
// as the fallback for readers without Unicode. The page is the fax page of
// page.h (A4, 16 cm of usable width). Colours, tables and lists are not kept.
#include <QByteArray>
#include <QString>

class QTextDocument;

namespace plat::rtf {

QByteArray toRtf(const QTextDocument& document);

// Writes toRtf() to a file, whole: on failure any earlier file stays as it was
// and the reason goes into *error.
bool writeRtf(const QTextDocument& document, const QString& path, QString* error = nullptr);

} // namespace plat::rtf
