/*
 * Provides a tab strip and the page stack it switches. XTab is a stacked widget of plain
 * placeholder pages. TabStrip holds one picture box per tab, each filled by a centred label. A
 * click on either one, or an arrow, Home or End key while the strip has focus, goes through
 * choose(): it skips disabled tabs, selects the tab, shows the same index in the attached XTab and
 * emits chosen(). select() does the same without the enabled check and without emitting chosen().
 */
#include "platform/forms/pages.h"

#include "platform/core/units.h"
#include "platform/forms/colours.h"
#include "platform/forms/twips.h"

#include <QKeyEvent>

namespace plat::forms {

XTab::XTab(int pages, QWidget* parent) : QStackedWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    setPageCount(pages);
    // The stack's index changes are passed on as currentPageChanged.
    connect(this, &QStackedWidget::currentChanged, this, &XTab::currentPageChanged);
}

void XTab::setPageCount(int n)
{
    // Grows by appending empty pages named page0, page1 and so on, and shrinks from the end,
    // deleting each removed page together with whatever was put on it.
    while (count() < n) {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("page%1").arg(count()));
        addWidget(p);
    }
    while (count() > n) {
        QWidget* p = widget(count() - 1);
        removeWidget(p);
        delete p;
    }
}

void XTab::setCurrentPage(int i)
{
    // Out-of-range indices are ignored, so a strip with more tabs than pages leaves the shown page
    // unchanged.
    if (i >= 0 && i < count())
        setCurrentIndex(i);
}

namespace {

constexpr qint64 StripGrey = SilverGrey;
constexpr qint64 ButtonFace = 0x8000000F; // the system colour of button faces
constexpr qint64 ChosenText = Orange;
constexpr double TabGapTw = 30;

void setTextColour(Label* l, qint64 stored)
{
    QPalette pal = l->palette();
    // Active and inactive windows show the stored colour; a disabled label is always mid grey.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        pal.setColor(g, QPalette::WindowText, storedColor(stored));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    l->setPalette(pal);
}

} // namespace

TabStrip::TabStrip(QWidget* parent) : TabStrip(Qt::Horizontal, parent) {}

TabStrip::TabStrip(Qt::Orientation orientation, QWidget* parent) : PictureBox(parent), orientation_(orientation)
{
    setBackColor(StripGrey);
    // The strip takes focus through the Tab key only.
    setFocusPolicy(Qt::TabFocus);
}

int TabStrip::addTab(const QString& pictureName, const QString& labelName, const QString& text, const QRectF& at)
{
    const int i = int(tabs_.size());
    auto* picture = new PictureBox(this);
    picture->setObjectName(pictureName);
    picture->setCursor(Qt::PointingHandCursor);
    auto* label = new Label(text, picture);
    label->setObjectName(labelName);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    // A tab added with an empty rectangle is marked for automatic layout; one given a rectangle
    // keeps the place it gets here.
    tabs_.append({picture, label, at.isEmpty()});
    if (!at.isEmpty())
        place(picture, at.x(), at.y(), at.width(), at.height());
    // The index is captured when the tab is added, so a tab's clicks always choose that same
    // index.
    connect(picture, &PictureBox::clicked, this, [this, i] { choose(i); });
    connect(label, &Label::clicked, this, [this, i] { choose(i); });
    layOut();
    paintTabs();
    return i;
}

PictureBox* TabStrip::picture(int i) const
{
    return i >= 0 && i < tabs_.size() ? tabs_[i].picture : nullptr;
}

Label* TabStrip::label(int i) const
{
    return i >= 0 && i < tabs_.size() ? tabs_[i].label : nullptr;
}

void TabStrip::setPages(XTab* pages)
{
    pages_ = pages;
    // current_ stays negative until a tab is selected, and until then the stack is left as it is.
    if (pages_ && current_ >= 0)
        pages_->setCurrentPage(current_);
}

void TabStrip::select(int i)
{
    if (i < 0 || i >= tabs_.size())
        return;
    current_ = i;
    paintTabs();
    if (pages_)
        pages_->setCurrentPage(i);
}

void TabStrip::choose(int i)
{
    if (!isTabEnabled(i))
        return;
    select(i);
    emit chosen(i);
}

void TabStrip::setTabEnabled(int i, bool on)
{
    if (i < 0 || i >= tabs_.size())
        return;
    tabs_[i].picture->setEnabled(on);
}

