#pragma once
// Small builders for the controls of a window design: a name, a place in
// twips, the right-to-left text rule and the titled frame.
//
//   using namespace plat::forms;
//   T1 = make<QLineEdit>(Frame1, "T1", {150, 300, 2970, 315});           // named, placed
//   Opt1 = make<QRadioButton>(Frame1, "Opt1", {2220, 1470, 900, 315}, texts::OptMan);
//   Setting = named(new plat::data::DataControl(this), "Setting");      // any QObject
//   label(Frame1, "Label3", texts::Colour, {3180, 690, 1380, 315});     // text at the right edge
//   caption(Frame1, "Label4", texts::LblFName, {3180, 300, 1380, 315}); // ": نام" keeps its colon left
//   rightToLeftText(T13);                                               // any text widget
//   leftToRightText(T6);                                                // a number, address, date
//   Frame1 = titledFrame(this, "Frame1", texts::FramePersonal, {2760, 540, 4710, 3060});
//
// Places are the designs' rectangles in twips (x, y, width, height) from the
// container's top-left corner (place() in twips.h); an empty rectangle leaves
// the control where Qt puts it. Names are the designs' control names: tests
// and other windows find controls by them.
//
// The right-to-left text rule: Qt mirrors Qt::AlignRight to the left in a
// right-to-left widget, so a Persian box aligned "right" shows its text at
// the left. rightToLeftText() lays the text out right to left and puts it at
// the right edge (its leading edge) in line edits, labels, plain and rich text
// edits and combo boxes, keeping the vertical alignment they have. label(),
// caption() and the titled frame's title follow it.
//
// The left-to-right rule: phone and fax numbers, postal codes, e-mail and web
// addresses, file paths, dates and times keep the order they were typed in
// ("0912 123-4567" never shows as "123-4567 0912"). leftToRightText() lays
// such a widget's text out left to right and still puts it at the right edge,
// as the Persian texts of the same column stand; a centred widget stays
// centred. A line edit so set shows the beginning of a text too long for it
// (a long e-mail or web address) while the user is not in it: after a text
// set by code and when it loses the focus. The date and digit boxes (textboxes.h) follow it from the start,
// and so do the grid's cells without Persian letters (data_grid.h). Inside a
// Persian text, plat::isolatedLeftToRight() (persian_text.h) keeps such a
// value in its order.
//
// Stored text as the program draws it: labels, grid cells and the read-only
// boxes of storedTextBox() show numbers and Latin words inside Persian text in
// their typed order (plat::inTypedOrder); what the user edits stays as typed.
#include "platform/forms/colours.h"
#include "platform/forms/picture.h"
#include "platform/forms/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QFrame>
#include <QRectF>
#include <QString>

#include <utility>

namespace plat::forms {

// Sets the object name and gives the object back.
template <class T>
T* named(T* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}

// A new child of `parent` built with `args` (then the parent), named and
// placed at `at` (twips).
template <class W, class... Args>
W* make(QWidget* parent, const QString& name, const QRectF& at, Args&&... args)
{
    auto* w = named(new W(std::forward<Args>(args)..., parent), name);
    if (!at.isEmpty())
        place(w, at.x(), at.y(), at.width(), at.height());
    return w;
}

// Text laid out right to left and aligned to the right edge (the leading
// edge), whatever the widget's direction; the vertical alignment stays.
void rightToLeftText(QWidget* w);

// Text laid out left to right, at the right edge (or centred when the widget
// is centred); the vertical alignment stays.
void leftToRightText(QWidget* w);

// A read-only box (line or plain text edit) that shows stored text, drawn as
// labels and grids draw it: numbers and Latin words inside Persian text keep
// their typed order (plat::inTypedOrder). A bound value shows so, and
// setStoredText() sets one so; the user's own boxes stay as typed.
void storedTextBox(QWidget* box);
void setStoredText(QWidget* box, const QString& text);
// A list (QListWidget, QListView) of stored texts draws its entries as the
// grid draws its cells: in typed order, at the right edge, a text without
// Persian letters left to right, a long one ended with an ellipsis; the
// entries' own texts stay as stored.
void storedTextList(QAbstractItemView* list);
// A picker of stored texts (a user, a group, a city) draws the entries of its
// drop-down list so, and the entry it shows too when it cannot be edited.
void storedTextPicker(QComboBox* picker);
// A read-only line edit that shows the beginning of a text too long for it and
// ends it with an ellipsis, as a label set to Qt::ElideRight does (a long name
// in a right-to-left box), also while the user is in it, until he selects some
// of the text or moves the view away from its beginning; its text stays whole.
void endsWithEllipsis(QLineEdit* box);

// A label whose text stands at its right edge, vertically centred.
Label* label(QWidget* parent, const QString& name, const QString& text, const QRectF& at = {});

// A design caption such as ": نام" or ".xyz": a label at the right edge whose
// text keeps the left-to-right order the design wrote it in, so its colon or
// full stop stands at the left end, after the Persian words.
Label* caption(QWidget* parent, const QString& name, const QString& text, const QRectF& at = {});

// The designs' frame: a sunken border with its title in blue on the top edge,
// at the right. Its children are placed from its own top-left corner, title
// included, as the designs give them. The title is the label `title()`
// (named by the design's title label, else the frame's name + "_Title");
// its font and colour may be changed, and the border follows its height.
class TitledFrame : public QFrame {
    Q_OBJECT

public:
    // An empty frame whose title label is named `titleName`; setTitle() gives it its text.
    explicit TitledFrame(const QString& titleName, QWidget* parent = nullptr);

    Label* title() const { return title_; }
    void setTitle(const QString& text);


protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void placeTitle();

    Label* title_;
};

TitledFrame* titledFrame(QWidget* parent, const QString& name, const QString& title, const QRectF& at,
                         const QString& titleName = {});

} // namespace plat::forms
