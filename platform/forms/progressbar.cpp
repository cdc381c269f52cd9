/*
 * Paints a rounded frame with a white inside and fills it from the left with gradient blocks in
 * proportion to the value's place in the range. setValue and setRange keep the value inside the
 * range and schedule a repaint.
 */
#include "platform/forms/progressbar.h"

#include "platform/core/units.h"

#include <QLinearGradient>
#include <QPainter>

namespace plat::forms {

XPProgressBar::XPProgressBar(QWidget* parent) : QWidget(parent)
{
    // The bar fills from the left whatever the window's direction.
    setLayoutDirection(Qt::LeftToRight);
}

void XPProgressBar::setValue(int v)
{
    // An out-of-range value is clamped first, and an unchanged value skips the repaint.
    v = qBound(min_, v, max_);
    if (v == value_)
        return;
    value_ = v;
    update();
}

void XPProgressBar::setRange(int min, int max)
{
    min_ = min;
    // max is kept at least min + 1, so paintEvent never divides by zero: setRange(5, 5) gives
    // 5..6.
    max_ = qMax(min + 1, max);
    value_ = qBound(min_, value_, max_);
    update();
}

void XPProgressBar::setColor(qint64 stored)
{
    color_ = stored;
    update();
}

void XPProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(0x68, 0x68, 0x68));
    p.setBrush(Qt::white);
    p.drawRoundedRect(outer, 3, 3);

    const QRect inner = rect().adjusted(3, 3, -3, -3);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    // The product is taken in qint64 so that it cannot overflow; an inner width of 194 at value 50
    // of 0..100 fills 97 pixels.
    const int filled = int(qint64(inner.width()) * (value_ - min_) / (max_ - min_));
    const QColor c = storedColor(color_);
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.lighter(130));
    // Blocks are two thirds of the inner height, at least 4 pixels, with 2-pixel gaps; an inner
    // height of 12 gives 8-pixel blocks, and the last block is cut at the filled width.
    const int block = qMax(4, inner.height() * 2 / 3), gap = 2;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    for (int x = 0; x < filled; x += block + gap)
        p.drawRect(inner.x() + x, inner.y(), qMin(block, filled - x), inner.height());
}

} // namespace plat::forms
