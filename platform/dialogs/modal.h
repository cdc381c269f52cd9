#pragma once
// Shared by the message box and the dialogs: running a dialog over an owner
// window that may be unloaded meanwhile.
#include <QPointer>

class QDialog;
class QWidget;

namespace plat::dialogs::detail {

// The owner's window has been unloaded or destroyed (false for no owner).
bool ownerGone(const QWidget* ownerAtStart, const QPointer<QWidget>& owner);

// The widget whose window the dialog belongs to.
QWidget* ownerWindow(QWidget* owner);

// Runs dlg modally over the owner's window (centred on it inside the
// desktop's free area, closed at once when that window unloads). Returns dlg's result; `gone` tells whether the
// owner went away meanwhile.
int runModal(QDialog& dlg, QWidget* owner, bool& gone);

// True on the platform where nobody can answer a real dialog.
bool headless();

} // namespace plat::dialogs::detail
