#include "fax_document.h"
#include "pdf_text.h"
#include "platform/core/persian_text.h"
#include "platform/rtf/page.h"
#include "platform/rtf/rtf_writer.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace plat::rtf;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pages(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page\\b(?!s)")));
}

} // namespace

TEST(FaxPage, ThePageIsAnA4PdfWithTheTextAndThePicture)
{
    QTextDocument doc;
    rtftest::fill(doc);
    testsupport::TempDir dir;
    const QString path = dir.file("rurar-fax.pdf");
    QString why;
    ASSERT_TRUE(writePdf(doc, path, &why)) << why.toStdString();
    const QByteArray pdf = readFile(path);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pages(pdf), 1);
    // A4: 595.28 x 841.89 points, written rounded.
    EXPECT_TRUE(QRegularExpression("/MediaBox \\[0 0 595(\\.0*)? 842(\\.0*)?\\]").match(QString::fromLatin1(pdf)).hasMatch());
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    EXPECT_TRUE(pdf.contains("/FontFile2")); // the text's font goes with it
}

TEST(FaxPage, ALongTextRunsOverSeveralPagesAndAnUnwritablePathIsReported)
{
    QTextDocument doc;
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QString::fromUtf8("متن ۱۲۳ x ");
    QTextCursor(&doc).insertText(text);
    testsupport::TempDir dir;
    const QString path = dir.file("rurar-fax.pdf");
    ASSERT_TRUE(writePdf(doc, path));
    const int count = pages(readFile(path));
    EXPECT_GT(count, 5);
    EXPECT_LT(count, 100);

    QString why;
    EXPECT_FALSE(writePdf(doc, dir.file("no/such/folder/x.pdf"), &why));
    EXPECT_TRUE(why.contains("no/such/folder")) << why.toStdString();
}

// Short Persian words in a face whose em is not a multiple of 1000 units (the
// fax's Nazli) read whole from the page (a reader's search and copy, pdftotext).
TEST(FaxPage, ShortPersianWordsReadWholeFromThePage)
{
    QTextDocument doc;
    QTextCharFormat nazli;
    nazli.setFontFamilies({QStringLiteral("Nazli")});
    nazli.setFontPointSize(14);
    const QStringList words = {"محمد", "مهدی", "علی", "رضا", "ژاله"};
    QTextCursor c(&doc);
    for (const QString& w : words) {
        c.insertText(w, nazli);
        c.insertBlock();
    }
    testsupport::TempDir dir;
    const QString path = dir.file("rurar-fax.pdf");
    ASSERT_TRUE(writePdf(doc, path));
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    for (const QString& w : words)
        EXPECT_TRUE(text.contains(w)) << w.toStdString() << " in\n" << text.toStdString();
}

namespace {

// The editor's page: right to left, a Latin paragraph between Persian ones.
const QString kLatin = QStringLiteral("Line 01: call 0912 123 4567 or (021) 6600 1122 before noon.");
const QString kOffice = QString::fromUtf8("جلسه در دفتر (Tehran HQ) 12");

void fillMixed(QTextDocument& doc)
{
    rtftest::rightToLeft(doc);
    doc.setDefaultFont(rtftest::designFont());
    QTextCursor c(&doc);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    c.setBlockFormat(right);
    c.insertText(QString::fromUtf8("سلام دوست عزیز"));
    c.insertBlock(right);
    c.insertText(kLatin);
    c.insertBlock(right);
    c.insertText(kOffice);
}

} // namespace

// What the recipient receives: a paragraph without Persian letters reads left to
// right, its full stop at its end, at the side the editor shows it; in a Persian
// one the numbers and Latin words keep their typed order. The RTF says the same:
// the Latin paragraph is a left-to-right one at the right edge, the Persian one
// holds its run as an isolate. The editor's own document stays as it is.
TEST(FaxPage, ALatinParagraphReadsLeftToRightAndRunsKeepTheirTypedOrder)
{
    QTextDocument doc;
    fillMixed(doc);
    const QString before = doc.toPlainText();
    testsupport::TempDir dir;
    const QString path = dir.file("page.pdf");
    ASSERT_TRUE(writePdf(doc, path));
    const QStringList lines = testsupport::pdfTypedText(path).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(kLatin)) << lines.join('\n').toStdString();
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("(Tehran HQ) 12")) << all.toStdString();
    EXPECT_FALSE(all.contains("12 (Tehran HQ)")) << all.toStdString();

    const QByteArray rtf = toRtf(doc);
    EXPECT_TRUE(rtf.contains("\\par\n\\pard\\ltrpar\\qr{")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(" " + kLatin.toLatin1() + "}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\uc0\\u8294}(Tehran\\~HQ)\\~12{\\uc0\\u8297}")) << rtf.toStdString();
    EXPECT_EQ(rtf.count("\\rtlpar"), 2);

    EXPECT_EQ(doc.toPlainText(), before);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        EXPECT_EQ(b.blockFormat().layoutDirection(), Qt::LayoutDirectionAuto);
}

// Readers that keep the order the page draws its text in (pdftotext -raw, -bbox, a
// viewer's copy) find the Persian words whole, as in a PDF that LibreOffice writes.
TEST(FaxPage, PersianWordsReadWholeInEveryModeOfAReader)
{
    QTextDocument doc;
    fillMixed(doc);
    testsupport::TempDir dir;
    const QString path = dir.file("page.pdf");
    ASSERT_TRUE(writePdf(doc, path));
    const QStringList raw = testsupport::pdfRawWords(path);
    const QStringList boxes = testsupport::pdfBoxWords(path);
    for (const QString& w : {QString::fromUtf8("سلام"), QString::fromUtf8("دوست"), QString::fromUtf8("عزیز"),
                             QString::fromUtf8("جلسه"), QString::fromUtf8("دفتر")}) {
        QString standing = w; // its letters as they stand on the page, left to right
        std::reverse(standing.begin(), standing.end());
        EXPECT_TRUE(raw.contains(w)) << w.toStdString() << " in " << raw.join(' ').toStdString();
        EXPECT_TRUE(boxes.contains(standing)) << w.toStdString() << " in " << boxes.join(' ').toStdString();
    }
    EXPECT_TRUE(raw.contains("noon.")) << raw.join(' ').toStdString();
}
