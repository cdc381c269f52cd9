// The registry: single instances, windows that exist many times, windows
// reached by name, and the lock's unload of every other window.
#include "probe.h"

#include "platform/forms/builders.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

using namespace plat::forms;
using namespace formtest;

namespace {

class Registry : public ::testing::Test {
protected:
    void SetUp() override { unloadEverything(); }
    void TearDown() override { unloadEverything(); }
};

} // namespace

TEST_F(Registry, OneInstanceLoadedHiddenAndReadingNeverLoads)
{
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

    a->unload();
    EXPECT_EQ(find<ProbeA>(), nullptr) << "an unloaded window is gone at once";
    ProbeA* again = instance<ProbeA>();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(count("frm_A:load"), 2) << "the next request loads a fresh window";
}

TEST_F(Registry, WindowsThatExistManyTimesAreCreatedAnewAndTracked)
{
    Popup* p1 = createNew<Popup>();
    Popup* p2 = createNew<Popup>();
    EXPECT_NE(p1, p2);
    EXPECT_TRUE(events().isEmpty()) << "created, not loaded until shown";
    p1->show();
    p2->show();
    EXPECT_EQ(count("frm_Popup:load"), 2);
    EXPECT_EQ(instances("frm_Popup"), (QList<Form*>{p1, p2}));
    EXPECT_EQ(find<Popup>(), nullptr) << "the many are not the single instance";
    EXPECT_TRUE(p1->isManyInstance());

    Popup* single = instance<Popup>();
    EXPECT_NE(single, p1);
    EXPECT_FALSE(single->isManyInstance());

    p1->unload();
    EXPECT_EQ(instances("frm_Popup"), QList<Form*>{p2});
}

TEST_F(Registry, NamesReachWindowsThroughFactories)
{
    EXPECT_FALSE(showByName("frm_Nowhere")) << "a name without a factory does nothing";
    EXPECT_EQ(instanceByName("frm_Nowhere"), nullptr);

    registerForm<ProbeD>("frm_D");
    EXPECT_TRUE(hasFactory("frm_D"));
    EXPECT_TRUE(showByName("frm_D"));
    ProbeD* d = find<ProbeD>();
    ASSERT_NE(d, nullptr) << "a window shown by name is the same single instance";
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(instanceByName("frm_D"), d);
    EXPECT_EQ(count("frm_D:load"), 1);

    registerForm("frm_Failing", [] { return new Failing; });
    EXPECT_THROW(showByName("frm_Failing"), std::runtime_error);
}

TEST_F(Registry, AWriteByNameLoadsTheWindowHiddenAndSetsTheControlsValue)
{
    struct Fax : Probe {
        Fax() : Probe("frm_Fax")
        {
            named(new QLineEdit(this), "T1");
            named(new QCheckBox(this), "Check1");
            named(new QFrame(this), "Frame1");
        }
    };
    EXPECT_FALSE(writeByName("frm_Fax", "T1", "x")) << "no window of that name yet";
    registerForm<Fax>("frm_Fax");
    const QList<std::pair<QString, QVariant>> writes = {{"T1", QStringLiteral("علی")}, {"Check1", true}};
    for (const auto& [control, value] : writes)
        EXPECT_TRUE(writeByName("frm_Fax", control, value)) << control.toStdString();
    Form* fax = findByName("frm_Fax");
    ASSERT_NE(fax, nullptr);
    EXPECT_FALSE(fax->isVisible()) << "loaded hidden";
    EXPECT_EQ(count("frm_Fax:load"), 1);
    EXPECT_EQ(fax->findChild<QLineEdit*>("T1")->text(), QStringLiteral("علی"));
    EXPECT_TRUE(fax->findChild<QCheckBox*>("Check1")->isChecked());
    EXPECT_FALSE(writeByName("frm_Fax", "T9", "x")) << "a misspelt control is found out";
    EXPECT_FALSE(writeByName("frm_Fax", "Frame1", "x")) << "a control that holds no value";
    registerForm("frm_Fax", {});
    EXPECT_FALSE(hasFactory("frm_Fax"));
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

    unloadOthers(main, {"frm_C", "frm_Snooze", "frm_A", "frm_Popup", "frm_B"}, {"frm_Popup"});

    EXPECT_EQ(events(), (QStringList{"frm_C:unload", "frm_Snooze:unload", "frm_Snooze:unload", "frm_Popup:unload",
                                     "frm_B:unload", "frm_D:unload"}));
    EXPECT_EQ(find<ProbeA>(), main) << "the caller stays";
    EXPECT_EQ(instances("frm_Popup").size(), 2) << "the kept many-instance windows stay";
    EXPECT_TRUE(firing1->isVisible());
    EXPECT_TRUE(instances("frm_Snooze").isEmpty());
}
