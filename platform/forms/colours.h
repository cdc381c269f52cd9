#pragma once
// The colours of the window designs, as stored (&H00BBGGRR, the form that
// setBackColor(), setForeColor() and the settings row take; plat::storedColor()
// turns one into a QColor). Windows take their colours from here.
#include <QtGlobal>

namespace plat::forms {

// The caption and edge strips and the pictures on them, before a theme (teal).
constexpr qint64 DesignStripColor = 0x00808000;
// The background of the windows and of a box that is switched off (light grey).
constexpr qint64 DesignBackColor = 0x00E0E0E0;
// Frame titles, counts, names to look at and the progress bars (blue).
constexpr qint64 TitleBlue = 0x00C00000;
// Warnings on a window, and Friday in the week strip.
constexpr qint64 DarkRed = 0x000000C0;

constexpr qint64 White = 0x00FFFFFF;
constexpr qint64 Black = 0x00000000;
constexpr qint64 Grey = 0x00808080;
constexpr qint64 SilverGrey = 0x00C0C0C0;
constexpr qint64 DarkGrey = 0x00404040;
constexpr qint64 Blue = 0x00FF0000;
constexpr qint64 DarkBlue = 0x00800000;
constexpr qint64 Green = 0x0000C000;
constexpr qint64 Orange = 0x000040C0;
constexpr qint64 Brown = 0x00004080;
constexpr qint64 Magenta = 0x00C000C0;
constexpr qint64 Maroon = 0x00000040;
constexpr qint64 PaleBlue = 0x00FFC0C0;

} // namespace plat::forms
