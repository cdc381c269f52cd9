#include "platform/core/pdf_unicode.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>
#include <optional>

namespace plat {

namespace {

// A stretch of the file replaced by other bytes.
struct Splice {
    qsizetype from;
    qsizetype to;
    QByteArray bytes;
};

// The cross-reference table: each object's offset, or -1 for a free entry.
struct Xref {
    qsizetype at = -1;       // where "xref" begins
    qsizetype trailer = -1;  // where "trailer" begins
    QList<qint64> offsets;
};

std::optional<Xref> readXref(const QByteArray& pdf)
{
    static const QRegularExpression start(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    const QString tail = QString::fromLatin1(pdf.right(64));
    const auto m = start.match(tail);
    if (!m.hasMatch())
        return std::nullopt;
    Xref x;
    x.at = m.captured(1).toLongLong();
    if (x.at <= 0 || x.at >= pdf.size() || !pdf.mid(x.at).startsWith("xref\n"))
        return std::nullopt;
    qsizetype at = x.at + 5;
    const qsizetype lineEnd = pdf.indexOf('\n', at);
    const QList<QByteArray> head = pdf.mid(at, lineEnd - at).trimmed().split(' ');
    if (lineEnd < 0 || head.size() != 2 || head[0] != "0")
        return std::nullopt;
    bool ok = false;
    const int count = head[1].toInt(&ok);
    if (!ok || count <= 0)
        return std::nullopt;
    at = lineEnd + 1;
    constexpr int EntrySize = 20;
    if (at + qsizetype(count) * EntrySize > pdf.size())
        return std::nullopt;
    for (int i = 0; i < count; ++i, at += EntrySize) {
        const QByteArray entry = pdf.mid(at, EntrySize);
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

QString fromHex(const QByteArray& hex)
{
    QString s;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        s += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return s;
}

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
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]*)>|\\[|\\]"));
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
        changed = changed || typed[it.key()] != it.value();
    }
    if (!changed)
        return std::nullopt;
    const QString text = QString::fromLatin1(cmap);
    const qsizetype begin = text.indexOf(firstBlock);
    const qsizetype end = std::max(text.lastIndexOf(QLatin1String("endbfrange")), text.lastIndexOf(QLatin1String("endbfchar")));
    if (begin < 0 || end < begin)
        return std::nullopt;
    const qsizetype after = end + (text.mid(end).startsWith(QLatin1String("endbfrange")) ? 10 : 9);

    QByteArray out = cmap.left(begin);
    const QList<int> glyphs = typed.keys();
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
    const std::optional<Xref> xref = readXref(pdf);
    if (!xref)
        return pdf;

    static const QRegularExpression object(QStringLiteral("^(\\d+) 0 obj\\s*<<\\s*/Length (\\d+)\\s*>>\\s*stream\\r?\\n"));
    // The maps the fonts name: "/ToUnicode N 0 R".
    QList<int> maps;
    const QByteArray key = "/ToUnicode ";
    for (qsizetype at = pdf.indexOf(key); at >= 0 && at < xref->at; at = pdf.indexOf(key, at + 1)) {
        const qsizetype from = at + key.size();
        qsizetype to = from;
        while (to < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[to])))
            ++to;
        bool ok = false;
        const int n = pdf.mid(from, to - from).toInt(&ok);
        if (ok && pdf.mid(to, 4) == " 0 R" && !maps.contains(n))
            maps << n;
    }

    QList<Splice> splices;
    for (int n : maps) {
        if (n <= 0 || n >= xref->offsets.size() || xref->offsets[n] < 0)
            continue;
        const qsizetype at = xref->offsets[n];
        const QString head = QString::fromLatin1(pdf.mid(at, 96));
        const auto m = object.match(head);
        if (!m.hasMatch() || m.captured(1).toInt() != n)
            continue;
        const qsizetype length = m.captured(2).toLongLong();
        const qsizetype dataAt = at + m.capturedLength(0);
        if (dataAt + length > xref->at || !pdf.mid(dataAt + length, 12).trimmed().startsWith("endstream"))
            continue;
        const QByteArray cmap = pdf.mid(dataAt, length);
        if (!cmap.contains("begincmap"))
            continue;
        const std::optional<QByteArray> rewritten = rewriteMap(cmap);
        if (!rewritten)
            continue;
        QByteArray bytes = QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(rewritten->size())
                           + " >>\nstream\n" + *rewritten;
        splices.append({at, dataAt + length, bytes});
    }
    if (splices.isEmpty())
        return pdf;
    std::sort(splices.begin(), splices.end(), [](const Splice& a, const Splice& b) { return a.from < b.from; });

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const Splice& s : splices) {
        out += pdf.mid(copied, s.from - copied);
        out += s.bytes;
        copied = s.to;
    }
    out += pdf.mid(copied, xref->at - copied);

    // Where an object of the file now begins.
    const auto moved = [&](qint64 offset) {
        qint64 shift = 0;
        for (const Splice& s : splices) {
            if (s.from >= offset)
                break;
            shift += s.bytes.size() - (s.to - s.from);
        }
        return offset + shift;
    };
    const qsizetype xrefAt = out.size();
    out += "xref\n0 " + QByteArray::number(xref->offsets.size()) + "\n";
    for (qsizetype i = 0; i < xref->offsets.size(); ++i) {
        const qint64 offset = xref->offsets[i];
        if (offset < 0)
            out += "0000000000 65535 f \n";
        else
            out += QByteArray::number(moved(offset)).rightJustified(10, '0') + " 00000 n \n";
    }
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    out += pdf.mid(xref->trailer, startxref - xref->trailer);
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace plat
