#pragma once
// What the tests of the calendar window, the directory and the tools window
// share: a program folder with a logged-in first user, today fixed at
// 14 December 2026 (23 Azar 1405), scripted dialogs, and helpers that drive
// the windows as a user does.
#include "app/modMain.h"
#include "fixture/program_folder.h"
#include "platform/core/clock.h"
#include "platform/dialogs/script.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace toolstest {

inline void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

inline void key(QWidget* w, Qt::Key k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class ToolsTest : public ::testing::Test {
protected:
    ToolsTest() : clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0))) {}

    void SetUp() override
    {
        modMain.User_ID = folder.phone()->scalar("SELECT MIN(ID) FROM tbl_User").toString();
        modMain.User_Name = folder.values().firstUserName;
        modMain.Report_Title.clear();
        modMain.Report_From_Msg = true;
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
