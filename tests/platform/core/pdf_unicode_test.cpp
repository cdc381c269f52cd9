/*
 * These tests check pdfWithTypedLetters by drawing text into a PDF with QPdfWriter, writing the
 * result to disk and running the external pdftotext tool on it. Before the rewrite, extracted
 * Persian text comes back as joined letter forms that equal the typed text only after NFKC
 * normalisation. After the rewrite, it must match the typed text exactly. Input that is not such a
 * PDF, or that has no joined letters, must come back unchanged.
 */
#include "platform/core/pdf_unicode.h"

#include "support/temp_dir.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A page with Persian words in a Persian face and a Latin line, as QPdfWriter writes it.
QByteArray writtenPdf(const QStringList& lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(300);
        QPainter p(&pdf);
        QFont font;
        font.setFamilies({QStringLiteral("Nazli"), QStringLiteral("Noto Sans")});
        font.setPixelSize(60);
        p.setFont(font);
        int y = 200;
        for (const QString& line : lines) {
            p.drawText(QRectF(100, y, 2000, 100), Qt::AlignRight, line);
            y += 120;
        }
    }
    return bytes;
}

// What pdftotext takes out of the file, line by line, without blank lines.
QStringList readerText(const testsupport::TempDir& dir, const QByteArray& pdf, const QString& name)
{
    QFile f(dir.file(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    f.close();
    QProcess p;
    // -layout keeps each drawn line on its own line, and "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", f.fileName(), "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QStringList lines;
    for (QString line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        // Direction marks and embedding controls that the reader may insert are removed, so only
        // the letters are compared.
        line.remove(QRegularExpression("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
        if (!line.trimmed().isEmpty())
            lines << line.simplified();
    }
    return lines;
}

} // namespace

TEST(PdfText, PersianWordsAreTakenOutAsTyped)
{
    const QStringList typed = {QString::fromUtf8("سلام دوست عزیز"), QString::fromUtf8("لاله پیامک گروه"),
                               QStringLiteral("Fax 021-66001122")};
    testsupport::TempDir dir;
    const QByteArray written = writtenPdf(typed);
    // QPdfWriter names the joined forms of the letters.
    const QStringList before = readerText(dir, written, "before.pdf");
    ASSERT_EQ(before.size(), 3);
    EXPECT_NE(before[0], typed[0]);
    // NFKC folds the joined presentation forms back to plain letters, which shows the difference
    // lies only in letter form.
    EXPECT_EQ(before[0].normalized(QString::NormalizationForm_KC), typed[0]);

    const QStringList after = readerText(dir, plat::pdfWithTypedLetters(written), "after.pdf");
    EXPECT_EQ(after, typed);
}

TEST(PdfText, AFileOfAnotherFormComesBackAsItWas)
{
    // The inputs are empty bytes, a header without any PDF body, and a cross-reference offset that
    // points past the end.
    for (const QByteArray& other : {QByteArray(), QByteArray("%PDF-1.4\nnot really\n%%EOF\n"),
                                    QByteArray("startxref\n999999\n%%EOF\n")}) {
        EXPECT_EQ(plat::pdfWithTypedLetters(other), other);
    }
    // A page without joined letters is left byte for byte.
    const QByteArray latin = writtenPdf({QStringLiteral("Fax 021")});
    EXPECT_EQ(plat::pdfWithTypedLetters(latin), latin);
}
