/*
 * Measures where text is drawn in a widget or a delegate cell. It renders once with empty text and
 * once with the text, then counts per column the pixels that differ. inkOf takes a render
 * function; the widget overload drives it with a setter such as the one setterOf returns, grabs
 * the widget, and then restores the earlier text. cellInk paints a single model cell with a
 * delegate. The resulting Ink holds per-column counts and the first and last inked columns, which
 * the member functions use to judge alignment, the centre and a split around the widest gap.
 */
#include "support/ink.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTextEdit>

#include <cstdlib>

namespace testsupport {

namespace {

// A pixel counts as ink when any colour channel moves by more than 24 of 255, so changes of 24 or
// less in every channel are ignored.
bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
           std::abs(qBlue(a) - qBlue(b)) > 24;
}

} // namespace

bool Ink::atRightEdge(int slack) const
{
    // rightGap is the number of blank columns after the last ink; width 100 and right 95 give 4.
    // Ink sits at the right edge when that gap is within slack and the blank space on the left is
    // larger.
    const int rightGap = width - 1 - right;
    return drawn() && rightGap <= slack && left > rightGap;
}

bool Ink::centred(int slack) const
{
    // Centred when the blank margins on the left and on the right differ by at most slack columns.
    return drawn() && std::abs(left - (width - 1 - right)) <= slack;
}

double Ink::centre() const
{
    // Mean column index weighted by inked pixels per column, or -1 when nothing is drawn.
    double sum = 0, count = 0;
    for (int x = 0; x < columns.size(); ++x) {
        sum += double(x) * columns[x];
        count += columns[x];
    }
    return count > 0 ? sum / count : -1;
}

// Finds the widest run of blank columns between left and right, keeping the first on a tie. It
// returns the ink widths before and after that gap: columns 10-14 and 20-29 give {5, 10}. With no
// gap it returns the whole width and 0, and {0, 0} when nothing is drawn.
std::pair<int, int> Ink::split() const
{
    int gapStart = -1, gapEnd = -1;
    for (int x = left; drawn() && x <= right;) {
        if (columns[x]) {
            ++x;
            continue;
        }
        int end = x;
        while (end <= right && !columns[end])
            ++end;
        if (end - x > gapEnd - gapStart) {
            gapStart = x;
            gapEnd = end;
        }
        x = end;
    }
    if (gapStart < 0)
        return {drawn() ? right - left + 1 : 0, 0};
    return {gapStart - left, right - gapEnd + 1};
}

Ink inkOf(const std::function<QImage(const QString&)>& render, const QString& text)
{
    // Both renders are converted to one format so pixel() compares like with like.
    const QImage blank = render(QString()).convertToFormat(QImage::Format_RGB32);
    const QImage shown = render(text).convertToFormat(QImage::Format_RGB32);
    Ink ink;
    ink.width = shown.width();
    ink.columns.fill(0, shown.width());
    // Renders of different sizes cannot be compared column by column, so every count stays 0 and
    // no ink is found.
    if (blank.size() != shown.size())
        return ink;
    for (int x = 0; x < shown.width(); ++x) {
        for (int y = 0; y < shown.height(); ++y)
            ink.columns[x] += differs(blank.pixel(x, y), shown.pixel(x, y)) ? 1 : 0;
        if (ink.columns[x] > 0) {
            if (ink.left < 0)
                ink.left = x;
            ink.right = x;
        }
    }
    return ink;
}

Ink inkOf(QWidget* w, const std::function<void(const QString&)>& show, const QString& text)
{
    // Remembered so the widget is left showing what it had before the measurement.
    const QString before = textOf(w);
    const Ink ink = inkOf(
        [w, &show](const QString& t) {
            show(t);
            // grab() paints the widget as it is now, after show has set the text.
            return w->grab().toImage();
        },
        text);
    show(before);
    return ink;
}

std::function<void(const QString&)> setterOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return [e](const QString& t) { e->setText(t); };
    if (auto* l = qobject_cast<QLabel*>(w))
        return [l](const QString& t) { l->setText(t); };
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return [p](const QString& t) { p->setPlainText(t); };
    if (auto* r = qobject_cast<QTextEdit*>(w))
        return [r](const QString& t) { r->setPlainText(t); };
    // A combo box with no items gets an empty one, and one with no current item selects the first,
    // so there is always an item whose text can be set.
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        return [c](const QString& t) {
            if (c->count() == 0)
                c->addItem(QString());
            if (c->currentIndex() < 0)
                c->setCurrentIndex(0);
            c->setItemText(c->currentIndex(), t);
        };
    }
    // An empty function for any other widget type; calling it would throw std::bad_function_call.
    return {};
}

QString textOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* r = qobject_cast<QTextEdit*>(w))
        return r->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

Ink cellInk(QWidget* owner, QAbstractItemDelegate* delegate, const QSize& cell, const QString& text)
{
    return inkOf(
        [&](const QString& t) {
            // A fresh one-cell model for each render, so the delegate sees only the given text.
            QStandardItemModel model(1, 1);
            model.setData(model.index(0, 0), t);
            QStyleOptionViewItem option;
            option.initFrom(owner);
            // A plain cell: no focus frame of a current cell around the text.
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
            // Word wrap follows the owning table, so a long text breaks as it would in that view.
            if (auto* table = qobject_cast<QTableView*>(owner); table && table->wordWrap())
                option.features |= QStyleOptionViewItem::WrapText;
            option.rect = QRect(QPoint(0, 0), cell);
            option.font = owner->font();
            QImage picture(cell, QImage::Format_RGB32);
            // The white background is what the empty render shows, so only the text's own pixels
            // differ from it.
            picture.fill(Qt::white);
            QPainter p(&picture);
            p.setLayoutDirection(owner->layoutDirection()); // as a view's painter is
            delegate->paint(&p, option, model.index(0, 0));
            return picture;
        },
        text);
}

} // namespace testsupport
