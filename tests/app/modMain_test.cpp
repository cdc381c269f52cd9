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

TEST(ModMain, LoginEmptiesTheTenHandOverTextsOnly)
{
    ResetModMainForTests();
    for (QString* s : {&modMain.Last_Contact_ID, &modMain.Sel_ID, &modMain.Msg_Side, &modMain.Msg_Folder,
                       &modMain.View_Msg_ID, &modMain.Edit_Rem_ID, &modMain.Detail_ID,
                       &modMain.Fire_Rem_ID, &modMain.Pause_Rem_ID, &modMain.Draft_Msg_ID, &modMain.View_Fax_ID,
                       &modMain.Msg_ID, &modMain.Report_Title, &modMain.User_ID})
        *s = QStringLiteral("7");
    modMain.Report_From_Msg = true;
    modMain.Contacts_Open = true;

    ClearHandOverOnLogin();

    for (QString* s : {&modMain.Last_Contact_ID, &modMain.Sel_ID, &modMain.Msg_Side, &modMain.Msg_Folder,
                       &modMain.View_Msg_ID, &modMain.Edit_Rem_ID, &modMain.Detail_ID,
                       &modMain.Fire_Rem_ID, &modMain.Pause_Rem_ID})
        EXPECT_TRUE(s->isEmpty());
    for (QString* s : {&modMain.Draft_Msg_ID, &modMain.View_Fax_ID, &modMain.Msg_ID, &modMain.Report_Title,
                       &modMain.User_ID})
        EXPECT_EQ(*s, QStringLiteral("7"));
    EXPECT_TRUE(modMain.Report_From_Msg);
    EXPECT_TRUE(modMain.Contacts_Open);
}
