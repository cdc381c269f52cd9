#include "platform/core/pdf_words.h"

#include "platform/core/pdf_file.h"
#include "platform/core/pdf_unicode.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace plat {

namespace {

// A width array, "[0 [500 323 546] 10 20 400]", with every width one wider: the numbers
// of an inner array, and the third of each "first last width" triple. Nothing when the
// text is not such an array.
std::optional<QByteArray> widened(const QByteArray& array)
{
    static const QRegularExpression token(QStringLiteral("\\s*(\\[|\\]|-?\\d+(?:\\.\\d*)?)"));
    QByteArray out;
    int depth = 0;
    int numbers = 0; // numbers in a row at the outer level
    qsizetype at = 0;
    const QString text = QString::fromLatin1(array);
    while (at < text.size()) {
        const auto m = token.match(text, at, QRegularExpression::NormalMatch,
                                   QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        at = m.capturedEnd(0);
        const QString t = m.captured(1);
        if (t == u'[') {
            if (depth == 1 && numbers != 1)
                return std::nullopt;
            ++depth;
            numbers = 0;
            out += depth == 1 ? "[" : " [";
            continue;
        }
        if (t == u']') {
            if (depth == 1 && numbers != 0)
                return std::nullopt;
            --depth;
            out += ']';
            if (depth == 0)
                return at == text.size() ? std::optional(out) : std::nullopt;
            continue;
        }
        if (depth == 0 || depth > 2)
            return std::nullopt;
        const bool width = depth == 2 || ++numbers == 3;
        if (depth == 1 && numbers == 3)
            numbers = 0;
        if (!out.endsWith('['))
            out += ' ';
        out += width ? QByteArray::number(t.toDouble() + 1) : t.toLatin1();
    }
    return std::nullopt;
}

// The end of the array that opens at `from`; -1 when it does not close.
qsizetype arrayEnd(const QByteArray& text, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']' && --depth == 0)
            return i + 1;
    }
    return -1;
}

// The dictionary of a CID font with its widths one wider; nothing when it has none of
// the forms QPdfWriter writes.
std::optional<QByteArray> widenedFont(QByteArray dict)
{
    bool changed = false;
    const qsizetype w = dict.indexOf("/W [");
    if (w >= 0) {
        const qsizetype from = w + 3;
        const qsizetype to = arrayEnd(dict, from);
        const auto array = to < 0 ? std::nullopt : widened(dict.mid(from, to - from));
        if (!array)
            return std::nullopt;
        dict.replace(from, to - from, *array);
        changed = true;
    }
    static const QRegularExpression defaultWidth(QStringLiteral("/DW (\\d+)"));
    const auto dw = defaultWidth.match(QString::fromLatin1(dict));
    if (dw.hasMatch()) {
        dict.replace(dw.capturedStart(1), dw.capturedLength(1), QByteArray::number(dw.captured(1).toInt() + 1));
        changed = true;
    }
    return changed ? std::optional(dict) : std::nullopt;
}

// One glyph line of a text object, "dx dy Td <gggg> Tj": its moves and its show
// ("<gggg> Tj"), a view of the page's content.
struct GlyphLine {
    double dx = 0;
    double dy = 0;
    QByteArrayView show;
};

bool readNumber(QByteArrayView text, double* value)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && at == end;
}

std::optional<GlyphLine> glyphLine(QByteArrayView line)
{
    if (!line.endsWith("> Tj"))
        return std::nullopt;
    const qsizetype td = line.indexOf(QByteArrayView(" Td <"));
    const qsizetype blank = td > 0 ? line.first(td).indexOf(' ') : -1;
    GlyphLine g;
    if (blank <= 0 || !readNumber(line.first(blank), &g.dx) || !readNumber(line.sliced(blank + 1, td - blank - 1), &g.dy))
        return std::nullopt;
    g.show = line.sliced(td + 4);
    return g;
}

// A move as the file writes it: seven decimals at the most, no trailing zeros.
void appendNumber(QByteArray& out, double v)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 7);
    QByteArrayView n(buffer, error == std::errc() ? end - buffer : 0);
    while (n.contains('.') && (n.endsWith('0') || n.endsWith('.')))
        n.chop(1);
    out += n == "-0" ? QByteArrayView("0") : n;
}

