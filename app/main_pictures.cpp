/*
 * Draws the program's pictures with QPainter at run time. Each picture is built from the requested
 * pixel size, and its coordinates are fractions of that size. Most pictures start from a
 * transparent pixmap and paint with antialiasing, and the handset shape is shared by the icon and
 * the logo. AzanBackground paints its gradient over the whole pixmap instead.
 */
#include "app/main_pictures.h"

#include "platform/forms/frame.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap blank(int w, int h)
{
    // A new QPixmap holds no defined pixels until it is filled. The transparent fill leaves
    // see-through corners around rounded shapes.
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// A handset: two rounded ends joined by a bow.
void drawHandset(QPainter& p, const QRectF& r, const QColor& c)
{
    QPainterPath path;
    const double w = r.width(), h = r.height();
    // Every point is a fraction of r; for example, with r at left 10 and 100 wide, the outline
    // starts at x 18. The path runs along the upper bow, down to the right foot, back along the
    // inner curve and up to the left foot, then closes and is filled with no outline.
    path.moveTo(r.left() + 0.08 * w, r.top() + 0.62 * h);
    path.cubicTo(r.left() + 0.05 * w, r.top() + 0.30 * h, r.left() + 0.95 * w, r.top() + 0.30 * h,
                 r.left() + 0.92 * w, r.top() + 0.62 * h);
    path.lineTo(r.left() + 0.70 * w, r.top() + 0.78 * h);
    path.lineTo(r.left() + 0.62 * w, r.top() + 0.58 * h);
    path.cubicTo(r.left() + 0.55 * w, r.top() + 0.52 * h, r.left() + 0.45 * w, r.top() + 0.52 * h,
                 r.left() + 0.38 * w, r.top() + 0.58 * h);
    path.lineTo(r.left() + 0.30 * w, r.top() + 0.78 * h);
    path.closeSubpath();
    p.fillPath(path, c);
}

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    // One pixmap is made for each common size so that QIcon can pick the closest one instead of
    // scaling a single picture.
    for (int s : {16, 24, 32, 48, 64}) {
        QPixmap pm = blank(s, s);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, s);
        g.setColorAt(0, QColor(0, 160, 160));
        g.setColorAt(1, QColor(0, 100, 110));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        // The half-pixel inset puts the edge on pixel centres. The corner radius is 18% of the
        // size, for example 8.64 at 48.
        p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
        // the book's pages on the left, the handset on the right
        p.fillRect(QRectF(s * 0.14, s * 0.18, s * 0.10, s * 0.64), QColor(255, 255, 255, 200));
        drawHandset(p, QRectF(s * 0.28, s * 0.16, s * 0.62, s * 0.62), Qt::white);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap MinimiseGlyph(int px)
{
    return plat::forms::stripPicture(px, [](QPainter& p, double s) {
        // The bar is at least 2 thick: at s 10, 0.12*s is only 1.2, so 2 is used.
        p.fillRect(QRectF(s * 0.28, s * 0.62, s * 0.44, qMax(2.0, s * 0.12)), Qt::white);
    });
}

QPixmap LockGlyph(int px)
{
    QPixmap pm = blank(px, px);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, qMax(2.0, px * 0.1)));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180*16 is the top half of the ellipse, the
    // shackle. The two lines at 0.3 and 0.7 carry its sides down into the body, which starts at
    // 0.46.
    p.drawArc(QRectF(px * 0.3, px * 0.12, px * 0.4, px * 0.5), 0, 180 * 16);
    p.drawLine(QPointF(px * 0.3, px * 0.37), QPointF(px * 0.3, px * 0.48));
    p.drawLine(QPointF(px * 0.7, px * 0.37), QPointF(px * 0.7, px * 0.48));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(px * 0.2, px * 0.46, px * 0.6, px * 0.42), 2, 2);
    p.setBrush(QColor(0, 96, 96));
    // The keyhole, a dark dot over the white body.
    p.drawEllipse(QPointF(px * 0.5, px * 0.63), px * 0.06, px * 0.06);
    return pm;
}

QPixmap KeyPicture(int px)
{
    QPixmap pm = blank(px, px);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(200, 150, 30);
    p.setPen(QPen(gold.darker(130), qMax(1.0, px * 0.04)));
    p.setBrush(gold);
    // The bow ring with a white hole; then the shaft, a slanted four-sided shape toward the bottom
    // right, and two rectangles as its teeth.
    p.drawEllipse(QRectF(px * 0.08, px * 0.08, px * 0.42, px * 0.42));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(px * 0.20, px * 0.20, px * 0.14, px * 0.14));
    p.setBrush(gold);
    QPainterPath shaft;
    shaft.moveTo(px * 0.40, px * 0.34);
    shaft.lineTo(px * 0.90, px * 0.84);
    shaft.lineTo(px * 0.82, px * 0.92);
    shaft.lineTo(px * 0.34, px * 0.42);
    shaft.closeSubpath();
    p.drawPath(shaft);
    p.drawRect(QRectF(px * 0.70, px * 0.76, px * 0.08, px * 0.16));
    p.drawRect(QRectF(px * 0.58, px * 0.64, px * 0.08, px * 0.14));
    return pm;
}

QPixmap CompanyLogo(int px)
{
    QPixmap pm = blank(px, px);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, px, px);
    g.setColorAt(0, QColor(0, 150, 160));
    g.setColorAt(1, QColor(0, 70, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(px * 0.04, px * 0.04, px * 0.92, px * 0.92));
    drawHandset(p, QRectF(px * 0.18, px * 0.14, px * 0.64, px * 0.64), Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    // The font size is a sixth of px but never below 8: px 96 gives 16, and px 32 gives 8 because
    // 32/6 is 5.
    f.setPixelSize(qMax(8, px / 6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, px * 0.62, px, px * 0.26), Qt::AlignCenter, QStringLiteral("zodo"));
    return pm;
}

QPixmap AzanBackground(const QSize& px)
{
    // The pixmap is not filled first, because the gradient covers all of pm.rect(). A grey line is
    // then drawn 6 px above the bottom, inset 8 px on each side.
    QPixmap pm(px);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, px.height());
    g.setColorAt(0, QColor(0xF4, 0xF1, 0xE6));
    g.setColorAt(1, QColor(0xE0, 0xE0, 0xE0));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(QPointF(8, px.height() - 6), QPointF(px.width() - 8, px.height() - 6));
    return pm;
}