bool TabStrip::isTabEnabled(int i) const
{
    // A tab also counts as disabled while the whole strip is disabled.
    return i >= 0 && i < tabs_.size() && isEnabled() && tabs_[i].picture->isEnabled();
}

void TabStrip::paintTabs()
{
    for (int k = 0; k < tabs_.size(); ++k) {
        const bool on = k == current_;
        // The current tab gets the button-face colour and bold orange text, plus an underline when
        // the strip has focus; the other tabs are grey with black text.
        tabs_[k].picture->setBackColor(on ? ButtonFace : StripGrey);
        Label* l = tabs_[k].label;
        QFont f = l->font();
        f.setBold(on);
        f.setUnderline(on && hasFocus()); // where the keys act
        l->setFont(f);
        setTextColour(l, on ? ChosenText : Black);
    }
}

void TabStrip::layOut()
{
    QList<PictureBox*> unplaced;
    for (const Tab& t : tabs_)
        if (t.laidOut)
            unplaced.append(t.picture);
    if (!unplaced.isEmpty()) {
        const int n = int(unplaced.size());
        const QRectF strip(0, 0, pxToTwips(width()), pxToTwips(height()));
        const bool row = orientation_ == Qt::Horizontal;
        // Automatic tabs share the strip's length equally, with a TabGapTw gap before, between and
        // after them. Example: a 3000-twip-wide row of two tabs gives a length of (3000 − 90) / 2
        // = 1455, starting at 30 and 1515, each as high as the strip less 60.
        const double length = ((row ? strip.width() : strip.height()) - TabGapTw * (n + 1)) / n;
        const double across = (row ? strip.height() : strip.width()) - 2 * TabGapTw;
        for (int k = 0; k < n; ++k) {
            const double along = TabGapTw + k * (length + TabGapTw);
            if (!row) {
                place(unplaced[k], TabGapTw, along, across, length);
                continue;
            }
            // Right to left mirrors the row, so in that example tab 0 starts at 3000 − 30 − 1455 =
            // 1515, on the right.
            const double x = layoutDirection() == Qt::RightToLeft ? strip.width() - along - length : along;
            place(unplaced[k], x, TabGapTw, length, across);
        }
    }
    // Every label, whether its tab was placed by hand or automatically, fills its picture.
    for (const Tab& t : tabs_)
        t.label->setGeometry(t.picture->rect());
}

int TabStrip::enabledFrom(int i, int step) const
{
    // The search starts one step past i and returns the first enabled index, or -1 when there is
    // none. Home starts from -1 and End from the tab count so that the end tabs are tried first;
    // with no tab selected (-1), a forward step tries tab 0.
    for (int k = i + step; k >= 0 && k < tabs_.size(); k += step)
        if (isTabEnabled(k))
            return k;
    return -1;
}

void TabStrip::keyPressEvent(QKeyEvent* e)
{
    const bool row = orientation_ == Qt::Horizontal;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int to = -1;
    switch (e->key()) {
    // In a right-to-left row the tabs are mirrored, so Left moves to higher indices.
    case Qt::Key_Left: if (row) to = enabledFrom(current_, rtl ? 1 : -1); break;
    case Qt::Key_Right: if (row) to = enabledFrom(current_, rtl ? -1 : 1); break;
    case Qt::Key_Up: if (!row) to = enabledFrom(current_, -1); break;
    case Qt::Key_Down: if (!row) to = enabledFrom(current_, 1); break;
    case Qt::Key_Home: to = enabledFrom(-1, 1); break;
    case Qt::Key_End: to = enabledFrom(int(tabs_.size()), -1); break;
    default: PictureBox::keyPressEvent(e); return;
    }
    // Arrow keys of the other orientation are still accepted, but they select nothing.
    e->accept();
    if (to >= 0)
        choose(to);
}

void TabStrip::focusInEvent(QFocusEvent* e)
{
    PictureBox::focusInEvent(e);
    // A repaint here makes the current tab's underline follow the focus.
    paintTabs();
}

void TabStrip::focusOutEvent(QFocusEvent* e)
{
    PictureBox::focusOutEvent(e);
    paintTabs();
}

void TabStrip::resizeEvent(QResizeEvent* e)
{
    PictureBox::resizeEvent(e);
    // The automatic tabs' places are recomputed for the new size.
    layOut();
}

void TabStrip::changeEvent(QEvent* e)
{
    PictureBox::changeEvent(e);
    if (e->type() == QEvent::LayoutDirectionChange)
        layOut();
}

} // namespace plat::forms