// A page's text objects ("BT" ... "ET", one for each run QPdfWriter draws) with the
// glyphs of each run that goes right to left shown left to right; nothing when no
// run does. A run must start where the line matrix was set ("... Tm"), so that its
// moves are its own.
std::optional<QByteArray> glyphsLeftToRight(const QByteArray& content)
{
    QList<QByteArrayView> lines;
    for (qsizetype at = 0; at <= content.size();) {
        qsizetype end = content.indexOf('\n', at);
        if (end < 0)
            end = content.size();
        lines.append(QByteArrayView(content).sliced(at, end - at));
        at = end + 1;
    }
    struct Run {
        qsizetype from, to; // lines
        bool fresh;         // it starts where the line matrix was set
    };
    QList<Run> turned; // the runs to show left to right
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != "BT")
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && lines[end] != "ET")
            ++end;
        if (end >= lines.size())
            break;
        // Each run of glyph lines with the places of its first and last glyph.
        struct Seen {
            Run run;
            double firstX, lastX;
        };
        QList<Seen> runs;
        bool fresh = true;
        double x = 0;
        for (qsizetype k = i + 1; k < end; ++k) {
            if (const auto g = glyphLine(lines[k])) {
                if (runs.isEmpty() || runs.last().run.to != k) {
                    runs.append({{k, k + 1, fresh}, g->dx, 0});
                    x = 0;
                } else {
                    runs.last().run.to = k + 1;
                }
                x += g->dx;
                runs.last().lastX = x;
                fresh = false;
            } else if (lines[k].endsWith(" Tm")) {
                fresh = true;
            }
        }
        const bool ownMoves = std::all_of(runs.cbegin(), runs.cend(), [](const Seen& s) { return s.run.fresh; });
        for (const Seen& s : runs)
            if (ownMoves && s.run.to - s.run.from >= 2 && s.lastX < s.firstX)
                turned.append(s.run);
        i = end;
    }
    if (turned.isEmpty())
        return std::nullopt;

    QByteArray out;
    out.reserve(content.size() + content.size() / 8);
    qsizetype line = 0;
    QList<std::pair<double, double>> places;
    for (const Run& r : turned) {
        for (; line < r.from; ++line) {
            out += lines[line];
            out += '\n';
        }
        places.clear();
        double x = 0, y = 0;
        for (qsizetype k = r.from; k < r.to; ++k) {
            const GlyphLine g = *glyphLine(lines[k]);
            x += g.dx;
            y += g.dy;
            places.append({x, y});
        }
        double atX = 0, atY = 0;
        for (qsizetype k = r.to - 1; k >= r.from; --k) {
            const auto [gx, gy] = places[k - r.from];
            appendNumber(out, gx - atX);
            out += ' ';
            appendNumber(out, gy - atY);
            out += " Td ";
            out += glyphLine(lines[k])->show;
            out += '\n';
            atX = gx;
            atY = gy;
        }
        line = r.to;
    }
    for (; line < lines.size(); ++line) {
        out += lines[line];
        if (line + 1 < lines.size())
            out += '\n';
    }
    return out;
}

// Deflated data (a FlateDecode stream) inflated; empty when it is not such data.
QByteArray inflated(const QByteArray& data)
{
    // qUncompress() takes the size expected first; a guess is enough, it grows.
    QByteArray sized(4, '\0');
    const quint32 guess = quint32(std::min<qsizetype>(data.size() * 8 + 64, 1 << 28));
    for (int b = 0; b < 4; ++b)
        sized[b] = char((guess >> (24 - 8 * b)) & 0xFF);
    return qUncompress(sized + data);
}

} // namespace

