// The export block, byte for byte.
#include "app/contacts/contact_export.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace contacts;

namespace {

QByteArray header(const QByteArray& site)
{
    return "\"Created by Rurar Software Team  [" + site + "]\"\r\n\r\n";
}

} // namespace

TEST(ExportBlock, MobileNumbersAndMailAddresses)
{
    struct Case {
        ExportColumn column;
        QVariantList values;
        QByteArray list; // record 3
    };
    // Mobile columns put each non-empty number on its own CRLF line and add one more CRLF. E-mail
    // columns put every address on one line, each followed by ';'. Null and empty values are
    // skipped, and an empty list still gives both quote lines around a single CRLF.
    const Case cases[] = {
        {ExportColumn::Mobile, {"0912111", QVariant(), "", "0935222"}, "\"\r\n0912111\r\n0935222\r\n\r\n\"\r\n"},
        {ExportColumn::Mobile1, {}, "\"\r\n\r\n\"\r\n"},
        {ExportColumn::Email, {"a@x.ir", "b@y.com"}, "\"\r\na@x.ir;b@y.com;\r\n\"\r\n"},
        {ExportColumn::Email2, {QVariant(), ""}, "\"\r\n\r\n\"\r\n"},
        // a quotation mark is written as it is
        {ExportColumn::Email1, {"\"Ali\" <a@x.ir>"}, "\"\r\n\"Ali\" <a@x.ir>;\r\n\"\r\n"},
    };
    // Each case runs through exportList and then exportBlock, so both are checked together against
    // header plus list.
    for (const Case& c : cases)
        EXPECT_EQ(exportBlock("www.site.ir", exportList(c.values, c.column)), header("www.site.ir") + c.list);
    EXPECT_EQ(exportField(ExportColumn::Email1), "Email1");
}

TEST(ExportBlock, PersianKeyboardTextInTheCodePage)
{
    // Persian and Arabic-Indic digits become ASCII digits, the Persian yeh the
    // Arabic one; letters of the code page keep their bytes; others become "?".
    const QString typed = QString::fromUtf8("\u06F0\u06F9\u06F1\u06F2 \u0661\u0662 \u06CC\u0643\u06A9\u067E \u263A");
    // Both digit scripts come out as "0912" and "12"; each of the four letters is one code-page
    // byte, and the symbol outside the code page becomes '?'.
    const QByteArray expected = QByteArray("0912 12 ") + char(0xED) + char(0xDF) + char(0x98) + char(0x81) + " ?";
    EXPECT_EQ(exportBytes(typed), expected);
}

TEST(ExportBlock, AppendingKeepsWhatTheFileHeldAndReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    ASSERT_TRUE(appendToFile(path, "one"));
    // The second append must not truncate, so the file ends up as the two writes joined.
    ASSERT_TRUE(appendToFile(path, "two"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "onetwo");

    QString error;
    // A missing parent folder fails to open, and the error text is filled in.
    EXPECT_FALSE(appendToFile(dir.filePath("no/such/folder/out.txt"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(appendToFile(dir.path(), "x"));
    // Opening /dev/full succeeds but writing to it fails, so this checks that a failed write is
    // reported, not only a failed open; it is skipped where the device does not exist.
    QFile full("/dev/full");
    if (full.exists()) {
        EXPECT_FALSE(appendToFile("/dev/full", QByteArray(1 << 16, 'x')));
    }
}
