#pragma once
// Pop-ups that may be open several at once (reminders, new messages) stand side
// by side, each in sight.
//
//   void frm_Msg_View::onLoad() { ...; common::placeBesideOthers(this); }
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace plat::forms {
class Form;
}

namespace common {

// Where a new pop-up of `size` stands in the desktop's free `area` beside the
// pop-ups already open (`taken`): the centre when it is free, else the first
// free place of the ring around the centre (below, above, left, right, then
// the corners, a few pixels apart), so that each one can be seen whole; when
// all of them are taken, a step down and left of the centre for each one open,
// its caption strip in sight. Always inside the area where the size allows.
QPoint popupPlace(const QRect& area, const QSize& size, const QList<QRect>& taken);

// Moves a pop-up that is being loaded to its place (popupPlace) beside the open
// pop-ups of its own window name.
void placeBesideOthers(plat::forms::Form* popup);

} // namespace common
