/*
 * Two auto-repeating arrow buttons are stacked in the widget, and their clicks step the value by
 * the increment through setValue(). setValue() clamps to the range and emits changed() only on a
 * real change.
 */
#include "platform/forms/updown.h"

#include <QToolButton>

namespace plat::forms {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setObjectName("up");
    down_->setObjectName("down");
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        // NoFocus keeps the keyboard focus in the buddy box while the arrows are clicked.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
    resize(17, 22);
}

void UpDown::setValue(int v)
{
    // With range 0..23 and value 23, stepUp() gives 24, which is clamped back to 23, so no signal
    // is sent and the value does not wrap.
    v = qBound(min_, v, max_);
    if (v == value_)
        return;
    value_ = v;
    emit changed(value_);
}

void UpDown::setRange(int min, int max)
{
    min_ = min;
    // setRange(5, 2) gives the range 5..5; setValue(value_) then re-clamps the current value and
    // emits changed() if it moved.
    max_ = qMax(min, max);
    setValue(value_);
}

void UpDown::setBuddy(QWidget* box)
{
    buddy_ = box;
    if (!box)
        return;
    const QRect g = box->geometry();
    // Position and height are taken from the box only at this call, and the spinner keeps its own
    // width.
    setGeometry(g.right() + 1, g.top(), width(), g.height());
}

void UpDown::resizeEvent(QResizeEvent*)
{
    // A height of 21 gives the up arrow 10 pixels and the down arrow 11.
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

} // namespace plat::forms
