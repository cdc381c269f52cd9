/*
 * Builds the caption-strip frame of a window and keeps it working. buildFrame() creates the four
 * strips as children of the window and puts the caption label and the optional close picture on
 * S1. It then attaches two event filters: FrameLayout, owned by the window, re-docks the strips on
 * every resize, and CaptionDrag, owned by S1, turns left-button drags on S1 into window moves.
 * isDragging() finds that CaptionDrag again by looking under the window's direct child named S1,
 * so the names given in strip() must stay as they are.
 */
#include "platform/forms/frame.h"

#include "platform/core/units.h"
#include "platform/forms/builders.h"
#include "platform/forms/fonts.h"
#include "platform/forms/form.h"
#include "platform/forms/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace plat::forms {

namespace {

// Strip sizes and the close picture's place, all in twips; they are turned into pixels only when
// the layout runs.
constexpr double CaptionHeightTw = 435;
constexpr double BottomHeightTw = 75;
constexpr double CaptionXTw = 90;
constexpr double CaptionYTw = 90;
constexpr double ExitSizeTw = StripPictureTw;
constexpr double ExitTopTw = 100;
constexpr double ExitRightGapTw = 120; // from the picture's right edge to the strip's end

// A white X running from 30% to 70% of the picture's side, drawn inside the rounded frame that
// stripPicture() gives every strip picture.
QPixmap closeGlyph()
{
    return stripPicture(twipsToPx(ExitSizeTw), [](QPainter& p, double s) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        const double a = s * 0.3, b = s * 0.7;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(b, a), QPointF(a, b));
    });
}

// Keeps the strips docked to the window's edges.
class FrameLayout : public QObject {
public:
    FrameLayout(Form* window, const Frame& frame, double edgeTw)
        : QObject(window), window_(window), frame_(frame), edgeTw_(edgeTw)
    {
        // The layout runs once here, so the strips have their places before the first resize
        // arrives.
        window->installEventFilter(this);
        relayout();
    }

    void relayout()
    {
        const QRect c = window_->clientRect();
        const int top = twipsToPx(CaptionHeightTw);
        const int bottom = twipsToPx(BottomHeightTw);
        const int edge = twipsToPx(edgeTw_);
        // The side strips fill the height left between the caption strip and the bottom strip.
        // qMax keeps that height at zero when the window is shorter than the two strips together.
        const int middle = qMax(0, c.height() - top - bottom);
        frame_.S1->setGeometry(c.x(), c.y(), c.width(), top);
        frame_.S3->setGeometry(c.x(), c.y() + c.height() - bottom, c.width(), bottom);
        frame_.S2->setGeometry(c.x(), c.y() + top, edge, middle);
        frame_.S4->setGeometry(c.x() + c.width() - edge, c.y() + top, edge, middle);
        if (frame_.cmd_Exit) {
            const int s = twipsToPx(ExitSizeTw);
            // cmd_Exit is a child of S1, so its x is in S1 coordinates, where S1's width equals
            // the client width. The picture's right edge therefore ends ExitRightGapTw (120 twips)
            // before the strip's end.
            frame_.cmd_Exit->setGeometry(c.width() - s - twipsToPx(ExitRightGapTw), twipsToPx(ExitTopTw), s, s);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == window_ && e->type() == QEvent::Resize)
            relayout();
        // The event is never consumed, so the window still handles its own resize.
        return false;
    }

private:
    Form* window_;
    Frame frame_;
    double edgeTw_;
};

// The drag on the caption strip: MouseDown, MouseMove and MouseUp of S1 with
// this window's own Move_On, Move_X and Move_Y.
class CaptionDrag : public QObject {
public:
    // Parented to S1, so it is destroyed with the strip; isDragging() relies on finding it among
    // S1's children.
    CaptionDrag(QWidget* strip, QWidget* window) : QObject(strip), strip_(strip), window_(window)
    {
        setObjectName("captionDrag");
        strip->installEventFilter(this);
    }

    bool Move_On = false;
    int Move_X = 0;
    int Move_Y = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != strip_)
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress: mouseDown(static_cast<QMouseEvent*>(e)); break;
        case QEvent::MouseMove: mouseMove(static_cast<QMouseEvent*>(e)); break;
        case QEvent::MouseButtonRelease: mouseUp(); break;
        default: break;
        }
        // The strip still receives every mouse event after this filter has looked at it.
        return false;
    }

