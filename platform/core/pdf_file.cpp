/*
 * Parses the single classic cross-reference table at the end of a PDF and rebuilds the file after
 * byte ranges are replaced. readPdfXref() records each object's offset and where the table and
 * trailer begin. namedObjects() finds the objects referenced after a key. withSplices() copies the
 * body with its replacements, shifts every recorded offset by the size changes before it, and
 * writes a fresh table, the old trailer and a new startxref.
 */
#include "platform/core/pdf_file.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>

namespace plat {

std::optional<PdfXref> readPdfXref(const QByteArray& pdf)
{
    // Only the last 64 bytes are searched, which must end like "startxref\n1234\n%%EOF\n".
    static const QRegularExpression start(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QString tail = QString::fromLatin1(pdf.right(64));
    const auto m = start.match(tail);
    if (!m.hasMatch())
        return std::nullopt;
    PdfXref x;
    x.at = m.captured(1).toLongLong();
    if (x.at <= 0 || x.at >= pdf.size() || !pdf.mid(x.at).startsWith("xref\n"))
        return std::nullopt;
    // Skips the five bytes of "xref\n" to reach the subsection line.
    qsizetype at = x.at + 5;
    const qsizetype lineEnd = pdf.indexOf('\n', at);
    const QList<QByteArray> head = pdf.mid(at, lineEnd - at).trimmed().split(' ');
    // Only one subsection, starting at object 0, is accepted.
    if (lineEnd < 0 || head.size() != 2 || head[0] != "0")
        return std::nullopt;
    bool ok = false;
    const int count = head[1].toInt(&ok);
    if (!ok || count <= 0)
        return std::nullopt;
    at = lineEnd + 1;
    constexpr int EntrySize = 20;
    // Each entry is exactly 20 bytes, so 12 entries need 240 bytes after the header line.
    if (at + qsizetype(count) * EntrySize > pdf.size())
        return std::nullopt;
    for (int i = 0; i < count; ++i, at += EntrySize) {
        const QByteArray entry = pdf.mid(at, EntrySize);
        // Byte 17 is the in-use or free flag, and the first ten bytes are the offset.
        if (entry[17] == 'n')
            x.offsets << entry.left(10).toLongLong();
        else if (entry[17] == 'f')
            x.offsets << -1;
        else
            return std::nullopt;
    }
    if (!pdf.mid(at).startsWith("trailer"))
        return std::nullopt;
    x.trailer = at;
    return x;
}

QList<int> namedObjects(const QByteArray& pdf, const PdfXref& xref, const QByteArray& key)
{
    QList<int> objects;
    // Only references that come before the table count.
    for (qsizetype at = pdf.indexOf(key); at >= 0 && at < xref.at; at = pdf.indexOf(key, at + 1)) {
        const qsizetype from = at + key.size();
        qsizetype to = from;
        while (to < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[to])))
            ++to;
        bool ok = false;
        const int n = pdf.mid(from, to - from).toInt(&ok);
        // The number must be followed directly by " 0 R". contains() keeps each object once, at
        // its first place.
        if (ok && pdf.mid(to, 4) == " 0 R" && !objects.contains(n))
            objects << n;
    }
    return objects;
}

QByteArray withSplices(const QByteArray& pdf, const PdfXref& xref, QList<PdfSplice> splices)
{
    if (splices.isEmpty())
        return pdf;
    // Sorted by start so the copy moves forward through the file.
    std::sort(splices.begin(), splices.end(), [](const PdfSplice& a, const PdfSplice& b) { return a.from < b.from; });

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const PdfSplice& s : splices) {
        out += pdf.mid(copied, s.from - copied);
        out += s.bytes;
        copied = s.to;
    }
    // The body is copied up to the old table, which is replaced below.
    out += pdf.mid(copied, xref.at - copied);

    // Where an object of the file now begins.
    const auto moved = [&](qint64 offset) {
        qint64 shift = 0;
        for (const PdfSplice& s : splices) {
            if (s.from >= offset)
                break;
            shift += s.bytes.size() - (s.to - s.from);
        }
        return offset + shift;
    };
    const qsizetype xrefAt = out.size();
    out += "xref\n0 " + QByteArray::number(xref.offsets.size()) + "\n";
    for (qsizetype i = 0; i < xref.offsets.size(); ++i) {
        const qint64 offset = xref.offsets[i];
        if (offset < 0)
            out += "0000000000 65535 f \n";
        else
            out += QByteArray::number(moved(offset)).rightJustified(10, '0') + " 00000 n \n";
    }
    // The old trailer is copied up to its last startxref. The new startxref points at the table
    // just written.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    out += pdf.mid(xref.trailer, startxref - xref.trailer);
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace plat
