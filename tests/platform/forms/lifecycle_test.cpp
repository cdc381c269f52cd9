// Load, Activate and Unload of a window, and the modal show.
#include "probe.h"

#include "platform/forms/timer.h"
#include "support/ui.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace plat::forms;
using namespace formtest;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    // Unloading before and after each test keeps stray windows and recorded events from reaching
    // the next test.
    void SetUp() override { unloadEverything(); }
    void TearDown() override { unloadEverything(); }
};

using testsupport::settle;

} // namespace

TEST_F(Lifecycle, ActivateComesOnTheListedOccasionsOnly)
{
    auto* a = instance<ProbeA>();
    // instance<> loads the window without showing it, so Activate waits for a show.
    EXPECT_EQ(events(), QStringList{"frm_A:load"}) << "touching loads hidden, without Activate";
    EXPECT_FALSE(a->isVisible());

    a->show();
    EXPECT_EQ(count("frm_A:activate"), 1) << "first show";
    a->show();
    // settle lets queued activation events run, so a late duplicate Activate would be counted.
    settle();
    EXPECT_EQ(count("frm_A:activate"), 1) << "showing the active window again";

    auto* b = instance<ProbeB>();
    b->show();
    EXPECT_EQ(count("frm_B:activate"), 1);

    // b is active now, so this click moves activation back to a from another window of the
    // program.
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(count("frm_A:activate"), 2) << "the user clicks into it from another window";
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(count("frm_A:activate"), 2) << "a click into the active window";

    // Focus goes to something that is not one of the program's windows, then
    // comes back: no Activate.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    settle();
    a->activateWindow();
    settle();
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(count("frm_A:activate"), 2) << "focus coming back from elsewhere";

    // Hiding the active window passes activation to b, which counts as b's second Activate.
    a->hide();
    settle();
    EXPECT_EQ(count("frm_B:activate"), 2) << "the active window hid: the next one becomes active";
    a->show();
    EXPECT_EQ(count("frm_A:activate"), 3) << "show after hide";

    // Unloading is followed by settle, so the activation of b caused by the closing window has run
    // before the counts are read.
    a->unload();
    settle();
    EXPECT_EQ(count("frm_A:unload"), 1);
    EXPECT_EQ(count("frm_B:activate"), 3) << "the active window closed";
    EXPECT_EQ(count("frm_A:load"), 1) << "Load ran once for that window";
}

TEST_F(Lifecycle, AWindowBroughtBackFromMinimisedIsActivated)
{
    auto* a = instance<ProbeA>();
    a->show();
    ASSERT_EQ(count("frm_A:activate"), 1);
    a->showMinimized();
    settle();
    EXPECT_EQ(count("frm_A:activate"), 1) << "minimising activates nothing";
    EXPECT_NE(activeForm(), a);
    // Only the minimised bit is cleared, so the window returns to its earlier state as a task bar
    // restore would.
    a->setWindowState(a->windowState() & ~Qt::WindowMinimized); // the task bar's button
    EXPECT_EQ(count("frm_A:activate"), 2);
    EXPECT_EQ(activeForm(), a);
    // A minimise followed by showNormal is a second way back, and it counts once more.
    a->showMinimized();
    a->showNormal();
    EXPECT_EQ(count("frm_A:activate"), 3);
}

TEST_F(Lifecycle, LockUnloadingManyWindowsActivatesOnlyTheSurvivor)
{
    auto* main = instance<ProbeA>();
    main->show();
    instance<ProbeB>()->show();
    instance<ProbeC>()->show();
    // Clearing the list means that only the events caused by unloadOthers are compared.
    events().clear();
    // The list gives the unload order, C then B; main is the keeper and is activated once, after
    // all the unloads.
    unloadOthers(main, {"frm_C", "frm_B"});
    settle();
    EXPECT_EQ(events(), (QStringList{"frm_C:unload", "frm_B:unload", "frm_A:activate"}));
}

