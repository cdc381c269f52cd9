#pragma once
// The colour theme of the program's windows.
//
//   common::paintTheme(this);               // in onLoad(): the window's themed controls
//   const qint64 k = common::themeColor(this);  // the stored colour, or the design colour
//
// A window declares once, in its constructor, which controls the theme paints
// (plat::forms::declareThemed, theme.h of the window layer; the frame's strips
// and close picture are declared by buildFrame). A stored colour is told as
// Change::Theme (setting_changes.h), and the notifier repaints every loaded
// window that declared themed parts: no window is listed anywhere.
#include <QtGlobal>

class QWidget;

namespace plat::forms {
class Form;
}

namespace common {

// Color_Theme of the settings row: its default, the design colour of the
// strips, when the row is missing, the colour is null or the database cannot
// be read; a database that cannot be read is told in an error box over the
// owner's window.
qint64 themeColor(QWidget* owner);

// Paints the window's themed controls with themeColor(window).
void paintTheme(plat::forms::Form* window);

// Paints every loaded window that declared themed parts with the stored
// colour, read once (the notice of Change::Theme); a colour that cannot be
// read is told in an error box and the windows keep theirs.
void repaintThemedWindows();

} // namespace common
