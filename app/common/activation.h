#pragma once
// What a window that shows a record handed to it reads again when it becomes
// active (the rights and the settings are read when told, never here). Its
// first activation comes inside the command that shows it and reads as that
// command does. A later one, when the user comes back to the window (a window
// over it closed, a click into it), is no command of the user's and never
// waits long for the contacts file in use: a server file is first asked
// whether it answers at once, and the reading then waits for another PC's
// lock only as the timers do (contactsFile::ShortWaitMs). When it could not
// read (the file held, the server silent) the window keeps what it showed and
// nothing is said; another failure is logged.
//
//   if (common::activationOf(this) == common::Activation::First)
//       common::guard(this, [&] { showRecord(); });
//   else
//       common::readOnReturn(this, "reading the record", [&] { showRecord(); });
#include "app/common/rights.h"

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace common {

enum class Activation { First, Return };
// First at the first call for a window, Return afterwards (one call per activation).
Activation activationOf(QWidget* window);

// Runs `read` as a return reads (above); true when it read.
bool readOnReturn(const QObject* owner, const char* what, const std::function<void()>& read);

// The logged-in user's rights, read as readOnReturn reads, for a window that
// a timer opens (no command of the user's); nullopt when they were not read.
std::optional<UserRights> rightsWithoutWaiting(const QObject* owner);

} // namespace common
