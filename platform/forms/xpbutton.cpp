/*
 * Draws the button entirely in paintEvent() from three stored colours. Each setter stores its
 * value and calls update(), and enter and leave events toggle the hover flag that the paint step
 * reads.
 */
#include "platform/forms/xpbutton.h"

#include "platform/core/units.h"

#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace plat::forms {

XPButton::XPButton(QWidget* parent) : QAbstractButton(parent)
{
    // StrongFocus makes the button reachable by Tab and click; WA_Hover brings the hover repaints.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

XPButton::XPButton(const QString& caption, QWidget* parent) : XPButton(parent)
{
    setText(caption);
}

void XPButton::setBackColor(qint64 stored)
{
    back_ = stored;
    update();
}

void XPButton::setSecondColor(qint64 stored)
{
    second_ = stored;
    update();
}

void XPButton::setThemeColor(qint64 stored)
{
    // With both colours equal, the gradient runs from a lighter shade of the theme colour to the
    // colour itself.
    back_ = second_ = stored;
    update();
}

void XPButton::setForeColor(qint64 stored)
{
    fore_ = stored;
    update();
}

QSize XPButton::sizeHint() const
{
    const QSize t = fontMetrics().size(Qt::TextShowMnemonic, text());
    // Leaves 24 pixels of width and 12 of height around the caption.
    return QSize(t.width() + 24, t.height() + 12);
}

void XPButton::enterEvent(QEnterEvent* e)
{
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void XPButton::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void XPButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased border on pixel centres.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top = storedColor(back_).lighter(135);
    QColor bottom = storedColor(second_);
    if (!isEnabled()) {
        // When disabled, fixed greys replace the stored colours.
        top = QColor(0xF4, 0xF4, 0xF0);
        bottom = QColor(0xE0, 0xE0, 0xDA);
    }
    // Pressing swaps the ends, reversing the gradient.
    if (isDown())
        std::swap(top, bottom);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(isEnabled() ? storedColor(second_).darker(170) : QColor(0xC9, 0xC7, 0xBA));
    p.drawRoundedRect(r, 3, 3);
    // The hover ring is drawn inside the border, only when the button is enabled and not pressed.
    if (hover_ && isEnabled() && !isDown()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xF8, 0xB3, 0x30), 2));
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
    QColor ink;
    if (!isEnabled())
        ink = QColor(0xA1, 0xA1, 0x92);
    else if (fore_ >= 0)
        ink = storedColor(fore_);
    else {
        const QColor face = storedColor(second_);
        // Weighted brightness of the face's bottom colour: pure blue (0,0,255) gives about 29, so
        // the caption is white; a grey of 200 gives black.
        const double luma = 0.299 * face.red() + 0.587 * face.green() + 0.114 * face.blue();
        ink = luma < 128 ? Qt::white : Qt::black;
    }
    p.setPen(ink);
    // A pressed caption moves one pixel down and right.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint();
    p.drawText(rect().translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect o;
        o.initFrom(this);
        o.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
}

} // namespace plat::forms
