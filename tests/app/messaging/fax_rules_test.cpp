// The fax windows' plain rules: the number box, the send rule, the logged
// text and the log row.
#include "app/messaging/fax_rules.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace faxes;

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
        const std::optional<QString> number = dialableNumber(QString::fromUtf8(c.typed));
        if (c.number)
            EXPECT_EQ(number, std::optional<QString>(c.number)) << c.typed;
        else
            EXPECT_FALSE(number) << c.typed;
    }
}

TEST(FaxRules, SendNeedsPageNameNumberAndTheRight)
{
    EXPECT_TRUE(sendAllowed(true, "a", "1", true));
    EXPECT_FALSE(sendAllowed(false, "a", "1", true));
    EXPECT_FALSE(sendAllowed(true, "", "1", true));
    EXPECT_FALSE(sendAllowed(true, "a", "", true));
    EXPECT_FALSE(sendAllowed(true, "a", "1", false));
}

TEST(FaxRules, TheLoggedTextHoldsNoPicturePlaceholder)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("سلام "));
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
    EXPECT_EQ(row.F_Date, " 1402/05/17");
    EXPECT_EQ(row.F_Time, " 09:05:07");
    EXPECT_EQ(row.Girande, QString::fromUtf8(" علی"));
    EXPECT_EQ(row.Fax_No, " 021");
    EXPECT_EQ(row.F_Matn, "t");
}
