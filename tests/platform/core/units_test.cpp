/*
 * Checks the twip and pixel conversions at 15 twips per pixel, and the blue-green-red packing of
 * stored colours.
 */
#include "platform/core/units.h"

#include <gtest/gtest.h>

TEST(Units, TwipsRoundTripAtFifteenPerPixel)
{
    // 4605 divided by 15 is 307, 435 gives 29, and the sign is kept, so -150 gives -10.
    EXPECT_EQ(plat::twipsToPx(4605), 307);
    EXPECT_EQ(plat::twipsToPx(435), 29);
    EXPECT_EQ(plat::twipsToPx(-150), -10);
    EXPECT_EQ(plat::pxToTwips(307), 4605);
}

TEST(Units, StoredColourIsBlueGreenRed)
{
    // The design's teal &H00808000 is red 0, green 128, blue 128.
    EXPECT_EQ(plat::storedColor(0x00808000), QColor(0, 128, 128));
    // The low byte is red, so 0x000040C0 gives red C0, green 40 and blue 00. 49152 is 0xC000,
    // which gives green 192.
    EXPECT_EQ(plat::storedColor(0x000040C0), QColor(0xC0, 0x40, 0x00));
    EXPECT_EQ(plat::storedColor(49152), QColor(0, 192, 0));
    for (qint64 v : {0x00000000LL, 0x00FFFFFFLL, 0x00123456LL, 0x00E0E0E0LL})
        EXPECT_EQ(plat::toStoredColor(plat::storedColor(v)), v);
}
