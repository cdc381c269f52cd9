#pragma once
// The error guard around every command of a window that reads or writes.
//
//   common::guard(this, [&] { Contact->refresh(); });                 // DataFailure on failure
//   if (!common::guard(this, [&] { rs->update(); }, texts::SaveFailed)) return;
//   common::guard(this, f, {messages::SaveFailed, messages::RowChanged});   // with the text for a
//                                                                           // row changed elsewhere
//   common::logOnly(this, "reading the message", [&] { ... });        // a step whose failure the
//                                                                       // user is not shown
//
// guard() runs f and gives true; when f throws, it logs the failure with the
// window's name, shows the error box (title "!خطا", one OK button) with the
// failure's text (ServerNoAnswer when the server did not answer), and gives false. A write that met a row changed or deleted
// by someone else meanwhile shows `rowChanged` when the text has one. When the
// window was unloaded meanwhile (the lock during a nested loop) nothing is
// shown. The window's object stays valid until guard() returns.
//
// logOnly() runs f and gives true; when f throws, it only logs the failure and
// gives false. The caller tells the user itself (a box of its own, a sign), or
// the step is the program's own work that is tried again later: a comment at
// the call says which.
#include "platform/forms/form.h"

#include <QString>

#include <exception>
#include <utility>

class QWidget;

namespace common {

// A reading or writing of the databases failed.
inline const QString DataFailure = QStringLiteral(".خطا در دسترسي به پايگاه داده");
// The server's share did not answer in time (contacts_file.h): whatever the
// command's own text, this is what the box says.
inline const QString ServerNoAnswer = QStringLiteral(".سرور شبکه پاسخ نمي دهد");

struct FailureText {
    FailureText(const QString& message) : message(message) {}
    FailureText(const QString& message, const QString& rowChanged) : message(message), rowChanged(rowChanged) {}

    QString message;    // the error box's prompt
    QString rowChanged; // the prompt for a row changed or deleted elsewhere; empty: `message`
};

// Logs the failure and shows its error box over the owner's window (nothing
// when that window is gone).
void showFailure(QWidget* owner, std::exception_ptr failure, const FailureText& text);
// Logs the failure as a step of `owner` that went wrong.
void logFailure(const QObject* owner, const char* what, std::exception_ptr failure);
// The same for the program's own looks at the contacts file, which say
// nothing when another PC held it or the server did not answer: a later one
// tries again.
void logUnlessHeld(const QObject* owner, const char* what, std::exception_ptr failure);

template <class F>
bool guard(QWidget* owner, F&& f, const FailureText& text = DataFailure)
{
    plat::forms::KeepAlive keep(owner);
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        showFailure(owner, std::current_exception(), text);
        return false;
    }
}

template <class F>
bool logOnly(const QObject* owner, const char* what, F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        logFailure(owner, what, std::current_exception());
        return false;
    }
}

} // namespace common
