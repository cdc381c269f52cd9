#pragma once
// The window timer.
//
//   auto* t = new plat::forms::Timer(this, 10000, true);  // parent, interval ms, enabled
//   connect(t, &plat::forms::Timer::tick, this, &frm_Main::TReminder_Timer);
//
// A tick never re-enters itself: while a tick runs (for instance one that shows
// a modal box), further ticks of the same timer are skipped; the next one comes
// after the running tick has returned. An exception leaving a tick is caught
// and reported on stderr; the timer goes on. The window that holds the timer
// stays alive while a tick runs, and its unload stops the timer.
//
// Tests run a tick at once with fire() (false when a tick is running).
// Interval 0 means no ticks, as does enabled false.
#include <QObject>
#include <QTimer>

namespace plat::forms {

class Timer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)

public:
    explicit Timer(QObject* parent = nullptr, int intervalMs = 0, bool enabled = false);

    int interval() const { return interval_; }
    // A new interval starts the count anew.
    void setInterval(int ms);
    bool isEnabled() const { return enabled_; }
    // Enabling a running timer changes nothing; disabling stops it.
    void setEnabled(bool on);

    // Runs one tick now; false when a tick of this timer is running.
    bool fire();
    bool isTicking() const { return inTick_; }

signals:
    void tick();

private:
    void restart();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    bool inTick_ = false;
};

} // namespace plat::forms
