#include "platform/core/cp1256.h"

#include <gtest/gtest.h>

TEST(Cp1256, PersianLettersAndPunctuationHaveTheirCodes)
{
    struct Case {
        char32_t u;
        int code;
    };
    const Case cases[] = {
        {U'A', 0x41},     {U'\0', 0x00},    {0x067E, 0x81} /* pe */, {0x0686, 0x8D} /* che */,
        {0x0698, 0x8E},   {0x06AF, 0x90},   {0x06A9, 0x98} /* keheh */, {0x200C, 0x9D} /* ZWNJ */,
        {0x060C, 0xA1},   {0x061F, 0xBF},   {0x0627, 0xC7},  {0x064A, 0xED} /* Arabic yeh */,
        {0x06D2, 0xFF},   {0x20AC, 0x80},   {0x00E9, 0xE9},
        // Not in the page: Persian yeh, Persian digits, Latin letters beyond it.
        {0x06CC, -1},     {0x06F1, -1},     {0x0100, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::cp1256Code(c.u), c.code) << std::hex << unsigned(c.u);
}

TEST(Cp1256, EveryByteDecodesAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = plat::fromCp1256(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(plat::toCp1256(text), all);
}

TEST(Cp1256, CharactersOutsideThePageBecomeOneQuestionMarkEach)
{
    // Persian yeh, a Persian digit and a character outside the BMP (two UTF-16 units).
    const QString text = QString::fromUtf8("\u0639\u0644\u06CC \u06F1x\U0001F600");
    EXPECT_EQ(plat::toCp1256(text), QByteArray("\xDA\xE1? ?x?"));
}
