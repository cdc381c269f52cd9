#pragma once
// The colour theme of the program's windows.
//
//   common::paintTheme(this);               // in onLoad(): the window's themed controls
//   const qint64 k = common::themeColor(this);  // the stored colour, or the design colour
//
// A window declares once, in its constructor, which controls the theme paints
// (plat::forms::declareThemed, theme.h of the window layer; the frame's strips
// and close picture are declared by buildFrame). The settings window's colour
// choice repaints a loaded window with plat::forms::paintTheme(window, k).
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

} // namespace common
