#pragma once
// The pictures of the reminder windows, drawn in code, and the theme colour
// they share.
#include <QPixmap>

namespace plat::data {
class DataControl;
}

namespace reminders {

// The snooze picture of the pop-up's caption strip: a white clock with
// transparent parts, through which the strip's colour shows.
QPixmap pauseGlyph();

// The fixed picture beside the pop-up's text: a bell.
QPixmap bellPicture(int sizePx);

// The colour theme of the settings row that `setting` holds open; the design
// colour of the strips when it cannot be read.
qint64 themeColor(const plat::data::DataControl* setting);

} // namespace reminders
