#pragma once
// Placing controls at the positions of the window designs, in twips.
//
//   plat::forms::place(cmd_Add, 3615, 1920, 840, 795);    // x, y, width, height
//   plat::forms::moveTw(PMonasebat, 150, gridHeight + 80);
//   QRectF r = plat::forms::geometryTw(STab);
//
// Positions are from the top-left corner of the container, as the designs give
// them (the designs do not mirror positions for right-to-left windows). For a
// control placed directly on a Form they count from the Form's client area,
// inside its border. Screen sizes are in twips too (15 to a pixel).
#include <QRect>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace plat::forms {

void place(QWidget* w, double x, double y, double width, double height);
void moveTw(QWidget* w, double x, double y);
void resizeTw(QWidget* w, double width, double height);
// The control's geometry in twips, in the same coordinates that place() takes;
// for a window, its place on the screen and its outer size.
QRectF geometryTw(const QWidget* w);

// The primary screen's size in twips.
QSizeF screenSizeTw();
// The desktop's area for windows: the primary screen without its panels, in
// pixels and in twips.
QRect desktopArea();
QRectF desktopAreaTw();

} // namespace plat::forms
