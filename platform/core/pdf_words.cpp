#include "platform/core/pdf_words.h"

#include "platform/core/pdf_unicode.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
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

} // namespace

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
