#pragma once
// The picture of the message windows, drawn in code.
#include <QPixmap>
#include <QSize>

namespace messaging {

// The new-message pop-up's background: a pale sheet with a faint envelope in
// its lower right corner.
QPixmap popupBackground(const QSize& sizePx);

} // namespace messaging
