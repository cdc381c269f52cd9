#include "app/modMain.h"

#include <gtest/gtest.h>

TEST(ModMain, IdleCountStopsAtItsLargestValue)
{
    ResetModMainForTests();
    modMain.Idle_Count = 32766;
    CountIdle();
    EXPECT_EQ(modMain.Idle_Count, 32767);
    CountIdle();
    EXPECT_EQ(modMain.Idle_Count, 32767);
    ResetIdle();
    EXPECT_EQ(modMain.Idle_Count, 0);
}

TEST(ModMain, LoginEmptiesTheHandOverTextsOnly)
{
    ResetModMainForTests();
    for (QString* s : {&modMain.Msg_Folder, &modMain.View_Msg_ID, &modMain.Edit_Rem_ID,
                       &modMain.Detail_ID, &modMain.Fire_Rem_ID, &modMain.Pause_Rem_ID, &modMain.Draft_Msg_ID,
                       &modMain.View_Fax_ID, &modMain.Msg_ID, &modMain.Report_Title, &modMain.User_ID})
        *s = QStringLiteral("7");

    ClearHandOverOnLogin();

    for (QString* s : {&modMain.Msg_Folder, &modMain.View_Msg_ID, &modMain.Edit_Rem_ID,
                       &modMain.Detail_ID, &modMain.Fire_Rem_ID, &modMain.Pause_Rem_ID})
        EXPECT_TRUE(s->isEmpty());
    for (QString* s : {&modMain.Draft_Msg_ID, &modMain.View_Fax_ID, &modMain.Msg_ID, &modMain.Report_Title,
                       &modMain.User_ID})
        EXPECT_EQ(*s, QStringLiteral("7"));
}
