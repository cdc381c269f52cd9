// Reminders and the lock of the main window: the engine fires while the
// program is locked, and the lock closes the single windows but leaves the
// pop-ups of fired reminders open.
#include "reminder_fixture.h"

#include "app/reminders/frm_Add_Reminder.h"

using namespace reminder_tests;

namespace {

class LockedProgram : public ReminderTest {};

} // namespace

TEST_F(LockedProgram, RemindersFireWhileLockedAndTheLockLeavesTheirPopUpsOpen)
{
    add(Pair().Time(QStringLiteral("10:30")));
    add(Pair().Time(QStringLiteral("10:31")).Subject(QStringLiteral("دوم")));
    main->show();
    main->lockProgram();

    tick();
    ASSERT_EQ(popups().size(), 1);
    EXPECT_EQ(soundsPlayed(), 1);

    plat::forms::show<frm_Add_Reminder>();
    ASSERT_TRUE(plat::forms::find<frm_Add_Reminder>());
    main->lockProgram();
    settle();
    EXPECT_FALSE(plat::forms::find<frm_Add_Reminder>());
    EXPECT_EQ(popups().size(), 1) << "the fired reminder's pop-up stays";

    clock.set(tuesday(10, 31));
    tick();
    EXPECT_EQ(popups().size(), 2);
    EXPECT_EQ(soundsPlayed(), 2);
}
