// The registry: single instances, windows that exist many times, windows
// opened by type through the factory of their name, and the lock's unload of
// every other window.
#include "probe.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace plat::forms;
using namespace formtest;

namespace {

class Registry : public ::testing::Test {
protected:
    // Fixtures unload every window around each test, so single instances and counts start empty.
    void SetUp() override { unloadEverything(); }
    void TearDown() override { unloadEverything(); }
};

} // namespace

TEST_F(Registry, OneInstanceLoadedHiddenAndReadingNeverLoads)
{
    // find<>, isLoaded<> and findByName only read the registry; none of them creates or loads a
    // window.
    EXPECT_EQ(find<ProbeA>(), nullptr);
    EXPECT_FALSE(isLoaded<ProbeA>());
    EXPECT_EQ(findByName("frm_A"), nullptr);
    EXPECT_TRUE(events().isEmpty()) << "reading another window's state never loads it";

    ProbeA* a = instance<ProbeA>();
    EXPECT_EQ(instance<ProbeA>(), a);
    EXPECT_EQ(find<ProbeA>(), a);
    EXPECT_EQ(findByName("frm_A"), a);
    EXPECT_EQ(a->objectName(), "frm_A");
    EXPECT_EQ(events(), QStringList{"frm_A:load"});

    // Unloading removes the single instance at once, without waiting for deferred deletion.
    a->unload();
    EXPECT_EQ(find<ProbeA>(), nullptr) << "an unloaded window is gone at once";
    ProbeA* again = instance<ProbeA>();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(count("frm_A:load"), 2) << "the next request loads a fresh window";
}

TEST_F(Registry, WindowsThatExistManyTimesAreCreatedAnewAndTracked)
{
    // Each createNew gives a distinct window, and none of them is loaded before it is shown.
    Popup* p1 = createNew<Popup>();
    Popup* p2 = createNew<Popup>();
    EXPECT_NE(p1, p2);
    EXPECT_TRUE(events().isEmpty()) << "created, not loaded until shown";
    p1->show();
    p2->show();
    EXPECT_EQ(count("frm_Popup:load"), 2);
    // The instances list keeps creation order, p1 before p2.
    EXPECT_EQ(instances("frm_Popup"), (QList<Form*>{p1, p2}));
    EXPECT_EQ(find<Popup>(), nullptr) << "the many are not the single instance";
    EXPECT_TRUE(p1->isManyInstance());

    // instance<Popup> keeps its own single instance apart from the many-instance windows of the
    // same name.
    Popup* single = instance<Popup>();
    EXPECT_NE(single, p1);
    EXPECT_FALSE(single->isManyInstance());

    p1->unload();
    EXPECT_EQ(instances("frm_Popup"), QList<Form*>{p2});
}

TEST_F(Registry, WindowsOpenByTypeThroughTheFactoryOfTheirName)
{
    // An unknown name returns null instead of throwing.
    EXPECT_EQ(instanceByName("frm_Nowhere"), nullptr) << "a name without a factory makes nothing";
    EXPECT_EQ(nameOf<ProbeC>(), QString()) << "registered under no name";

    registerForm<ProbeD>("frm_D");
    EXPECT_EQ(nameOf<ProbeD>(), "frm_D");
    EXPECT_EQ(loaded<ProbeD>(), nullptr);
    // show<> loads the registered type as its single instance and shows it.
    show<ProbeD>();
    ProbeD* d = find<ProbeD>();
    ASSERT_NE(d, nullptr) << "a window shown by its type is the one instance";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(loaded<ProbeD>(), d);
    // load<> on a window that is already loaded returns that window without a second Load.
    EXPECT_EQ(load<ProbeD>(), d);
    EXPECT_EQ(instanceByName("frm_D"), d);
    EXPECT_EQ(count("frm_D:load"), 1);
    d->unload();

    // A window standing in under the name opens in its place, hidden when only loaded.
    struct StandIn : Probe {
        StandIn() : Probe("frm_D") {}
    };
    // A factory registered under the same name replaces ProbeD's; load<ProbeD> then goes through
    // the name and builds a StandIn.
    registerForm("frm_D", [] { return new StandIn; });
    Form* standIn = load<ProbeD>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(dynamic_cast<ProbeD*>(standIn), nullptr);
    EXPECT_FALSE(standIn->isVisible());
    EXPECT_EQ(loaded<ProbeD>(), standIn);
    EXPECT_EQ(find<ProbeD>(), nullptr);
    // The original registration is put back for the rest of the test.
    registerForm<ProbeD>("frm_D");

    // A type registered under no name is made as instance<T>() makes it.
    show<ProbeC>(ShowMode::Modeless);
    EXPECT_TRUE(find<ProbeC>() && find<ProbeC>()->isVisible());
    EXPECT_EQ(loaded<ProbeC>(), find<ProbeC>());
    Form* many = createNewOf<Popup>();
    EXPECT_TRUE(many->isManyInstance());

    registerForm<Failing>("frm_Failing");
    // show<> passes on the Load's exception, and the half-loaded window does not stay registered.
    EXPECT_THROW(show<Failing>(), std::runtime_error);
    EXPECT_EQ(loaded<Failing>(), nullptr) << "the half-loaded window is discarded";
}

TEST_F(Registry, UnloadOthersFollowsTheOrderAndKeepsTheNamedManyInstanceWindows)
{
    ProbeA* main = instance<ProbeA>();
    instance<ProbeB>();
    instance<ProbeC>();
    instance<ProbeD>(); // in no list: unloaded after the listed ones
    instance<Popup>();  // the single instance of a many-instance kind
    QPointer<Popup> firing1 = createNew<Popup>();
    QPointer<Popup> firing2 = createNew<Popup>();
    firing1->show();
    firing2->show();
    QPointer<Snooze> snooze = createNew<Snooze>();
    snooze->show();
    QPointer<Snooze> message1 = createNew<Snooze>();
    message1->show();
    events().clear();

    // Unload order follows the list, skipping the caller's frm_A; both Snooze windows go in turn,
    // the single Popup goes while the many Popups are kept, and the unlisted frm_D goes last,
    // giving the event list below.
    unloadOthers(main, {"frm_C", "frm_Snooze", "frm_A", "frm_Popup", "frm_B"}, {"frm_Popup"});

    EXPECT_EQ(events(), (QStringList{"frm_C:unload", "frm_Snooze:unload", "frm_Snooze:unload", "frm_Popup:unload",
                                     "frm_B:unload", "frm_D:unload"}));
    EXPECT_EQ(find<ProbeA>(), main) << "the caller stays";
    EXPECT_EQ(instances("frm_Popup").size(), 2) << "the kept many-instance windows stay";
    EXPECT_TRUE(firing1->isVisible());
    EXPECT_TRUE(instances("frm_Snooze").isEmpty());
}
