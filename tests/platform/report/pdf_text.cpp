/*
 * Runs the poppler tools on a PDF file and turns their output into strings the report tests can
 * compare: whole-page text in layout order, word lists in drawing order and box order, and image
 * sizes. Each text reader strips Unicode direction controls first. has() and inOrder() then
 * compare after folding and dropping all whitespace. A tool that fails or runs longer than a
 * minute records a non-fatal test failure and yields empty output, so the caller's later checks
 * fail instead of crashing.
 */
#include "pdf_text.h"

#include "platform/data/search/fold.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished returns false on a timeout or when the program cannot start, and then none
    // of its standard output is used.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Folded, without blanks.
QString squeezed(const QString& text)
{
    QString out = plat::data::fold(text);
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

QStringList pages(int page)
{
    // Page 3 gives "-f 3 -l 3", so the first and last page are the same. A page of 0 or below
    // gives no range, so the whole document is read.
    return page > 0 ? QStringList{"-f", QString::number(page), "-l", QString::number(page)} : QStringList();
}

QString withoutMarks(QString text)
{
    // These are the left-to-right and right-to-left marks, the embeddings and overrides U+202A to
    // U+202E, and the isolates U+2066 to U+2069.
    static const QRegularExpression marks("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]");
    return text.remove(marks);
}

} // namespace

QString pdfTypedText(const QString& pdf, int page)
{
    const QString text = withoutMarks(run("pdftotext", QStringList{"-layout", "-enc", "UTF-8"} + pages(page) << pdf << "-"));
    QStringList lines = text.split('\n');
    // simplified() trims each line and turns every inner run of blanks into one space. Empty lines
    // stay, so the line breaks keep their places.
    for (QString& line : lines)
        line = line.simplified();
    return lines.join('\n');
}

QStringList pdfRawWords(const QString& pdf, int page)
{
    const QString text = run("pdftotext", QStringList{"-raw", "-enc", "UTF-8"} + pages(page) << pdf << "-");
    return withoutMarks(text).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QStringList pdfBoxWords(const QString& pdf, int page)
{
    static const QRegularExpression word("<word [^>]*>([^<]*)</word>");
    const QString xml = run("pdftotext", QStringList{"-bbox", "-enc", "UTF-8"} + pages(page) << pdf << "-");
    QStringList out;
    for (auto it = word.globalMatch(xml); it.hasNext();)
        out << withoutMarks(it.next().captured(1));
    return out;
}

QString pdfText(const QString& pdf, int page)
{
    const QString text = run("pdftotext", QStringList{"-layout", "-enc", "UTF-8"} + pages(page) << pdf << "-");
    // NFKC runs first and maps presentation forms to their base letters, before the marks are
    // dropped and the text is folded.
    return plat::data::fold(withoutMarks(text.normalized(QString::NormalizationForm_KC)));
}

QStringList pdfImages(const QString& pdf)
{
    QStringList out;
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    // Two heading lines, then: page num type width height ...
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].simplified().split(' ');
        // A row whose third column is not "image", or that has fewer than five columns, is
        // skipped.
        if (cols.size() > 4 && cols[2] == "image")
            out << cols[3] + "x" + cols[4];
    }
    return out;
}

bool has(const QString& haystack, const QString& text)
{
    return squeezed(haystack).contains(squeezed(text));
}

bool inOrder(const QString& haystack, const QStringList& texts, QString* missing)
{
    const QString h = squeezed(haystack);
    qsizetype at = 0;
    for (const QString& text : texts) {
        const QString t = squeezed(text);
        // Each search starts at the end of the previous match, so matches never overlap. In "abc"
        // the list {"c", "b"} finds c at 2, starts again at 3 and fails on b, which goes to
        // *missing in its squeezed form. An empty list gives true.
        const qsizetype i = h.indexOf(t, at);
        if (i < 0) {
            if (missing)
                *missing = t;
            return false;
        }
        at = i + t.size();
    }
    return true;
}

} // namespace testsupport
