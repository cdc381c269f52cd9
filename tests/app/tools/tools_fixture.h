#pragma once
// What the tests of the calendar window, the directory and the tools window
// share: a program folder with a logged-in first user, today fixed at
// 14 December 2026 (23 Azar 1405) and scripted dialogs.
#include "app/modMain.h"
#include "fixture/program_folder.h"
#include "platform/core/clock.h"
#include "platform/dialogs/script.h"
#include "support/ui.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace toolstest {

using testsupport::click;
using testsupport::key;
using testsupport::retype;
using testsupport::settle;
using testsupport::type;

class ToolsTest : public ::testing::Test {
protected:
    ToolsTest() : clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0))) {}

    void SetUp() override
    {
        modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
        modMain.User_Name = folder.values().firstUserName;
    }

    void setRight(const QString& right, bool on)
    {
        folder.phone()->execute(QStringLiteral("UPDATE tbl_User SET %1 = ? WHERE ID = ?").arg(right),
                                {on, modMain.User_ID});
    }

    testsupport::ProgramFolder folder;
    plat::FakeClock clock;
    plat::dialogs::Script script;
};

} // namespace toolstest