QByteArray pdfWithGlyphsLeftToRight(const QByteArray& pdf)
{
    const std::optional<PdfXref> xref = readPdfXref(pdf);
    if (!xref)
        return pdf;
    static const QRegularExpression object(QStringLiteral(
        "^(\\d+) 0 obj\\s*<<\\s*/Length (\\d+)( 0 R)?\\s*/Filter /FlateDecode\\s*>>\\s*stream\\r?\\n"));
    static const QRegularExpression lengthObject(QStringLiteral("^(\\d+) 0 obj\\s*(\\d+)\\s*endobj"));
    const auto offset = [&](int n) { return n > 0 && n < xref->offsets.size() ? xref->offsets[n] : -1; };
    QList<PdfSplice> splices;
    for (int n : namedObjects(pdf, *xref, "/Contents ")) {
        const qsizetype at = offset(n);
        if (at < 0)
            continue;
        const auto m = object.match(QString::fromLatin1(pdf.mid(at, 128)));
        if (!m.hasMatch() || m.captured(1).toInt() != n)
            continue;
        qsizetype length = m.captured(2).toLongLong();
        if (!m.captured(3).isEmpty()) {
            const int lengthAt = int(length);
            const auto l = lengthObject.match(QString::fromLatin1(pdf.mid(offset(lengthAt), 64)));
            if (offset(lengthAt) < 0 || !l.hasMatch() || l.captured(1).toInt() != lengthAt)
                continue;
            length = l.captured(2).toLongLong();
        }
        const qsizetype dataAt = at + m.capturedLength(0);
        if (dataAt + length > xref->at || !pdf.mid(dataAt + length, 12).trimmed().startsWith("endstream"))
            continue;
        const QByteArray content = inflated(pdf.mid(dataAt, length));
        if (content.isEmpty())
            continue;
        const std::optional<QByteArray> reordered = glyphsLeftToRight(content);
        if (!reordered)
            continue;
        const QByteArray deflated = qCompress(*reordered).mid(4);
        splices.append({at, dataAt + length,
                        QByteArray::number(n) + " 0 obj\n<<\n/Length " + QByteArray::number(deflated.size())
                            + "\n/Filter /FlateDecode\n>>\nstream\n" + deflated});
    }
    return withSplices(pdf, *xref, splices);
}

QByteArray pdfWithWholeWords(const QByteArray& pdf)
{
    static const QRegularExpression start(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const auto m = start.match(QString::fromLatin1(pdf.right(64)));
    if (!m.hasMatch())
        return pdf;
    const qsizetype xref = m.captured(1).toLongLong();
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (xref <= 0 || !pdf.mid(xref).startsWith("xref") || trailer < xref)
        return pdf;
    const qsizetype open = pdf.indexOf("<<", trailer);
    const qsizetype close = pdf.lastIndexOf(">>");
    if (open < 0 || close < open)
        return pdf;
    const QByteArray entries = pdf.mid(open + 2, close - open - 2);
    if (!entries.contains("/Size") || !entries.contains("/Root") || entries.contains("/Prev"))
        return pdf;

    // The CID fonts: "N 0 obj\n<< /Type /Font\n/Subtype /CIDFontType2 ... >>\nendobj".
    QList<std::pair<int, QByteArray>> fonts;
    const QByteArray key = "/Subtype /CIDFontType2";
    for (qsizetype at = pdf.indexOf(key); at >= 0 && at < xref; at = pdf.indexOf(key, at + 1)) {
        const qsizetype obj = pdf.lastIndexOf(" 0 obj", at);
        const qsizetype line = pdf.lastIndexOf('\n', obj) + 1;
        const qsizetype dictAt = pdf.indexOf("<<", obj);
        const qsizetype end = pdf.indexOf("endobj", at);
        bool ok = false;
        const int n = obj < 0 ? 0 : pdf.mid(line, obj - line).toInt(&ok);
        if (!ok || n <= 0 || dictAt < 0 || dictAt > at || end < 0)
            continue;
        const auto dict = widenedFont(pdf.mid(dictAt, end - dictAt).trimmed());
        if (dict)
            fonts.append({n, *dict});
    }
    if (fonts.isEmpty())
        return pdf;
    std::sort(fonts.begin(), fonts.end());

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QByteArray table = "xref\n";
    for (const auto& [n, dict] : fonts) {
        table += QByteArray::number(n) + " 1\n" + QByteArray::number(out.size()).rightJustified(10, '0')
                 + " 00000 n \n";
        out += QByteArray::number(n) + " 0 obj\n" + dict + "\nendobj\n";
    }
    const qsizetype tableAt = out.size();
    out += table;
    out += "trailer\n<<\n" + entries.trimmed() + "\n/Prev " + QByteArray::number(xref) + "\n>>\n";
    out += "startxref\n" + QByteArray::number(tableAt) + "\n%%EOF\n";
    return out;
}

QByteArray readablePdf(const QByteArray& pdf)
{
    return pdfWithWholeWords(plat::pdfWithTypedLetters(pdf));
}

} // namespace plat