TEST_F(Lifecycle, AFailingLoadReachesTheCallerAndLeavesNoWindow)
{
    // The construction counter is reset, so the count of 2 below counts only this test's windows.
    failingBuilt() = 0;
    // The exception from onLoad reaches the caller of instance<>.
    EXPECT_THROW(instance<Failing>(), std::runtime_error);
    EXPECT_EQ(find<Failing>(), nullptr);
    EXPECT_THROW(instance<Failing>(), std::runtime_error);
    EXPECT_EQ(failingBuilt(), 2) << "each request builds a fresh window";

    // createNew only constructs the window; its Load runs at the first show.
    auto* many = createNew<Failing>();
    QPointer<Failing> guard(many);
    EXPECT_THROW(many->show(), std::runtime_error);
    EXPECT_TRUE(instances("frm_Failing").isEmpty());
    // The window is already discarded, so showModal returns at once instead of loading it again.
    EXPECT_NO_THROW(many->showModal()) << "a discarded window stays discarded";
    EXPECT_FALSE(many->isVisible());
    // Posted deferred deletes are flushed, so the null guard shows the discarded window was
    // scheduled for deletion.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // events() still has "frm_Failing:load" from Probe::onLoad; only the unload must be absent.
    EXPECT_EQ(count("frm_Failing:unload"), 0) << "a window that never loaded has nothing to unload";
}

TEST_F(Lifecycle, APreparedWindowLoadsAtItsFirstUse)
{
    // prepare constructs the window without loading it, so neither find<> nor events() sees it.
    prepare<ProbeA>();
    EXPECT_EQ(find<ProbeA>(), nullptr) << "made, not loaded";
    EXPECT_TRUE(events().isEmpty());
    auto* a = instance<ProbeA>();
    // Preparing again after the load keeps the loaded window instead of replacing it.
    prepare<ProbeA>();
    EXPECT_EQ(instance<ProbeA>(), a) << "the prepared window is the one instance";
    EXPECT_EQ(events(), QStringList{"frm_A:load"});

    prepare<ProbeB>();
    // A null keeper with an empty list unloads everything, including the loaded ProbeA.
    unloadOthers(nullptr, {});
    settle();
    EXPECT_EQ(count("frm_B:unload"), 0) << "a prepared window that never loaded has nothing to unload";
    EXPECT_EQ(count("frm_A:unload"), 1);
    instance<ProbeB>();
    EXPECT_EQ(count("frm_B:load"), 1);
}

TEST_F(Lifecycle, ModalShowKeepsTimersRunningAndReturnsOnUnload)
{
    auto* main = instance<ProbeA>();
    main->show();
    int ticks = 0;
    // A 5 ms timer owned by main, enabled at once.
    Timer heartbeat(main, 5, true);
    QObject::connect(&heartbeat, &Timer::tick, [&] { ++ticks; });

    QPointer<ProbeB> dialog = instance<ProbeB>();
    bool modalSeen = false;
    // After 80 ms, inside the modal loop, whether a modal is open is recorded and the dialog is
    // unloaded, which lets showModal return.
    QTimer::singleShot(80, [&] {
        modalSeen = modalOpen();
        dialog->unload();
    });
    dialog->showModal();
    EXPECT_TRUE(modalSeen);
    // About 80 ms at 5 ms per tick leaves plenty of room for more than three ticks.
    EXPECT_GT(ticks, 3) << "the program's timers tick during a modal show";
    EXPECT_FALSE(modalOpen());
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // One Activate came from the first show and the second from the return after the dialog
    // closed.
    EXPECT_EQ(count("frm_A:activate"), 2) << "the modal child closed: its parent is active again";
}

