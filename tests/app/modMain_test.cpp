/*
 * Checks that the idle counter saturates at its top value and that resetting it brings it back to
 * zero.
 */
#include "app/modMain.h"

#include <gtest/gtest.h>

TEST(ModMain, IdleCountStopsAtItsLargestValue)
{
    ResetModMainForTests();
    // 32766 is one below 32767, the largest 16-bit signed value, so the first call reaches it and
    // the second must stay there.
    modMain.Idle_Count = 32766;
    CountIdle();
    EXPECT_EQ(modMain.Idle_Count, 32767);
    CountIdle();
    EXPECT_EQ(modMain.Idle_Count, 32767);
    ResetIdle();
    EXPECT_EQ(modMain.Idle_Count, 0);
}
