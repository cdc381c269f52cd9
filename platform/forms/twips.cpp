/*
 * Converts the twip coordinates of the window designs to pixel geometry and back. For a control
 * whose direct parent is a Form, the Form's clientOffset() is added to the position so that it
 * counts from inside the border; sizes get no offset. The desktop helpers fall back to 1024 by 768
 * pixels when there is no primary screen.
 */
#include "platform/forms/twips.h"

#include "platform/core/units.h"
#include "platform/forms/form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace plat::forms {

namespace {

// Only the direct parent is checked, so controls inside nested containers and a null widget get 0.
int offsetFor(const QWidget* w)
{
    const auto* f = w ? qobject_cast<const Form*>(w->parentWidget()) : nullptr;
    return f ? f->clientOffset() : 0;
}

} // namespace

void place(QWidget* w, double x, double y, double width, double height)
{
    const int o = offsetFor(w);
    w->setGeometry(twipsToPx(x) + o, twipsToPx(y) + o, twipsToPx(width), twipsToPx(height));
}

void moveTw(QWidget* w, double x, double y)
{
    const int o = offsetFor(w);
    w->move(twipsToPx(x) + o, twipsToPx(y) + o);
}

void resizeTw(QWidget* w, double width, double height)
{
    // Sizes are never offset, only positions.
    w->resize(twipsToPx(width), twipsToPx(height));
}

QRectF geometryTw(const QWidget* w)
{
    // A window reports its outer frame and no offset. A child has the same offset that place()
    // added taken away, so geometryTw() returns what place() took, up to pixel rounding.
    QRect g = w->isWindow() ? w->frameGeometry() : w->geometry();
    if (!w->isWindow())
        g.translate(-offsetFor(w), -offsetFor(w));
    return QRectF(pxToTwips(g.x()), pxToTwips(g.y()), pxToTwips(g.width()), pxToTwips(g.height()));
}

QRect desktopArea()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRectF desktopAreaTw()
{
    const QRect r = desktopArea();
    return QRectF(pxToTwips(r.x()), pxToTwips(r.y()), pxToTwips(r.width()), pxToTwips(r.height()));
}

QSizeF screenSizeTw()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Whole screen geometry, panels included, unlike desktopArea().
    const QSize px = s ? s->geometry().size() : QSize(1024, 768);
    return QSizeF(pxToTwips(px.width()), pxToTwips(px.height()));
}

} // namespace plat::forms
