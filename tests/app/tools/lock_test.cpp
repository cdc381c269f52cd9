// The lock of the main window unloads the calendar window, the directory and
// the tools window, and the calendar control with them.
#include "app/frm_Main.h"
#include "app/tools/frm_Calander.h"
#include "app/tools/frm_Need.h"
#include "app/tools/frm_Tools.h"
#include "platform/forms/registry.h"
#include "tools_fixture.h"

#include <QPointer>

using namespace toolstest;
namespace forms = plat::forms;

namespace {

// Locked adds nothing to ToolsTest, so each run starts from the shared folder with its logged-in
// first user and the fixed clock.
class Locked : public ToolsTest {};

TEST_F(Locked, TheLockUnloadsEachWindowOpen)
{
    auto* main = forms::instance<frm_Main>();
    main->show();
    for (const char* name : {"frm_Tools", "frm_Need", "frm_Calander"}) {
        forms::instanceByName(QString::fromLatin1(name))->show();
        // A QPointer clears itself when its window is destroyed, which lets the test tell real
        // deletion apart from mere removal from the registry.
        QPointer<forms::Form> w = forms::findByName(QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        QPointer<QWidget> control;
        // Taken before the lock, while the window still exists.
        if (auto* cal = qobject_cast<frm_Calander*>(w.data()))
            control = cal->calendarWidget();
        main->lockProgram();
        settle();
        EXPECT_FALSE(forms::findByName(QString::fromLatin1(name))) << name;
        // Posted deferred deletes are processed here so that a window scheduled for deletion is
        // really gone before the QPointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w) << name << " is deleted";
        if (QString::fromLatin1(name) == "frm_Calander") {
            EXPECT_FALSE(control) << "the calendar control goes with its window";
        }
    }
}

} // namespace
