// The spellings of Persian text that keyboards and code pages mix up.
#include "platform/core/persian_text.h"

#include <gtest/gtest.h>

TEST(PersianText, DigitsAndTheCodePagesSpelling)
{
    struct Case {
        const char* in;
        const char* digits;     // asciiDigits
        const char* cp1256;     // cp1256Spelling
        const char* keepIndic;  // cp1256Spelling, Arabic-Indic digits kept
    };
    const Case cases[] = {
        {"۱۴۰۲/۰۵/۱۷", "1402/05/17", "1402/05/17", "1402/05/17"},
        {"٠١٢٣٤٥٦٧٨٩", "0123456789", "0123456789", "٠١٢٣٤٥٦٧٨٩"},
        {"سیب", "سیب", "سيب", "سيب"},          // Persian yeh becomes Arabic yeh for the code page
        {"كاف ي", "كاف ي", "كاف ي", "كاف ي"},  // Arabic kaf and yeh stay
        {"abc 12", "abc 12", "abc 12", "abc 12"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(plat::asciiDigits(in), QString::fromUtf8(c.digits)) << c.in;
        EXPECT_EQ(plat::cp1256Spelling(in), QString::fromUtf8(c.cp1256)) << c.in;
        EXPECT_EQ(plat::cp1256Spelling(in, plat::IndicDigits::Keep), QString::fromUtf8(c.keepIndic)) << c.in;
    }
}

TEST(PersianText, WhatReadsLeftToRight)
{
    const struct {
        const char* text;
        bool rightToLeft;
    } cases[] = {
        {"0912 123-4567", false}, {"1402/05/17 10:30", false}, {"ali@example.ir", false}, {"IBM", false},
        {"", false},              {"علی", true},               {"IBM ایران", true},      {"۱۲۳", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::hasRightToLeftLetters(QString::fromUtf8(c.text)), c.rightToLeft) << c.text;
    EXPECT_EQ(plat::isolatedLeftToRight("0912 123"), QString::fromUtf8("\u20660912 123\u2069"));
}

// Drawn stored text: numbers and Latin words inside Persian text keep their typed order.
TEST(PersianText, NumbersAndLatinWordsKeepTheirTypedOrder)
{
    const QString lri = QString(QChar(0x2066)), pdi = QString(QChar(0x2069));
    // isolated, its blanks non-breaking
    const auto iso = [&](const char* s) { return lri + QString::fromUtf8(s).replace(u' ', QChar::Nbsp) + pdi; };
    const struct {
        QString in, shown;
    } cases[] = {
        {QString::fromUtf8("تماس با 0912 123-4567"), QString::fromUtf8("تماس با ") + iso("0912 123-4567")},
        {QString::fromUtf8("شماره +98 21 8877 6655 است"), QString::fromUtf8("شماره ") + iso("+98 21 8877 6655") + QString::fromUtf8(" است")},
        // a Latin name beside a number is one run; a full stop at its end stays with the sentence
        {QString::fromUtf8("جلسه با Pars Oil Co. فردا"), QString::fromUtf8("جلسه با ") + iso("Pars Oil Co") + QString::fromUtf8(". فردا")},
        {QString::fromUtf8("از 0912 - 0935 یا 021/66"), QString::fromUtf8("از ") + iso("0912 - 0935") + QString::fromUtf8(" یا ") + iso("021/66")},
        // brackets belong to the number; a Persian word between numbers parts them
        {QString::fromUtf8("دفتر (021) 6600 1122"), QString::fromUtf8("دفتر ") + iso("(021) 6600 1122")},
        {QString::fromUtf8("0912 و 0935"), iso("0912") + QString::fromUtf8(" و ") + iso("0935")},
        // Persian comma and a line break end a run; Persian digits are numbers too
        {QString::fromUtf8("۰۹۱۲ ۱۲۳، سلام\n12 34 خط"), iso("۰۹۱۲ ۱۲۳") + QString::fromUtf8("، سلام\n") + iso("12 34") + QString::fromUtf8(" خط")},
        {QString::fromUtf8("ایمیل:ali@example.ir"), QString::fromUtf8("ایمیل:") + iso("ali@example.ir")},
        // without Persian letters, nothing to order, or already ordered: as it is
        {QString::fromUtf8("+98 912 765"), QString::fromUtf8("+98 912 765")},
        {QString::fromUtf8("سلام - خداحافظ"), QString::fromUtf8("سلام - خداحافظ")},
        {QString::fromUtf8("--"), QString::fromUtf8("--")},
        // a Latin sentence still wraps at its blanks; a long number never does
        {QString::fromUtf8("پیام: please call the office before noon tomorrow"),
         QString::fromUtf8("پیام: ") + lri + "please call the office before noon tomorrow" + pdi},
        {QString::fromUtf8("شماره‌ها 0912 123 4567 - 0935 765 4321 - 021 8877 6655"),
         QString::fromUtf8("شماره‌ها ") + iso("0912 123 4567 - 0935 765 4321 - 021 8877 6655")},
        {QString::fromUtf8("با ") + lri + "0912 1" + pdi, QString::fromUtf8("با ") + lri + "0912 1" + pdi},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::inTypedOrder(c.in), c.shown) << c.in.toStdString();
}
