/*
 * Windows that record their own Load, Activate and Unload into one process-wide list, so tests can
 * compare the order of lifecycle events across windows. Each Probe override appends "name:event"
 * to events() and then runs an optional hook, so a test can act at that moment. The subclasses
 * differ only in their names, which gives each one its own type for instance<>, createNew<> and
 * find<>. Failing counts its constructions and throws from its Load after recording it.
 * unloadEverything resets both the windows and the list between tests.
 */
#pragma once
// Windows that record their lifecycle, for the tests of the window layer.
#include "platform/forms/form.h"
#include "platform/forms/registry.h"

#include <QApplication>
#include <QStringList>

#include <functional>
#include <ostream>
#include <stdexcept>

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace formtest {

// Every window's Load, Activate and Unload in order: "frm_A:load" ...
inline QStringList& events()
{
    // One static list shared by every Probe and every test; it lasts across tests, so fixtures
    // clear it through unloadEverything.
    static QStringList e;
    return e;
}

inline int count(const QString& event)
{
    // Counts only exact matches, so "frm_A:load" is not counted under "frm_A:activate".
    return int(events().count(event));
}

class Probe : public plat::forms::Form {
public:
    // Every probe starts at 3000 x 2000 twips, and the default border is FixedSingle unless the
    // caller asks for another.
    explicit Probe(const QString& name, Border border = Border::FixedSingle) : Form(name, border)
    {
        setSizeTw(3000, 2000);
    }

    // Optional hooks, run after the event is recorded; when they are empty, only the record is
    // made.
    std::function<void()> whenLoaded;
    std::function<void()> whenActivated;

protected:
    void onLoad() override
    {
        events().append(objectName() + ":load");
        if (whenLoaded)
            whenLoaded();
    }
    void onActivate() override
    {
        events().append(objectName() + ":activate");
        if (whenActivated)
            whenActivated();
    }
    void onUnload() override { events().append(objectName() + ":unload"); }
};

struct ProbeA : Probe {
    ProbeA() : Probe("frm_A") {}
};
struct ProbeB : Probe {
    ProbeB() : Probe("frm_B") {}
};
struct ProbeC : Probe {
    ProbeC() : Probe("frm_C") {}
};
struct ProbeD : Probe {
    ProbeD() : Probe("frm_D") {}
};
struct Popup : Probe {
    Popup() : Probe("frm_Popup") {}
};
struct Snooze : Probe {
    Snooze() : Probe("frm_Snooze") {}
};

inline int& failingBuilt()
{
    static int n = 0;
    return n;
}

struct Failing : Probe {
    // Counted in the constructor, so every window that is built counts, whether or not its Load
    // succeeds.
    Failing() : Probe("frm_Failing") { ++failingBuilt(); }

protected:
    void onLoad() override
    {
        // The load event is recorded before the throw, so events() still shows the attempt.
        Probe::onLoad();
        throw std::runtime_error("database unreadable");
    }
};

// Unloads every window and lets the deletions happen.
inline void unloadEverything()
{
    // A null keeper and an empty order list ask for every window to be unloaded.
    plat::forms::unloadOthers(nullptr, {});
    // Processing is repeated so that events and deletions posted while earlier deletions ran are
    // also carried out before the next test.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    events().clear();
}

} // namespace formtest
