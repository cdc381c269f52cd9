#pragma once
// What the message windows share: the logged-in user's row and rights, the
// colour theme, the pictures drawn in code, the right-to-left text box, and
// the error box of a failed read or write.
#include <QPixmap>
#include <QString>

#include <exception>
#include <utility>

class QPlainTextEdit;
class QWidget;

namespace plat::data {
class DataControl;
}
namespace plat::forms {
class Form;
}

namespace messaging {

// Opens `users` on the logged-in user's tbl_User row (Con_Phone).
void openUserRow(plat::data::DataControl* users);
// True when the user's row holds true in that right; false without a row.
bool right(const plat::data::DataControl* users, const char* column);

// Reads the settings row into `setting` and paints the window's frame with its colour.
void paintTheme(plat::forms::Form* window, plat::data::DataControl* setting);

// A multi-line box laid out right to left, its lines at the right edge.
void rightToLeftText(QPlainTextEdit* box);

// The pop-up's background: a pale sheet with an envelope in its lower left corner.
QPixmap popupBackground(const QSize& sizePx);

// Shows the error box that fits a failure: a refusal of the message tables
// its own text, anything else `fallback`. False when the owner's window was
// unloaded while the box was open (the caller then acts on nothing).
bool showFailure(QWidget* owner, std::exception_ptr e, const QString& fallback);

// Runs f; on a failure shows the fitting error box and gives false.
template <class F>
bool guard(QWidget* owner, F&& f, const QString& fallback)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        showFailure(owner, std::current_exception(), fallback);
        return false;
    }
}

} // namespace messaging
