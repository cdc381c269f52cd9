#pragma once
// The program's lock: the automatic lock's idle count and the unloading of
// every other window when the program locks.
//
//   lock->configure(row);       // Auto_Lock and Time_Lock of the settings row: on or off, the idle time
//   connect(lock, &ProgramLock::due, this, &frm_Main::lockProgram);
//   lock->unloadWindows(this);  // the lock itself: every other window, in LockOrder()
//
// TLock ticks each second while the automatic lock is on and counts the idle
// seconds (modMain.Idle_Count); when they reach the idle time it stops and
// tells.
#include "app/common/settings_row.h"

#include <QObject>
#include <QStringList>

namespace plat::forms {
class Form;
class Timer;
} // namespace plat::forms

class ProgramLock : public QObject {
    Q_OBJECT

public:
    explicit ProgramLock(QObject* parent);

    plat::forms::Timer* TLock = nullptr; // 1 s, while Auto_Lock

    // Takes Auto_Lock and Time_Lock of the settings row: the timer runs while
    // Auto_Lock is on.
    void configure(const common::SettingRow& row);
    // Takes only the idle time.
    void setIdleTime(const common::SettingRow& row);
    void stop();
    // The idle time in seconds: Time_Lock times 60, as last read.
    double lockSeconds() const { return lockSeconds_; }

    // The windows the lock unloads, in its order: a list of window classes
    // (common::windowNames).
    static const QStringList& LockOrder();
    // Unloads every window but `main`, in LockOrder() and then the rest; the
    // reminder pop-ups and their snooze dialogs stay open.
    static void unloadWindows(const plat::forms::Form* main);

signals:
    // The idle time has passed.
    void due();

private:
    void count();

    double lockSeconds_ = 60;
};
