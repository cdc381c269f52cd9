#pragma once
// The contacts file in use (Con_Phone). In network mode it lies on a share
// that may stop answering: every system call that looks the file up or reads
// it then blocks until the share comes back, and a blocked call cannot be
// abandoned. So the window's thread never waits for the file:
//
//  - the timers' looks (new messages, the lock's list of users, a new day's
//    occasions) run on a thread and connection of their own (looks()); the
//    window waits a moment at most for them and takes what they found when it
//    comes, in a copy (plat::data::copyRows);
//  - a command of the user's asks the server whether it answers before its
//    record sets use the file (the database layer's use check, installed
//    here): while it waits the wait cursor shows and the window paints and
//    runs its timers; past noAnswerLimitMs() the command fails with a DbError
//    of kind NoAnswer, which the error guard tells as ServerNoAnswer;
//  - the start opens the server file on a thread of its own (frm_Splash).
//
// When the share answers again, the looks come and the commands work again.
#include <QString>

namespace plat::data {
class Looks;
}

namespace contactsFile {

// How long the program waits for the server to answer: the open at the
// start, the settings' connection test, a command of the user's.
int noAnswerLimitMs();
void setNoAnswerLimitForTests(int ms); // 0: the program's own

// The timers' wait for another PC's lock.
inline constexpr int ShortWaitMs = 100;
// How long the window waits for a look before it goes on without it (the
// look's outcome comes later, or its tick is left to the next one).
inline constexpr int MomentMs = 150;

// True when the contacts file in use is a server file, not this PC's own.
bool serverInUse();

// The looks at the contacts file in use, each waiting ShortWaitMs at most for
// another PC's lock.
plat::data::Looks& looks();

// The start went on with the local file because the server did not answer,
// and the server's file has opened since: told once (takeLateAnswer).
void serverAnsweredLate();
bool takeLateAnswer();

} // namespace contactsFile
