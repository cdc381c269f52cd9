#pragma once
// A share that stops answering, as the database engine meets it: a hard-mounted
// network share whose server has gone, where every look-up, read, write or
// lock of a file blocks until the server comes back.
//
//   testsupport::DeadShare share(dir.path());   // before the files there are opened
//   share.stopAnswering();                      // from now on every call there waits...
//   share.answerAgain();                        // ...until this
//   EXPECT_EQ(share.windowThreadCalls(), 0);
//
// It stands between the engine and the file system (the engine's default file
// layer from its construction on) and watches the files under one folder.
// A call of the window's thread that meets the share dead is never let wait
// (the test would hang): it fails at once as an I/O error and is counted, so a
// test fails instead. The calls of other threads wait; the destructor answers
// them. Files elsewhere pass straight through.
#include <QString>

namespace testsupport {

class DeadShare {
public:
    explicit DeadShare(const QString& folder);
    ~DeadShare();
    DeadShare(const DeadShare&) = delete;
    DeadShare& operator=(const DeadShare&) = delete;

    void stopAnswering();
    void answerAgain();

    // Calls of the window's thread that met the share dead.
    int windowThreadCalls() const;
    // Calls of other threads waiting for the share now.
    int waitingCalls() const;
};

} // namespace testsupport
