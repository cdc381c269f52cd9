#pragma once
// The few pieces of a PDF file that the program's rewrites of what QPdfWriter wrote
// need (pdf_unicode.h, pdf_words.h): the cross-reference table and the file with
// some of its bytes replaced, its table written again.
#include <QByteArray>
#include <QList>

#include <optional>

namespace plat {

// The cross-reference table: each object's offset, or -1 for a free entry.
struct PdfXref {
    qsizetype at = -1;      // where "xref" begins
    qsizetype trailer = -1; // where "trailer" begins
    QList<qint64> offsets;
};

// The table of a file of one table, as QPdfWriter writes it; nothing for another form.
std::optional<PdfXref> readPdfXref(const QByteArray& pdf);

// The objects the file names after `key` ("/ToUnicode " for "/ToUnicode N 0 R"),
// each once, in the order they are first named.
QList<int> namedObjects(const QByteArray& pdf, const PdfXref& xref, const QByteArray& key);

// A stretch of the file replaced by other bytes.
struct PdfSplice {
    qsizetype from;
    qsizetype to;
    QByteArray bytes;
};

// The file with the stretches (before its table, none overlapping) replaced, and its
// table and trailer written again; the file as it is without any.
QByteArray withSplices(const QByteArray& pdf, const PdfXref& xref, QList<PdfSplice> splices);

} // namespace plat
