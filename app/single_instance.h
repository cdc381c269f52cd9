#pragma once
// The guard against a second running instance of the program: an exclusive
// lock on a file in the program folder, held while the process lives. The
// system drops the lock when the process ends, also when it crashes, so a
// crashed instance never keeps the next one out.
#include <QString>

class SingleInstance {
public:
    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock of the program folder; false when another instance holds it.
    bool acquire(const QString& programFolder);
    void release();

private:
    int fd_ = -1;
};

// The lock of this process (taken by the splash).
SingleInstance& programInstance();
