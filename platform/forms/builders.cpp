#include "platform/forms/builders.h"

#include "platform/core/persian_text.h"
#include "platform/forms/fonts.h"

#include <QComboBox>
#include <qdrawutil.h>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTextEdit>

namespace plat::forms {

namespace {

constexpr Qt::Alignment RightEdge = Qt::AlignRight | Qt::AlignAbsolute;
constexpr int TitleGapPx = 8; // from the frame's right edge to its title

Qt::Alignment atRightEdge(Qt::Alignment a)
{
    const Qt::Alignment vertical = a & Qt::AlignVertical_Mask;
    return RightEdge | (vertical ? vertical : Qt::AlignVCenter);
}

// Centred stays centred; anything else goes to the right edge.
Qt::Alignment inColumn(Qt::Alignment a)
{
    if ((a & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter)
        return a;
    return atRightEdge(a);
}

void documentText(QTextDocument* d, Qt::LayoutDirection direction)
{
    QTextOption o = d->defaultTextOption();
    o.setAlignment(RightEdge);
    o.setTextDirection(direction);
    d->setDefaultTextOption(o);
}

// A left-to-right line edit shows the beginning of a text too long for it
// while the user is not in it: after a text set by code and when it loses the
// focus (not to its own context menu). A long e-mail or web address then shows
// its beginning, where it is read from.
class ShowsBeginning : public QObject {
public:
    explicit ShowsBeginning(QLineEdit* e) : QObject(e)
    {
        setObjectName(QStringLiteral("plat_forms_showsBeginning"));
        // textEdited comes just before textChanged for the user's own edits.
        connect(e, &QLineEdit::textEdited, this, [this](const QString& t) { edited_ = t; });
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
            if (t == edited_)
                return;
            if (!e->hasFocus())
                e->setCursorPosition(0);
        });
        e->installEventFilter(this);
        if (!e->hasFocus())
            e->setCursorPosition(0);
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason)
            static_cast<QLineEdit*>(o)->setCursorPosition(0);
        return false;
    }

private:
    QString edited_;
};

// Entries drawn as the grid draws its cells: in typed order
// (plat::inTypedOrder), at the right edge, a text without right-to-left letters
// read left to right, one too long for its place ended with an ellipsis.
class StoredTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = plat::inTypedOrder(option->text);
        option->displayAlignment = RightEdge | Qt::AlignVCenter;
        if (!plat::hasRightToLeftLetters(option->text))
            option->direction = Qt::LeftToRight;
        option->textElideMode = Qt::ElideRight;
    }
};

// The style option QComboBox paints itself with (its initStyleOption is protected).
struct ComboAccess : QComboBox {
    using QComboBox::initStyleOption;
};

