/*
 * Turns a stored colour number into a QColor and back. A value with the top bit set is looked up
 * in the application palette by its low-byte index, and any other value is split into red, green
 * and blue bytes.
 */
#include "platform/core/units.h"

#include <QGuiApplication>
#include <QPalette>

namespace plat {

namespace {

QColor systemColor(int index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0x05: return pal.color(QPalette::Base);            // window background
    case 0x08: return pal.color(QPalette::Text);            // window text
    case 0x0D: return pal.color(QPalette::Highlight);
    case 0x0E: return pal.color(QPalette::HighlightedText);
    case 0x11: return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 0x12: return pal.color(QPalette::ButtonText);
    case 0x0F:                                                // button face
    default: return pal.color(QPalette::Button);
    }
}

} // namespace

QColor storedColor(qint64 value)
{
    const quint32 v = quint32(value);
    // Example: 0x8000000D has the top bit set, so its low byte 0x0D gives the palette's highlight;
    // 0x00FF0000 gives red 0, green 0, blue 255.
    if (v & 0x80000000u)
        return systemColor(int(v & 0xFF));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint64 toStoredColor(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

} // namespace plat
