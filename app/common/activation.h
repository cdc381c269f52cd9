#pragma once
// What a window reads again when it becomes active. Its first activation
// comes inside the command that shows it and reads as that command does. A
// later one, when the user comes back to the window (a window over it closed,
// a click into it), is no command of the user's and never waits long for the
// contacts file in use: a server file is first asked whether it answers at
// once, and the reading then waits for another PC's lock only as the timers
// do (contactsFile::ShortWaitMs). When it could not read (the file held, the
// server silent) the window keeps what it showed and nothing is said; another
// failure is logged.
//
//   if (common::activationOf(this) == common::Activation::First)
//       common::guard(this, [&] { showRecord(); });
//   else
//       common::readOnReturn(this, "reading the record", [&] { showRecord(); });
//
//   if (const auto rights = common::rightsOnActivation(this))   // nullopt: keep what shows
//       common::applyGates(RightsTable(), *rights);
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

// The logged-in user's rights, read again at an activation: the first reads
// as a command (failures are thrown), a return as readOnReturn; nullopt when
// they were not read.
std::optional<UserRights> rightsOnActivation(QWidget* window);
// The same for a window whose every activation is a return (the main window,
// whose rights the login reads).
std::optional<UserRights> rightsOnReturn(const QObject* owner);

} // namespace common
