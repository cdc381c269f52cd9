// The fax windows' plain rules: the number box, the send rule, the logged
// text and the log row.
#include "app/messaging/fax_rules.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace faxes;

// dialableNumber turns ASCII, Persian and Arabic-Indic digits into ASCII digits and allows a plus
// only in front. Separators, blanks, letters, an empty entry, a lone plus and a plus after digits
// all give no number, not an empty one.
TEST(FaxRules, TheNumberBoxReadsPersianDigitsAndRefusesAnythingElse)
{
    const struct {
        const char* typed;
        const char* number; // nullptr: refused
    } cases[] = {
        {"02188776655", "02188776655"},
        {"۰۲۱۸۸۷۷۶۶۵۵", "02188776655"},
        {"٠٢١٨٨", "02188"},
        {"+۹۸۲۱۸۸", "+982188"},
        {"+982188", "+982188"},
        {"021-8877", nullptr},
        {"021 8877", nullptr},
        {" 0218877", nullptr},
        {"", nullptr},
        {"+", nullptr},
        {"fax", nullptr},
        {"۰۲۱x", nullptr},
        {"98+21", nullptr},
    };
    for (const auto& c : cases) {
        // fromUtf8 makes the Persian literals reach dialableNumber as their real characters rather
        // than as bytes read as Latin-1.
        const std::optional<QString> number = dialableNumber(QString::fromUtf8(c.typed));
        if (c.number)
            EXPECT_EQ(number, std::optional<QString>(c.number)) << c.typed;
        else
            EXPECT_FALSE(number) << c.typed;
    }
}

// Any one of the four arguments can refuse alone: the page, the name, the number and the right.
// Each false case flips exactly one of them from the all-true call.
TEST(FaxRules, SendNeedsPageNameNumberAndTheRight)
{
    EXPECT_TRUE(sendAllowed(true, "a", "1", true));
    EXPECT_FALSE(sendAllowed(false, "a", "1", true));
    EXPECT_FALSE(sendAllowed(true, "", "1", true));
    EXPECT_FALSE(sendAllowed(true, "a", "", true));
    EXPECT_FALSE(sendAllowed(true, "a", "1", false));
}

// plainText keeps the trailing blank and turns the block break into a newline. It drops the
// object-replacement character that QTextDocument leaves in plain text for each image, whether the
// image is mid-line or at the end.
TEST(FaxRules, TheLoggedTextHoldsNoPicturePlaceholder)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("سلام "));
    // The image must be registered as a resource under "p" before insertImage can refer to it.
    doc.addResource(QTextDocument::ImageResource, QUrl("p"), QImage(4, 4, QImage::Format_RGB32));
    c.insertImage("p");
    c.insertBlock();
    c.insertText("x");
    c.insertImage("p");
    EXPECT_EQ(plainText(doc), QString::fromUtf8("سلام \nx"));
}

TEST(FaxRules, TheLogRowBeginsItsFieldsWithABlank)
{
    const LogRow row = logRow(QDateTime(QDate(2023, 8, 8), QTime(9, 5, 7)), QString::fromUtf8("علی"), "021", "t");
    // Every field but the text starts with one blank. The date comes out as year/month/day in the
    // Solar Hijri calendar, and the time is zero-padded, so 9:5:7 becomes 09:05:07.
    EXPECT_EQ(row.F_Date, " 1402/05/17");
    EXPECT_EQ(row.F_Time, " 09:05:07");
    EXPECT_EQ(row.Girande, QString::fromUtf8(" علی"));
    EXPECT_EQ(row.Fax_No, " 021");
    EXPECT_EQ(row.F_Matn, "t");
}

TEST(FaxRules, PicturesAreReadAtFaxResolutionAndShownWithinThePage)
{
    testsupport::TempDir dir;
    const auto save = [&](const char* name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // save picks the format from the extension, so the wide picture is written as a JPEG and
        // the others as PNG.
        EXPECT_TRUE(image.save(dir.file(name)));
        return dir.file(name);
    };

    // A small picture stays as it is.
    Picture small = readPicture(save("small.png", {40, 20}));
    ASSERT_EQ(small.problem, Picture::Problem::None);
    EXPECT_EQ(small.image.size(), QSize(40, 20));
    EXPECT_EQ(small.shown, QSizeF(40, 20));

    // A wide one keeps 16 cm at 200 dots per inch and is shown 16 cm wide.
    Picture wide = readPicture(save("wide.jpg", {4000, 1000}));
    ASSERT_EQ(wide.problem, Picture::Problem::None);
    // 16 cm at 200 dots per inch is 16 / 2.54 × 200 ≈ 1259.8, kept as 1260 pixels. The shown size
    // is scaled to the page width with the same 4:1 shape.
    EXPECT_EQ(wide.image.width(), 1260);
    EXPECT_NEAR(wide.shown.width(), pageWidthPixels(), 0.5);
    // 604.7 is 16 cm at 96 per inch: 16 / 2.54 × 96 ≈ 604.72.
    EXPECT_NEAR(pageWidthPixels(), 604.7, 0.1); // 16 cm
    EXPECT_NEAR(wide.shown.height(), pageWidthPixels() / 4, 0.5);

    // A tall one fits the page's height.
    Picture tall = readPicture(save("tall.png", {100, 5000}));
    ASSERT_EQ(tall.problem, Picture::Problem::None);
    EXPECT_NEAR(tall.shown.height(), pageHeightPixels(), 0.5);

    // A file that is no picture, whatever its name says.
    QFile text(dir.file("letter.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    // The file is judged by its content, not its extension. A missing file gives the same
    // NotAPicture, not a separate problem.
    EXPECT_EQ(readPicture(dir.file("letter.jpg")).problem, Picture::Problem::NotAPicture);
    EXPECT_EQ(readPicture(dir.file("missing.png")).problem, Picture::Problem::NotAPicture);

    // One too large to decode here is refused, not read for ever.
    const QString big = save("big.png", {1500, 1500});
    const int limit = QImageReader::allocationLimit();
    // At 4 bytes per pixel, 1500 × 1500 needs about 9 MB, over the 1 MB limit, so the reader
    // refuses it and the result is Unreadable. The old limit is put back so that later decoding is
    // not starved.
    QImageReader::setAllocationLimit(1); // megabytes
    EXPECT_EQ(readPicture(big).problem, Picture::Problem::Unreadable);
    QImageReader::setAllocationLimit(limit);
}
