#pragma once
// Where a widget draws a text, read from its pixels: the columns that change
// when the text is shown, compared with the widget showing no text.
//
//   const testsupport::Ink ink = testsupport::inkOf(box, testsupport::setterOf(box), "علی");
//   EXPECT_TRUE(ink.atRightEdge(box->width()));
//   const auto [left, right] = testsupport::inkOf(box, setterOf(box), "0912 123-4567").split();
//   EXPECT_LT(left, right);   // the narrow "0912" stands left: typed order
#include <QImage>
#include <QString>

#include <functional>
#include <utility>

class QAbstractItemDelegate;
class QWidget;

namespace testsupport {

struct Ink {
    int left = -1;  // first column with ink; -1 when nothing was drawn
    int right = -1; // last column with ink
    int width = 0;  // of the picture
    QList<int> columns; // changed pixels in each column

    bool drawn() const { return left >= 0; }
    // Where most of the ink stands: the mean column of the changed pixels.
    double centre() const;
    // The text ends near the right edge (a box's frame and margin, a letter's
    // side bearing) and leaves more room at the left.
    bool atRightEdge(int slack = 14) const;
    // The text stands in the middle (within `slack` pixels).
    bool centred(int slack = 4) const;
    // The widths of the ink left and right of its widest gap (the blank of a
    // text such as "0912 123-4567"): {4 digits, 8 characters} read left to
    // right, the other way round right to left.
    std::pair<int, int> split() const;
};

// Ink of `render(text)` against `render("")`.
Ink inkOf(const std::function<QImage(const QString&)>& render, const QString& text);

// Ink of a widget that shows texts through `show`; the widget's text is put
// back afterwards.
Ink inkOf(QWidget* w, const std::function<void(const QString&)>& show, const QString& text);

// How a line edit, label, plain or rich text edit or combo box shows a text;
// an empty function for other widgets.
std::function<void(const QString&)> setterOf(QWidget* w);
// The text it shows now.
QString textOf(QWidget* w);

// Ink of a cell that `delegate` paints for `owner` (a grid) with the text,
// in a cell of the given size.
Ink cellInk(QWidget* owner, QAbstractItemDelegate* delegate, const QSize& cell, const QString& text);

} // namespace testsupport