// Paints a picker that cannot be edited as QComboBox paints itself, with its
// entry drawn as the entries of its list are (StoredTextDelegate).
class PickerPainter : public QObject {
public:
    explicit PickerPainter(QComboBox* c) : QObject(c)
    {
        setObjectName(QStringLiteral("plat_forms_pickerPainter"));
        c->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        auto* c = static_cast<QComboBox*>(o);
        if (ev->type() != QEvent::Paint || c->isEditable())
            return false;
        QStylePainter painter(c);
        painter.setLayoutDirection(c->layoutDirection()); // also when grabbed into a picture
        painter.setPen(c->palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        (c->*&ComboAccess::initStyleOption)(&opt);
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        opt.currentText =
            c->fontMetrics().elidedText(plat::inTypedOrder(opt.currentText), Qt::ElideRight, field.width() - 2);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        if (plat::hasRightToLeftLetters(opt.currentText) || c->layoutDirection() == Qt::LeftToRight) {
            painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
        } else {
            // Left to right, at the right edge where the list's entries stand.
            painter.setLayoutDirection(Qt::LeftToRight);
            c->style()->drawItemText(&painter, field.adjusted(1, 0, -1, 0), RightEdge | Qt::AlignVCenter, opt.palette,
                                     opt.state & QStyle::State_Enabled, opt.currentText);
        }
        return true;
    }
};

// Paints a read-only line edit whose text is cut: its frame, then the text's
// beginning with an ellipsis at its end, placed as the line edit places text.
class EllipsisPainter : public QObject {
public:
    explicit EllipsisPainter(QLineEdit* e) : QObject(e)
    {
        setObjectName(QStringLiteral("plat_forms_endsWithEllipsis"));
        connect(e, &QLineEdit::textChanged, this, [e] {
            if (!e->hasFocus())
                e->setCursorPosition(0);
        });
        connect(e, &QLineEdit::cursorPositionChanged, this, [this, e] { followScroll(e); });
        e->setCursorPosition(0);
        e->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        auto* e = static_cast<QLineEdit*>(o);
        if (ev->type() == QEvent::FocusOut)
            e->setCursorPosition(0);
        if (ev->type() == QEvent::Resize || ev->type() == QEvent::FocusIn)
            followScroll(e);
        if (ev->type() != QEvent::Paint || following_)
            return false;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        const QMargins margins = e->textMargins();
        const QRect text = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                               .marginsRemoved(margins)
                               .adjusted(HorizontalMargin, 0, -HorizontalMargin, 0);
        const QFontMetrics fm = e->fontMetrics();
        if (fm.horizontalAdvance(e->text()) <= text.width())
            return false;
        // While the user is in the box it shows so too, until he selects some of
        // the text or moves the view away from its beginning.
        if (e->hasFocus() && (e->hasSelectedText() || !showsBeginning(e, text)))
            return false;
        QPainter p(e);
        e->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, e);
        QTextOption place(QStyle::visualAlignment(e->layoutDirection(), e->alignment()));
        place.setTextDirection(e->layoutDirection());
        place.setWrapMode(QTextOption::NoWrap);
        p.setPen(e->palette().color(QPalette::Text));
        p.drawText(text, fm.elidedText(e->text(), Qt::ElideRight, text.width()), place);
        return true;
    }

private:
    // The line edit scrolls its text to the cursor only when it paints itself: a
    // painting of its own, thrown away, keeps its scroll where the cursor is, so that
    // a click lands on the letter under the mouse and showsBeginning() tells true.
    void followScroll(QLineEdit* e)
    {
        if (following_ || e->size().isEmpty())
            return;
        following_ = true;
        QPixmap scratch(e->size());
        e->render(&scratch);
        following_ = false;
    }

    // The text's first character stands at the leading edge of the text's place.
    static bool showsBeginning(QLineEdit* e, const QRect& text)
    {
        const int x = e->layoutDirection() == Qt::RightToLeft ? text.right() - 1 : text.left() + 1;
        return e->cursorPositionAt(QPoint(x, text.center().y())) == 0;
    }

    static constexpr int HorizontalMargin = 2; // QLineEdit's own, inside its contents
    bool following_ = false;
};

void showBeginning(QLineEdit* e)
{
    if (!e->findChild<ShowsBeginning*>(QStringLiteral("plat_forms_showsBeginning"), Qt::FindDirectChildrenOnly))
        new ShowsBeginning(e);
}

// The direction and the column's alignment for any text widget.
void textIn(QWidget* w, Qt::LayoutDirection direction, Qt::Alignment (*align)(Qt::Alignment))
{
    w->setLayoutDirection(direction);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setAlignment(align(e->alignment()));
        if (direction == Qt::LeftToRight)
            showBeginning(e);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setAlignment(align(l->alignment()));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->lineEdit())
            textIn(c->lineEdit(), direction, align);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        documentText(t->document(), direction);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        documentText(t->document(), direction);
    }
}

} // namespace

void rightToLeftText(QWidget* w)
{
    textIn(w, Qt::RightToLeft, atRightEdge);
}

void leftToRightText(QWidget* w)
{
    textIn(w, Qt::LeftToRight, inColumn);
}

