#include "platform/core/persian_text.h"

#include <QList>
#include <QStringList>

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
    qsizetype from = first;
    while (from > begin && (s[from - 1] == u'+' || s[from - 1] == u'('))
        --from;
    p.from = from;
    p.to = last + 1;
    return p;
}

// Latin punctuation that stays inside a run when the run goes on after it
// ("Note: 10:30", "Co., Ltd"); at the run's end it stays with the Persian text.
bool joinsRun(QChar c)
{
    return c == u':' || c == u',' || c == u'.' || c == u';';
}

bool hasLetter(QStringView s)
{
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLetter(); });
}

// A run as it is drawn: never broken across lines, except a run of Latin words
// longer than LongestUnbrokenRun, which still breaks between its words but
// never inside a number ("call 0912 123 4567 or (021) 6600 1122 before noon").
QString unbroken(const QString& run)
{
    if (!hasLetter(run) || run.size() <= LongestUnbrokenRun)
        return QString(run).replace(u' ', QChar::Nbsp);
    const QStringList words = run.split(u' ');
    QString out = words.front();
    for (qsizetype k = 1; k < words.size(); ++k)
        out += (hasLetter(words[k - 1]) || hasLetter(words[k]) ? QChar(u' ') : QChar(QChar::Nbsp)) + words[k];
    return out;
}

// One line with right-to-left letters, its left-to-right runs isolated.
QString runsInTypedOrder(const QString& text)
{
    QList<Piece> pieces;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (isBlank(c) || isRightToLeftLetter(c)) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && !isBlank(text[j]) && !isRightToLeftLetter(text[j]))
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
        // A ")" belongs to the run when its "(" opened inside the run, in this
        // piece or an earlier one ("(Tehran HQ) 12").
        int open = 0;
        const auto reach = [&](const Piece& p) {
            for (qsizetype k = p.from; k < p.to; ++k) {
                if (text[k] == u'(')
                    ++open;
                else if (text[k] == u')' && open > 0)
                    --open;
            }
            qsizetype to = p.to;
            for (; to < p.end && text[to] == u')' && open > 0; ++to)
                --open;
            return to;
        };
        qsizetype to = reach(first);
        qsizetype last = i;
        // The run goes on while the rest of a piece is empty or Latin punctuation
        // and the next piece (past separators) starts with its core, with only
        // blanks between.
        for (;;) {
            const Piece& at = pieces[last];
            if (!std::all_of(text.cbegin() + to, text.cbegin() + at.end, joinsRun))
                break;
            qsizetype k = last + 1;
            while (k < pieces.size() && pieces[k].separators && blanksBetween(pieces[k - 1], pieces[k]))
                ++k;
            if (k >= pieces.size() || !blanksBetween(pieces[k - 1], pieces[k]) || pieces[k].separators ||
                pieces[k].from != pieces[k].begin || pieces[k].from == pieces[k].to)
                break;
            last = k;
            to = reach(pieces[k]);
        }
        out += text.mid(copied, first.from - copied);
        out += isolatedLeftToRight(unbroken(text.mid(first.from, to - first.from)));
        copied = to;
        i = last;
    }
    return out + text.mid(copied);
}

} // namespace

QString inTypedOrder(const QString& text)
{
    if (!hasRightToLeftLetters(text) || std::any_of(text.cbegin(), text.cend(), isDirectionMark))
        return text;
    // Line by line: a line without right-to-left letters (a Latin sentence
    // under a Persian one) reads left to right as a whole, its punctuation
    // included, wherever the text's own direction puts it.
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        while (j < text.size() && !isLineBreak(text[j]))
            ++j;
        const QString line = text.mid(i, j - i);
        if (hasRightToLeftLetters(line)) {
            out += runsInTypedOrder(line);
        } else if (std::any_of(line.cbegin(), line.cend(), isLeftToRightCore)) {
            qsizetype from = 0, to = line.size();
            while (isBlank(line[from]))
                ++from;
            while (isBlank(line[to - 1]))
                --to;
            out += line.left(from) + isolatedLeftToRight(unbroken(line.mid(from, to - from))) + line.mid(to);
        } else {
            out += line;
        }
        out += text.mid(j, j < text.size() ? 1 : 0);
        i = j + 1;
    }
    return out;
}

} // namespace plat
