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
