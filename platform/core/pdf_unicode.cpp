/*
 * Rewrites the ToUnicode maps of a PDF so that glyphs of Arabic joined forms map to their base
 * letters. pdfWithTypedLetters() finds each referenced map stream through the cross-reference
 * table. readMap() parses the map's bfchar and bfrange entries, typedLetters() converts each
 * entry, and rewriteMap() writes all entries back as bfchar blocks. Every changed map becomes a
 * splice, and withSplices() rebuilds the file with fresh offsets. Any form the parser does not
 * accept leaves that map, or the whole file, unchanged.
 */
#include "platform/core/pdf_unicode.h"

#include "platform/core/pdf_file.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <optional>

namespace plat {

namespace {

// Each group of four hex digits is one UTF-16 unit: "06440627" gives two characters. A shorter
// trailing group is dropped.
QString fromHex(const QByteArray& hex)
{
    QString s;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        s += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return s;
}

// Reverses fromHex(), writing four uppercase hex digits per unit: U+0644 becomes "0644".
QByteArray toHex(const QString& s)
{
    QByteArray out;
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// The letters a joined form of an Arabic letter stands for; other characters as
// they are. A form of several letters (the ligature لا) names them in the order
// they stand on the page, left to right: readers of the poppler family put the
// letters of one glyph of a right-to-left word back in their typed order.
QString typedLetters(const QString& text)
{
    QString out;
    for (QChar c : text) {
        switch (c.decompositionTag()) {
        case QChar::Initial:
        case QChar::Medial:
        case QChar::Final:
        case QChar::Isolated: {
            QString letters = c.decomposition();
            const bool rightToLeft = std::all_of(letters.cbegin(), letters.cend(), [](QChar l) {
                return l.direction() == QChar::DirAL || l.direction() == QChar::DirR;
            });
            if (rightToLeft)
                std::reverse(letters.begin(), letters.end());
            out += letters;
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

// The glyph-to-text entries of a ToUnicode map's bfrange and bfchar blocks;
// nothing when a block is not of their forms.
std::optional<QMap<int, QString>> readMap(const QByteArray& cmap)
{
    // Captures hex strings without their brackets, as well as array brackets. Everything else,
    // such as counts, is skipped.
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
    // The lazy match pairs each begin with its nearest end, so the blocks are read one by one.
    static const QRegularExpression block(QStringLiteral("\\d+\\s+beginbf(range|char)(.*?)endbf(range|char)"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QMap<int, QString> map;
    for (auto it = block.globalMatch(QString::fromLatin1(cmap)); it.hasNext();) {
        const auto b = it.next();
        const bool range = b.captured(1) == QLatin1String("range");
        QStringList tokens;
        for (auto t = token.globalMatch(b.captured(2)); t.hasNext();) {
            const auto m = t.next();
            tokens << (m.captured(0).startsWith(u'<') ? m.captured(1) : m.captured(0));
        }
        qsizetype i = 0;
        // True only for a token that exists and is a hex string, not a bracket.
        const auto hex = [&](qsizetype at) { return at < tokens.size() && tokens[at] != u'[' && tokens[at] != u']'; };
        while (i < tokens.size()) {
            if (!range) {
                if (!hex(i) || !hex(i + 1))
                    return std::nullopt;
                map[tokens[i].toInt(nullptr, 16)] = fromHex(tokens[i + 1].toLatin1());
                i += 2;
                continue;
            }
            if (!hex(i) || !hex(i + 1) || i + 2 >= tokens.size())
                return std::nullopt;
            const int from = tokens[i].toInt(nullptr, 16);
            const int to = tokens[i + 1].toInt(nullptr, 16);
            if (to < from)
                return std::nullopt;
            // Array form: one destination per glyph, so <0003> <0005> [<0041> <0042> <0043>] maps
            // glyphs 3, 4 and 5 in turn.
            if (tokens[i + 2] == u'[') {
                qsizetype at = i + 3;
                for (int g = from; g <= to; ++g, ++at) {
                    if (!hex(at))
                        return std::nullopt;
                    map[g] = fromHex(tokens[at].toLatin1());
                }
                if (at >= tokens.size() || tokens[at] != u']')
                    return std::nullopt;
                i = at + 1;
            } else {
                // Increment form: the last unit rises with the glyph, so <0010> <0012> <0627> maps
                // 0x10, 0x11 and 0x12 to 0627, 0628 and 0629.
                if (!hex(i + 2))
                    return std::nullopt;
                const QString first = fromHex(tokens[i + 2].toLatin1());
                if (first.isEmpty())
                    return std::nullopt;
                for (int g = from; g <= to; ++g) {
                    QString text = first;
                    text.back() = QChar(char16_t(first.back().unicode() + (g - from)));
                    map[g] = text;
                }
                i += 3;
            }
        }
    }
    return map;
}

// The map with the joined forms named by their letters; nothing when it has none.
std::optional<QByteArray> rewriteMap(const QByteArray& cmap)
{
    static const QRegularExpression firstBlock(QStringLiteral("\\d+\\s+beginbf(range|char)"));
    const auto map = readMap(cmap);
    if (!map || map->isEmpty())
        return std::nullopt;
    bool changed = false;
    QMap<int, QString> typed;
    for (auto it = map->cbegin(); it != map->cend(); ++it) {
        typed[it.key()] = typedLetters(it.value());
        // Tracks whether any entry differs. A map with nothing to change yields no splice.
        changed = changed || typed[it.key()] != it.value();
    }
    if (!changed)
        return std::nullopt;
    const QString text = QString::fromLatin1(cmap);
    // Everything from the first block to the end of the last one is replaced; the text before and
    // after it is kept.
    const qsizetype begin = text.indexOf(firstBlock);
    const qsizetype end = std::max(text.lastIndexOf(QLatin1String("endbfrange")), text.lastIndexOf(QLatin1String("endbfchar")));
    if (begin < 0 || end < begin)
        return std::nullopt;
    // 10 and 9 are the lengths of "endbfrange" and "endbfchar".
    const qsizetype after = end + (text.mid(end).startsWith(QLatin1String("endbfrange")) ? 10 : 9);

    QByteArray out = cmap.left(begin);
    const QList<int> glyphs = typed.keys();
    // For example, 250 glyphs are written as blocks of 100, 100 and 50.
    constexpr qsizetype PerBlock = 100; // the most a block may hold
    for (qsizetype i = 0; i < glyphs.size(); i += PerBlock) {
        const qsizetype n = std::min(PerBlock, glyphs.size() - i);
        out += QByteArray::number(n) + " beginbfchar\n";
        for (qsizetype j = i; j < i + n; ++j) {
            out += '<' + QByteArray::number(glyphs[j], 16).toUpper().rightJustified(4, '0') + "> <"
                   + toHex(typed[glyphs[j]]) + ">\n";
        }
        out += "endbfchar\n";
    }
    out += cmap.mid(after);
    return out;
}

} // namespace

QByteArray pdfWithTypedLetters(const QByteArray& pdf)
{
    const std::optional<PdfXref> xref = readPdfXref(pdf);
    if (!xref)
        return pdf;

    // Matches only a dictionary that holds /Length alone, so a stream with any other key is left
    // as it is.
    static const QRegularExpression object(QStringLiteral("^(\\d+) 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    // The maps the fonts name: "/ToUnicode N 0 R".
    const QList<int> maps = namedObjects(pdf, *xref, "/ToUnicode ");

    QList<PdfSplice> splices;
    for (int n : maps) {
        // Object 0, numbers outside the table and free entries are skipped.
        if (n <= 0 || n >= xref->offsets.size() || xref->offsets[n] < 0)
            continue;
        const qsizetype at = xref->offsets[n];
        const QString head = QString::fromLatin1(pdf.mid(at, 96));
        const auto m = object.match(head);
        if (!m.hasMatch() || m.captured(1).toInt() != n)
            continue;
        const qsizetype length = m.captured(2).toLongLong();
        const qsizetype dataAt = at + m.capturedLength(0);
        // The stream must end before the table and be followed by "endstream"; otherwise the
        // length is not trusted.
        if (dataAt + length > xref->at || !pdf.mid(dataAt + length, 12).trimmed().startsWith("endstream"))
            continue;
        const QByteArray cmap = pdf.mid(dataAt, length);
        if (!cmap.contains("begincmap"))
            continue;
        const std::optional<QByteArray> rewritten = rewriteMap(cmap);
        if (!rewritten)
            continue;
        // The splice covers the object's header and data only, so the old "endstream" still
        // follows the new data.
        QByteArray bytes = QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(rewritten->size())
                           + " >>\nstream\n" + *rewritten;
        splices.append({at, dataAt + length, bytes});
    }
    // With no splices the file comes back unchanged.
    return withSplices(pdf, *xref, splices);
}

} // namespace plat