namespace {

// A text without right-to-left letters reads left to right whole (its full
// stop at its end), still at the right edge of a right-to-left box; the others
// read right to left (inTypedOrder() keeps their Latin runs in order).
template <class Edit>
void readsInItsOwnOrder(Edit* t)
{
    QObject::connect(t, &Edit::textChanged, t, [t] {
        if (t->layoutDirection() != Qt::RightToLeft)
            return;
        const Qt::LayoutDirection own = plat::hasRightToLeftLetters(t->toPlainText()) || t->document()->isEmpty()
                                            ? Qt::RightToLeft
                                            : Qt::LeftToRight;
        if (t->document()->defaultTextOption().textDirection() != own)
            documentText(t->document(), own);
    });
}

} // namespace

void storedTextBox(QWidget* box)
{
    box->setProperty("plat_storedText", true);
    if (auto* e = qobject_cast<QLineEdit*>(box)) {
        e->setReadOnly(true);
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(box)) {
        t->setReadOnly(true);
        readsInItsOwnOrder(t);
    } else if (auto* t = qobject_cast<QTextEdit*>(box)) {
        t->setReadOnly(true);
        readsInItsOwnOrder(t);
    }
}

void setStoredText(QWidget* box, const QString& text)
{
    const QString shown = plat::inTypedOrder(text);
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(shown);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(box))
        t->setPlainText(shown);
    else if (auto* t = qobject_cast<QTextEdit*>(box))
        t->setPlainText(shown);
    else if (auto* l = qobject_cast<QLabel*>(box))
        l->setText(text); // a label draws it so itself
}

void storedTextList(QAbstractItemView* list)
{
    list->setItemDelegate(new StoredTextDelegate(list));
}

void storedTextPicker(QComboBox* picker)
{
    picker->setItemDelegate(new StoredTextDelegate(picker));
    if (!picker->findChild<PickerPainter*>(QStringLiteral("plat_forms_pickerPainter"), Qt::FindDirectChildrenOnly))
        new PickerPainter(picker);
}

void endsWithEllipsis(QLineEdit* box)
{
    box->setReadOnly(true);
    if (!box->findChild<EllipsisPainter*>(QStringLiteral("plat_forms_endsWithEllipsis"), Qt::FindDirectChildrenOnly))
        new EllipsisPainter(box);
}

Label* label(QWidget* parent, const QString& name, const QString& text, const QRectF& at)
{
    auto* l = make<Label>(parent, name, at, text);
    rightToLeftText(l);
    return l;
}

Label* caption(QWidget* parent, const QString& name, const QString& text, const QRectF& at)
{
    Label* l = label(parent, name, text, at);
    l->setReadingOrder(Qt::LeftToRight);
    return l;
}

TitledFrame::TitledFrame(const QString& titleName, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    title_ = new Label(this);
    title_->setObjectName(titleName);
    title_->setFont(designFont(QStringLiteral("Tahoma"), 9, true));
    title_->setForeColor(TitleBlue);
    title_->setAutoFillBackground(true); // the window's colour, over the border
    rightToLeftText(title_);
    title_->installEventFilter(this);
}

void TitledFrame::setTitle(const QString& text)
{
    title_->setText(text);
    placeTitle();
}

void TitledFrame::placeTitle()
{
    title_->adjustSize();
    title_->move(width() - title_->width() - TitleGapPx, 0);
    update();
}

bool TitledFrame::event(QEvent* e)
{
    if (e->type() == QEvent::Resize)
        placeTitle();
    return QFrame::event(e);
}

bool TitledFrame::eventFilter(QObject* o, QEvent* e)
{
    if (o == title_ && e->type() == QEvent::FontChange)
        placeTitle();
    return QFrame::eventFilter(o, e);
}

void TitledFrame::paintEvent(QPaintEvent*)
{
    // The border runs through the middle of the title's height.
    QPainter p(this);
    const int top = title_->height() / 2;
    qDrawShadeRect(&p, rect().adjusted(0, top, 0, 0), palette(), true, 1);
}

TitledFrame* titledFrame(QWidget* parent, const QString& name, const QString& title, const QRectF& at,
                         const QString& titleName)
{
    auto* f = make<TitledFrame>(parent, name, at, titleName.isEmpty() ? name + QStringLiteral("_Title") : titleName);
    f->setTitle(title);
    return f;
}

} // namespace plat::forms