private:
    // The pointer's place on the strip in twips, taken from its screen
    // position, so that a move that the window system has not finished yet
    // does not disturb the next one.
    QPointF onStrip(const QMouseEvent* e) const
    {
        const QPointF local = e->globalPosition() - QPointF(strip_->mapToGlobal(QPoint(0, 0)));
        return local * TwipsPerPixel;
    }

    void mouseDown(const QMouseEvent* e)
    {
        const QPointF t = onStrip(e);
        // A press counts only where x is under 20000 twips and y is under 600 or over 6000 twips;
        // any other press leaves the drag state as it was.
        if (!(t.x() < 20000 && (t.y() < 600 || t.y() > 6000)))
            return;
        if (e->button() == Qt::LeftButton) {
            window_->setCursor(Qt::SizeAllCursor);
            Move_On = true;
            Move_X = qRound(t.x());
            Move_Y = qRound(t.y());
        } else {
            // Any button other than the left one ends a drag under way and restores the window's
            // cursor.
            Move_On = false;
            window_->unsetCursor();
        }
    }

    void mouseMove(const QMouseEvent* e)
    {
        if (!Move_On)
            return;
        const QPointF t = onStrip(e);
        // The strip moves with the window, so after each move the pointer is back at its press
        // offset on the strip and the difference holds only the new motion. Example: pressed at
        // 300, 200 twips with the pointer now at 450, 200, the window moves 150 twips' worth of
        // pixels to the right and the pointer again sits at 300, 200 on the strip.
        const QPoint d(twipsToPx(t.x() - Move_X), twipsToPx(t.y() - Move_Y));
        // No move is made when the motion rounds to no whole pixel.
        if (!d.isNull())
            window_->move(window_->pos() + d);
    }

    void mouseUp()
    {
        Move_On = false;
        window_->unsetCursor();
    }

    QWidget* strip_;
    QWidget* window_;
};

PictureBox* strip(Form* window, const char* name)
{
    // Owned by the window; the name is what isDragging() and the theme declaration in buildFrame()
    // look up.
    auto* s = new PictureBox(window);
    s->setObjectName(name);
    s->setBackColor(DesignStripColor);
    return s;
}

} // namespace

Frame buildFrame(Form* window, const QString& caption, FrameStyle style)
{
    window->setBackColor(DesignBackColor);
    Frame f;
    f.S1 = strip(window, "S1");
    f.S2 = strip(window, "S2");
    f.S3 = strip(window, "S3");
    f.S4 = strip(window, "S4");

    f.LCaption = new Label(caption, f.S1);
    f.LCaption->setObjectName("LCaption");
    f.LCaption->setFont(designFont("Tahoma", 9.75, true));
    f.LCaption->setForeColor(White);
    rightToLeftText(f.LCaption);
    f.LCaption->move(twipsToPx(CaptionXTw), twipsToPx(CaptionYTw));
    f.LCaption->adjustSize();

    declareThemed(window, {{QStringLiteral("S1"), ThemePart::Back},
                           {QStringLiteral("S2"), ThemePart::Back},
                           {QStringLiteral("S3"), ThemePart::Back},
                           {QStringLiteral("S4"), ThemePart::Back}});
    // Placed at the strip's end by the layout, which follows the window's width.
    if (style.closePicture)
        f.cmd_Exit = stripPictureBox(window, f, QStringLiteral("cmd_Exit"), {}, closeGlyph(), exitToolTip());
    // Both helpers are owned through their parents (the window and S1), so nothing here keeps or
    // deletes them.
    new FrameLayout(window, f, style.edgeTw);
    new CaptionDrag(f.S1, window);
    return f;
}

QPixmap stripPicture(int sizePx, const std::function<void(QPainter& p, double size)>& sign)
{
    QPixmap pm(sizePx, sizePx);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    // The half-pixel offset and the one pixel taken off the width and height put the 1-pixel pen
    // on pixel centres, which keeps the whole frame inside the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, sizePx - 1, sizePx - 1), 2, 2);
    // The sign is drawn with the same painter, so it inherits the antialiasing and the white
    // 1-pixel pen unless it sets its own.
    sign(p, sizePx);
    return pm;
}

PictureBox* stripPictureBox(Form* window, const Frame& frame, const QString& name, const QRectF& at,
                            const QPixmap& picture, const QString& toolTip)
{
    // Placed on S1 at the given twips. buildFrame() passes an empty rectangle for cmd_Exit and
    // leaves its geometry to FrameLayout.
    auto* box = make<PictureBox>(frame.S1, name, at);
    box->setBackColor(DesignStripColor);
    box->setPicture(picture);
    box->setToolTip(toolTip);
    box->setHandCursor(true);
    declareThemed(window, {{name, ThemePart::Back}});
    return box;
}

bool isDragging(const QWidget* window)
{
    // Only a direct child named S1 counts; a window built without buildFrame() has none and
    // reports no drag.
    const auto* s1 = window->findChild<PictureBox*>("S1", Qt::FindDirectChildrenOnly);
    if (!s1)
        return false;
    for (const QObject* c : s1->children())
        if (const auto* drag = dynamic_cast<const CaptionDrag*>(c))
            return drag->Move_On;
    return false;
}

} // namespace plat::forms
