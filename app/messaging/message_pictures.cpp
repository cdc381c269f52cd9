/*
 * Paints the new-message pop-up's background in code: a white-to-pale-blue vertical gradient with
 * a small outlined envelope.
 */
#include "app/messaging/message_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace messaging {

QPixmap popupBackground(const QSize& size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sheet(0, 0, 0, size.height());
    sheet.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    sheet.setColorAt(1, QColor(0xE4, 0xEC, 0xF6));
    p.fillRect(pm.rect(), sheet);
    // Below the text, in the lower right corner (the reply button stands at the left).
    const double h = size.height() * 0.09, w = h * 1.5;
    const QRectF envelope(size.width() * 0.96 - w, size.height() * 0.965 - h, w, h);
    p.setPen(QPen(QColor(0x9F, 0xB4, 0xD0), qMax(1.0, w / 40)));
    p.setBrush(QColor(0xF4, 0xF7, 0xFB));
    p.drawRoundedRect(envelope, w / 30, w / 30);
    QPainterPath flap;
    flap.moveTo(envelope.topLeft());
    flap.lineTo(envelope.center().x(), envelope.top() + h * 0.55);
    flap.lineTo(envelope.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    return pm;
}

} // namespace messaging
