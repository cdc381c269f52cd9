#include "platform/core/persian_text.h"

#include <QList>

#include <algorithm>

namespace plat {

QString asciiDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = asciiDigit(c);
    return out;
}

QString cp1256Spelling(const QString& text, IndicDigits indic)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u == 0x06CC)
            c = QChar(0x064A);
        else if (indic == IndicDigits::ToAscii || !(u >= 0x0660 && u <= 0x0669))
            c = asciiDigit(c);
    }
    return out;
}

bool hasRightToLeftLetters(const QString& text)
{
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return true;
    }
    return false;
}

QString isolatedLeftToRight(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

namespace {

// A run of Latin words longer than this (a sentence) may still break at its blanks.
constexpr qsizetype LongestUnbrokenRun = 30;

bool isRightToLeftLetter(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

// A character that makes a text read left to right: a Latin letter or a digit.
bool isLeftToRightCore(QChar c)
{
    return c.isDigit() || c.direction() == QChar::DirL;
}

bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2066 && u <= 0x2069) || (u >= 0x202A && u <= 0x202E) || u == 0x200E || u == 0x200F;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == QChar::Nbsp || c == u'\t';
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool isRunSeparator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'+';
}

// A stretch of the text between blanks, line breaks and right-to-left letters,
// with the part of it that reads left to right ([from, to) empty when none).
struct Piece {
    qsizetype begin, end; // the whole piece
    qsizetype from, to;   // its left-to-right core
    bool separators;      // the piece is only "-", "/" or "+"
};

Piece pieceAt(const QString& s, qsizetype begin, qsizetype end)
{
    Piece p{begin, end, end, end, true};
    for (qsizetype i = begin; i < end; ++i)
        p.separators = p.separators && isRunSeparator(s[i]);
    qsizetype first = -1, last = -1;
    for (qsizetype i = begin; i < end; ++i) {
        if (isLeftToRightCore(s[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return p;
    qsizetype from = first, to = last + 1;
    while (from > begin && (s[from - 1] == u'+' || s[from - 1] == u'('))
        --from;
    const bool opened = s.mid(from, to - from).contains(u'(');
    while (to < end && opened && s[to] == u')')
        ++to;
    p.from = from;
    p.to = to;
    return p;
}

} // namespace

QString inTypedOrder(const QString& text)
{
    if (!hasRightToLeftLetters(text) || std::any_of(text.cbegin(), text.cend(), isDirectionMark))
        return text;

    QList<Piece> pieces;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (isBlank(c) || isLineBreak(c) || isRightToLeftLetter(c)) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && !isBlank(text[j]) && !isLineBreak(text[j]) && !isRightToLeftLetter(text[j]))
            ++j;
        pieces.append(pieceAt(text, i, j));
        i = j;
    }
    // Pieces apart only by blanks.
    const auto blanksBetween = [&](const Piece& a, const Piece& b) {
        for (qsizetype k = a.end; k < b.begin; ++k)
            if (!isBlank(text[k]))
                return false;
        return true;
    };
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& first = pieces[i];
        if (first.from == first.to || first.separators)
            continue;
        qsizetype to = first.to;
        qsizetype last = i;
        // The run goes on while a piece is wholly left to right and the next one
        // (past separators) starts with its core, with only blanks between.
        while (pieces[last].to == pieces[last].end) {
            qsizetype k = last + 1;
            while (k < pieces.size() && pieces[k].separators && blanksBetween(pieces[k - 1], pieces[k]))
                ++k;
            if (k >= pieces.size() || !blanksBetween(pieces[k - 1], pieces[k]) || pieces[k].separators ||
                pieces[k].from != pieces[k].begin || pieces[k].from == pieces[k].to)
                break;
            last = k;
            to = pieces[k].to;
        }
        out += text.mid(copied, first.from - copied);
        QString run = text.mid(first.from, to - first.from);
        const bool words = std::any_of(run.cbegin(), run.cend(), [](QChar c) { return c.isLetter(); });
        if (!words || run.size() <= LongestUnbrokenRun)
            run.replace(u' ', QChar::Nbsp);
        out += isolatedLeftToRight(run);
        copied = to;
        i = last;
    }
    return out + text.mid(copied);
}

} // namespace plat