TEST_F(Lifecycle, AWindowUnloadedInsideItsOwnModalLoopByItsOwnTimer)
{
    QPointer<ProbeB> dialog = instance<ProbeB>();
    // The timer is a child of the dialog, so unloading the dialog reaches it.
    auto* own = new Timer(dialog, 10, true);
    int ticks = 0;
    // The dialog is the context object, so the connection ends when the dialog is destroyed.
    QObject::connect(own, &Timer::tick, dialog, [&] {
        ++ticks;
        // The window unloads itself from inside its own tick, and that tick is still running on
        // the stack.
        dialog->unload();
        // Still inside the tick: the window object must be alive.
        EXPECT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isUnloaded());
    });
    dialog->showModal();
    EXPECT_EQ(ticks, 1) << "unloading stopped the window's timer";
    EXPECT_EQ(count("frm_B:unload"), 1);
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(Lifecycle, TheLockUnloadsAModalWindowUnderAModalPopupThatStays)
{
    auto* main = instance<ProbeA>();
    main->show();
    QPointer<ProbeB> editor = instance<ProbeB>();
    QPointer<Popup> popup;
    bool editorReturned = false;
    bool popupStillShown = false;

    // The editor is open modally; a pop-up comes up modally over it; the lock
    // fires while the pop-up is open and leaves the pop-ups alone.
    QTimer::singleShot(10, [&] {
        // The pop-up's modal loop runs nested inside the editor's, so the editor's showModal
        // cannot return until the pop-up's loop ends.
        popup = createNew<Popup>();
        QTimer::singleShot(20, [&] {
            // The third list keeps the frm_Popup many-instance windows, so the editor below the
            // pop-up is unloaded while the pop-up stays.
            unloadOthers(main, {"frm_B", "frm_Popup"}, {"frm_Popup"});
            popupStillShown = popup && popup->isVisible();
            // Unloading the pop-up ends the inner loop; the editor, already unloaded, then returns
            // from its own showModal.
            QTimer::singleShot(20, [&] { popup->unload(); });
        });
        popup->showModal();
    });
    editor->showModal();
    editorReturned = true;

    EXPECT_TRUE(editorReturned);
    EXPECT_TRUE(popupStillShown);
    EXPECT_EQ(count("frm_B:unload"), 1);
    EXPECT_EQ(count("frm_Popup:unload"), 1);
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(popup.isNull());
}

TEST_F(Lifecycle, LoadThatShowsItselfIsActivatedAfterTheLoad)
{
    auto* a = new ProbeA;
    QPointer<ProbeA> guard(a);
    // The hook shows the window from inside onLoad, so the show happens while Load is still
    // running.
    a->whenLoaded = [a] { a->show(); };
    // The window is registered as ProbeA's single instance by hand, so load() can be called
    // directly on it.
    detail::adoptSingle(a, typeid(ProbeA));
    a->load();
    // Although the show came during Load, Activate is recorded only after the load.
    EXPECT_EQ(events(), (QStringList{"frm_A:load", "frm_A:activate"}));
    EXPECT_TRUE(a->isVisible());
}

TEST_F(Lifecycle, WindowSystemClosesReachOnlyCaptionedWindowsAndQuittingIsNotRefused)
{
    auto* dialog = instance<ProbeA>();
    dialog->show();
    QCloseEvent fromWindowSystem;
    // The event is marked spontaneous, as if it came from the window system and not from the
    // program.
    QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
    // Calling event() directly, instead of sending it through the application, delivers the event
    // straight to the window.
    static_cast<QObject*>(dialog)->event(&fromWindowSystem); // keeps it spontaneous
    EXPECT_FALSE(fromWindowSystem.isAccepted()) << "a window without a title bar closes by its own controls";
    EXPECT_TRUE(dialog->isVisible());

    // A Sizable border gives this window a caption, unlike the default FixedSingle probe above.
    auto* report = new Probe("frm_Report", Form::Border::Sizable);
    detail::adoptSingle(report, typeid(Probe));
    report->show();
    QCloseEvent closeButton;
    QSpontaneKeyEvent::setSpontaneous(&closeButton);
    static_cast<QObject*>(report)->event(&closeButton);
    EXPECT_EQ(count("frm_Report:unload"), 1) << "a captioned window's close button unloads it";

    // The end of the program asks every window to close; none refuses.
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(dialog->isVisible());
}
