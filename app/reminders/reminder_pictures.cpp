/*
 * Draws the reminder windows' two pictures with QPainter rather than loading image files. The
 * white clock is handed to the platform's strip-picture helper, which supplies the painter and the
 * side length. The gold bell is painted on a transparent square pixmap. Every coordinate in both
 * drawings is a fraction of the side, so one drawing serves any requested size.
 */
#include "app/reminders/reminder_pictures.h"

#include "platform/core/units.h"
#include "platform/forms/frame.h"

#include <QPainter>
#include <QPainterPath>

namespace reminders {

QPixmap pauseGlyph()
{
    return plat::forms::stripPicture(plat::twipsToPx(plat::forms::StripPictureTw), [](QPainter& p, double s) {
        const QPointF c(s / 2.0, s / 2.0);
        const double r = s * 0.32;
        p.setPen(QPen(Qt::white, 1.4));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, -r * 0.75));
        p.drawLine(c, c + QPointF(r * 0.6, 0));
    });
}

QPixmap bellPicture(int sizePx)
{
    const int s = sizePx;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(0xE0, 0xA8, 0x20), edge(0x8A, 0x5A, 0x08);
    QPainterPath bell;
    bell.moveTo(s * 0.50, s * 0.12);
    bell.cubicTo(s * 0.25, s * 0.12, s * 0.24, s * 0.40, s * 0.24, s * 0.55);
    bell.cubicTo(s * 0.24, s * 0.68, s * 0.14, s * 0.72, s * 0.12, s * 0.78);
    bell.lineTo(s * 0.88, s * 0.78);
    bell.cubicTo(s * 0.86, s * 0.72, s * 0.76, s * 0.68, s * 0.76, s * 0.55);
    bell.cubicTo(s * 0.76, s * 0.40, s * 0.75, s * 0.12, s * 0.50, s * 0.12);
    QLinearGradient g(0, 0, s, 0);
    g.setColorAt(0, gold.lighter(140));
    g.setColorAt(1, gold.darker(115));
    p.setBrush(g);
    p.setPen(QPen(edge, qMax(1.0, s / 40.0)));
    p.drawPath(bell);
    p.setBrush(edge);
    p.drawEllipse(QPointF(s * 0.50, s * 0.85), s * 0.08, s * 0.07);
    p.drawEllipse(QPointF(s * 0.50, s * 0.10), s * 0.05, s * 0.05);
    p.setPen(QPen(edge, qMax(1.0, s / 30.0), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so the left arc sweeps from 100° to 180° and
    // the right one from 0° to 80°, drawing short ringing strokes on either side of the bell.
    p.drawArc(QRectF(s * 0.02, s * 0.20, s * 0.22, s * 0.40), 100 * 16, 80 * 16);
    p.drawArc(QRectF(s * 0.76, s * 0.20, s * 0.22, s * 0.40), 0, 80 * 16);
    return pm;
}

} // namespace reminders
