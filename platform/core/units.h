#pragma once
// Twips and stored colours.
//
// Window geometry is given in twips: 1440 to the inch, 15 to a pixel at 96 dpi.
// Colours are stored as 32-bit numbers &H00BBGGRR (red in the low byte); a value
// with the top bit set names a system colour by its index in the low byte.
#include <QColor>
#include <QtGlobal>

namespace plat {

constexpr int TwipsPerPixel = 15;

constexpr int twipsToPx(double twips) { return int(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
constexpr int pxToTwips(int px) { return px * TwipsPerPixel; }

// &H00BBGGRR -> QColor. System colours (&H800000nn) map to the application palette.
QColor storedColor(qint64 value);
// QColor -> &H00BBGGRR.
qint64 toStoredColor(const QColor& c);

} // namespace plat
