#include "fax_document.h"
#include "platform/rtf/page.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QProcess>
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
