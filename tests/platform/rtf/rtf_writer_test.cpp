#include "fax_document.h"
#include "platform/rtf/rtf_writer.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace plat::rtf;

namespace {

// Groups open and close in pairs and never close more than were opened.
bool balanced(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

TEST(RtfWriter, ControlWordsAndPersianTextOfAFaxPage)
{
    QTextDocument doc;
    rtftest::fill(doc);
    const QByteArray rtf = toRtf(doc);

    // The design's Latin face and its Persian face: Persian runs name the second.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1256\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset178 Noto Sans;}"
                               "{\\f1\\fnil\\fcharset178 Nazli;}}"));
    EXPECT_TRUE(balanced(rtf));
    // A4 with 2.5 cm side margins: 16 cm of text.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl1417\\margr1417"));

    // The centred Persian paragraph; its bold word bold for Persian and Latin
    // readers alike; each letter as Unicode with its Windows-1256 byte.
    EXPECT_TRUE(rtf.contains("\\pard\\rtlpar\\qc{\\rtlch\\fcs1\\af1\\afs24 \\ltrch\\fcs0\\f0\\fs24 "
                             "\\u1587\\'d3\\u1604\\'e1\\u1575\\'c7\\u1605\\'e3 }"));
    EXPECT_TRUE(rtf.contains("{\\rtlch\\fcs1\\af1\\afs24\\ab \\ltrch\\fcs0\\f0\\fs24\\b "
                             "\\u1583\\'cf\\u1608\\'e6\\u1587\\'d3\\u1578\\'ca}"));
    // Braces and backslashes escaped; Persian digits, which the code page
    // lacks, fall back to "?"; the tab as a control word. The Latin letter and
    // the number in typed order, each isolated as the page draws it, the marks
    // without a fallback of their own.
    EXPECT_TRUE(rtf.contains(" \\u1593\\'da\\u1586\\'d2\\u1740?\\u1586\\'d2 \\{{\\uc0\\u8294}x{\\uc0\\u8297}\\}\\\\ "
                             "{\\uc0\\u8294}\\u1777?\\u1778?\\u1779?{\\uc0\\u8297}\\tab .}"));

    // The second paragraph, without Persian letters, left to right at the left
    // edge, in a font of one face for both.
    EXPECT_TRUE(rtf.contains("\\par\n\\pard\\ltrpar\\ql{\\rtlch\\fcs1\\af1\\afs32\\ai \\ltrch\\fcs0\\f1\\fs32\\i\\ul "
                             "Fax 021}"));
    // The picture as PNG: 40 x 20 pixels shown 80 x 40 (15 twips a pixel), at the
    // right edge where a right-to-left paragraph begins.
    EXPECT_TRUE(rtf.contains("\\par\n\\pard\\rtlpar\\qr{\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal600\n"
                             "89504e47"));
}

TEST(RtfWriter, AlignmentNamesTheSideOfThePageInEitherDirection)
{
    const struct {
        Qt::LayoutDirection direction;
        Qt::Alignment alignment;
        const char* expected;
    } cases[] = {
        {Qt::RightToLeft, {}, "\\pard\\rtlpar\\qr"},
        {Qt::RightToLeft, Qt::AlignRight | Qt::AlignAbsolute, "\\pard\\rtlpar\\qr"},
        {Qt::RightToLeft, Qt::AlignLeft | Qt::AlignAbsolute, "\\pard\\rtlpar\\ql"},
        {Qt::RightToLeft, Qt::AlignLeading, "\\pard\\rtlpar\\qr"},
        {Qt::RightToLeft, Qt::AlignTrailing, "\\pard\\rtlpar\\ql"},
        {Qt::RightToLeft, Qt::AlignHCenter, "\\pard\\rtlpar\\qc"},
        {Qt::RightToLeft, Qt::AlignJustify, "\\pard\\rtlpar\\qj"},
        {Qt::LeftToRight, {}, "\\pard\\ltrpar\\ql"},
        {Qt::LeftToRight, Qt::AlignLeft | Qt::AlignAbsolute, "\\pard\\ltrpar\\ql"},
        {Qt::LeftToRight, Qt::AlignRight | Qt::AlignAbsolute, "\\pard\\ltrpar\\qr"},
        {Qt::LeftToRight, Qt::AlignTrailing, "\\pard\\ltrpar\\qr"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextBlockFormat f;
        f.setLayoutDirection(c.direction);
        f.setAlignment(c.alignment);
        cursor.setBlockFormat(f);
        cursor.insertText("x");
        EXPECT_TRUE(toRtf(doc).contains(c.expected)) << c.expected << " " << int(c.alignment);
    }

    // Without a direction or an alignment of its own a Persian paragraph takes the
    // document's; one without Persian letters reads left to right at that side.
    QTextDocument doc;
    rtftest::rightToLeft(doc);
    QTextCursor(&doc).insertText(QString::fromUtf8("س"));
    EXPECT_TRUE(toRtf(doc).contains("\\pard\\rtlpar\\qr"));
    QTextOption centred = doc.defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    doc.setDefaultTextOption(centred);
    EXPECT_TRUE(toRtf(doc).contains("\\pard\\rtlpar\\qc"));
    QTextDocument latin;
    rtftest::rightToLeft(latin);
    QTextCursor(&latin).insertText("Fax 021.");
    EXPECT_TRUE(toRtf(latin).contains("\\pard\\ltrpar\\qr")) << toRtf(latin).toStdString();
}

TEST(RtfWriter, ALongTextIsWrittenWholeAndAnUnwritablePathIsReported)
{
    QTextDocument doc;
    QString text;
    for (int i = 0; i < 10000; ++i)
        text += QString::fromUtf8("متن ۱۲۳ x ");
    QTextCursor(&doc).insertText(text); // 100,000 characters
    const QByteArray rtf = toRtf(doc);
    EXPECT_EQ(rtf.count("\\u1605\\'e3\\u1578\\'ca\\u1606\\'e4 "), 10000);

    testsupport::TempDir dir;
    const QString path = dir.file("rurar-fax.rtf");
    QString why;
    ASSERT_TRUE(writeRtf(doc, path, &why)) << why.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), rtf);

    EXPECT_FALSE(writeRtf(doc, dir.file("no/such/folder/x.rtf"), &why));
    EXPECT_TRUE(why.contains("no/such/folder")) << why.toStdString();
}
