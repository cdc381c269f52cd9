#pragma once
// The pictures of the reminder windows, drawn in code.
#include <QPixmap>

namespace reminders {

// The snooze picture of the pop-up's caption strip: a white clock with
// transparent parts, through which the strip's colour shows.
QPixmap pauseGlyph();

// The fixed picture beside the pop-up's text: a bell.
QPixmap bellPicture(int sizePx);

} // namespace reminders
