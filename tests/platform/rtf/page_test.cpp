#include "fax_document.h"
#include "platform/rtf/page.h"
#include "support/temp_dir.h"

#include <QFile>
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
