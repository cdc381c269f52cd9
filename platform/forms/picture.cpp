/*
 * Implements the click rule shared by pictures and labels, the painting of a picture box, and a
 * label's own drawing of plain text. Each control hands its mouse press, release and double-click
 * events to its own ClickRule, which decides when clicked() or doubleClicked() is emitted. A press
 * must arm the rule before a release can count. Label leaves rich text and pixmaps to QLabel and
 * draws plain text itself only when reordering, elision or a set reading order changes the result.
 */
#include "platform/forms/picture.h"

#include "platform/core/persian_text.h"
#include "platform/core/units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QTextOption>

namespace plat::forms {

// Only a left press arms the rule, and a press of any other button disarms it, so a right press
// followed by a left release gives no click.
void ClickRule::press(const QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton;
}

bool ClickRule::release(const QWidget* w, const QMouseEvent* e)
{
    // The armed state is read and cleared first, so each press yields at most one click.
    const bool was = pressed_;
    pressed_ = false;
    // The release that follows a double click gives no click, and it clears the flag.
    if (swallowRelease_) {
        swallowRelease_ = false;
        return false;
    }
    // The release must fall inside the widget's own rect, so dragging off the control before
    // letting go cancels the click.
    return was && e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

bool ClickRule::doubleClick(const QMouseEvent* e)
{
    // A double click with any other button returns false and leaves both flags as they were.
    if (e->button() != Qt::LeftButton)
        return false;
    pressed_ = false;
    swallowRelease_ = true;
    return true;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // The box is not declared opaque, so what lies behind it is painted first; an Image, which
    // skips the fill, depends on that.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setBackColor(qint64 stored)
{
    backColor_ = stored;
    update();
}

void PictureBox::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::setStretch(bool on)
{
    stretch_ = on;
    update();
}

void PictureBox::setHandCursor(bool on)
{
    if (on)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The fill comes before the picture, so the picture's transparent parts show the back colour.
    if (paintsBack_)
        p.fillRect(rect(), storedColor(backColor_));
    if (picture_.isNull())
        return;
    // Stretching scales the pixmap to the whole rect without keeping its proportions; otherwise it
    // is drawn at its own size from the top-left and clipped by the widget.
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    clicks_.press(e);
    // Accepting the press keeps it from reaching a parent such as a caption strip.
    e->accept();
}

void PictureBox::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (clicks_.release(this, e))
        emit clicked();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    if (clicks_.doubleClick(e))
        emit doubleClicked();
}

Image::Image(QWidget* parent) : PictureBox(parent)
{
    // Only the fill is turned off; the picture, clicks and cursor work as in PictureBox.
    paintsBack_ = false;
}

Label::Label(QWidget* parent) : QLabel(parent) {}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void Label::setBackColor(qint64 stored)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, storedColor(stored));
    setPalette(pal);
    // Without autoFillBackground the Window colour would never be painted.
    setAutoFillBackground(true);
}

void Label::setForeColor(qint64 stored)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, storedColor(stored));
    setPalette(pal);
}

void Label::setReadingOrder(Qt::LayoutDirection d)
{
    readingOrder_ = d;
    update();
}

void Label::setElideMode(Qt::TextElideMode m)
{
    elide_ = m;
    update();
}

void Label::paintEvent(QPaintEvent* e)
{
    if (textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text())) ||
        !pixmap().isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    // Only the drawn copy is reordered or elided; text() keeps what was set.
    QString shown = plat::inTypedOrder(text());
    const int m = margin();
    const QRect r = contentsRect().adjusted(m, m, -m, -m);
    // Elision applies to one-line text only, cut to the contents rect less the margin on each
    // side.
    if (elide_ != Qt::ElideNone && !wordWrap())
        shown = fontMetrics().elidedText(shown, elide_, r.width());
    if (readingOrder_ == Qt::LayoutDirectionAuto && shown == text()) {
        QLabel::paintEvent(e);
        return;
    }
    // As QLabel draws plain text, with the base direction taken from the text
    // unless the reading order is set.
    const Qt::LayoutDirection direction = readingOrder_ != Qt::LayoutDirectionAuto ? readingOrder_
                                          : shown.isRightToLeft()                ? Qt::RightToLeft
                                                                                 : Qt::LeftToRight;
    QPainter p(this);
    drawFrame(&p);
    // With a reading order set, leading and trailing alignment follow the widget's layout
    // direction; otherwise they follow the text's own direction.
    QTextOption opt(QStyle::visualAlignment(readingOrder_ != Qt::LayoutDirectionAuto ? layoutDirection() : direction,
                                            alignment()));
    opt.setTextDirection(direction);
    opt.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    // A disabled label draws with the Disabled palette group, so its text greys out as QLabel's
    // would.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(r, shown, opt);
}

void Label::mousePressEvent(QMouseEvent* e)
{
    // QLabel sees the press first, then the rule is armed and the event is accepted so it goes no
    // further.
    QLabel::mousePressEvent(e);
    clicks_.press(e);
    e->accept();
}

void Label::mouseMoveEvent(QMouseEvent* e)
{
    QLabel::mouseMoveEvent(e);
    e->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    e->accept();
    if (clicks_.release(this, e))
        emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    if (clicks_.doubleClick(e))
        emit doubleClicked();
}

} // namespace plat::forms
