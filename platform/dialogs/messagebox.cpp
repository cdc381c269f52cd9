/*
 * Builds and runs the program's message box. messageBox first refuses an owner that is already
 * gone, then lets an active Script answer, holding the owner disabled while the answer is
 * produced; otherwise it builds a BoxDialog and runs it through detail::runModal with the owner
 * disabled. The dialog's result code is the pressed button's 1-based index, which result() turns
 * into a BoxResult with its caption, and any loss of the owner becomes gone() instead. okBox,
 * errorBox and question fill a Box and go through messageBox.
 */
#include "platform/dialogs/messagebox.h"

#include "platform/dialogs/modal.h"
#include "platform/dialogs/script.h"
#include "platform/forms/fonts.h"
#include "platform/forms/form.h"
#include "platform/forms/picture.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace plat::dialogs {

namespace {

// None falls through to SP_CustomBase, but BoxDialog only asks for a pixmap when the icon is not
// None.
QStyle::StandardPixmap iconPixmap(Icon icon)
{
    switch (icon) {
    case Icon::Stop: return QStyle::SP_MessageBoxCritical;
    case Icon::Question: return QStyle::SP_MessageBoxQuestion;
    case Icon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case Icon::Information: return QStyle::SP_MessageBoxInformation;
    case Icon::None: break;
    }
    return QStyle::SP_CustomBase;
}

// Each button's click calls done(i + 1), so the result code is the 1-based button index; closing
// by Escape or the window manager rejects with 0.
class BoxDialog : public QDialog {
public:
    explicit BoxDialog(const Box& box)
    {
        setObjectName("messageBox");
        setWindowTitle(box.title);
        setLayoutDirection(Qt::RightToLeft);
        setFont(forms::designFont("Tahoma", 9));

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(14, 14, 14, 10);
        outer->setSpacing(12);

        // The prompt reads as the designs wrote it: a leading full stop or
        // colon ends up at the left end of the right-aligned line.
        auto* row = new QWidget(this);
        // Laid out left to right inside a right-to-left dialog, so the prompt sits at the left and
        // the icon after it at the right.
        row->setLayoutDirection(Qt::LeftToRight);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto* prompt = new forms::Label(box.prompt, row);
        prompt->setReadingOrder(Qt::LeftToRight);
        prompt->setObjectName("prompt");
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(true);
        prompt->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute |
                             (box.rightAligned ? Qt::AlignRight : Qt::AlignLeft));
        // Width clamped to 160..420 with 8 pixels spare: a prompt 100 wide gets 160, one 500 wide
        // gets 420 and wraps.
        prompt->setMinimumWidth(qMin(420, qMax(160, prompt->fontMetrics().horizontalAdvance(box.prompt) + 8)));
        prompt->setMaximumWidth(460);
        rowLayout->addWidget(prompt, 1);
        if (box.icon != Icon::None) {
            auto* icon = new QLabel(row);
            icon->setObjectName("icon");
            const int s = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            icon->setPixmap(style()->standardIcon(iconPixmap(box.icon), nullptr, this).pixmap(s, s));
            icon->setAlignment(Qt::AlignTop);
            rowLayout->addWidget(icon, 0, Qt::AlignTop);
        }
        outer->addWidget(row);

        auto* buttons = new QWidget(this);
        buttons->setLayoutDirection(Qt::LeftToRight);
        auto* buttonLayout = new QHBoxLayout(buttons);
        buttonLayout->setContentsMargins(0, 0, 0, 0);
        // Stretches on both sides keep the buttons centred.
        buttonLayout->addStretch(1);
        for (int i = 0; i < box.buttons.size(); ++i) {
            auto* b = new QPushButton(box.buttons.at(i), buttons);
            b->setObjectName(QStringLiteral("button%1").arg(i + 1));
            b->setMinimumWidth(72);
            b->setAutoDefault(true);
            connect(b, &QPushButton::clicked, this, [this, i] { done(i + 1); });
            buttonLayout->addWidget(b);
            // The first button is the default and takes focus, so Enter presses it; in a question
            // that is the negative button.
            if (i == 0) {
                b->setDefault(true);
                b->setFocus();
            }
        }
        buttonLayout->addStretch(1);
        outer->addWidget(buttons);
        // The dialog's size follows the layout's size hint and cannot be resized by the user.
        outer->setSizeConstraint(QLayout::SetFixedSize);
    }
};

// An out-of-range index, such as 0 or a scripted number past the list, leaves button 0 and an
// empty caption; with buttons {No, Yes}, button 2 gives Yes's caption.
BoxResult result(const Box& box, int button)
{
    BoxResult r;
    if (button >= 1 && button <= box.buttons.size()) {
        r.button = button;
        r.caption = box.buttons.at(button - 1);
    }
    return r;
}

BoxResult gone()
{
    BoxResult r;
    r.ownerGone = true;
    return r;
}

// A number is returned unchecked (result() drops an out-of-range one), a caption matches with
// blanks trimmed on both sides, and a function gets the box; a cancelled reply holds no value and
// gives 0.
int scriptedButton(const Script::Reply& reply, const Box& box, const Script::Shown& what)
{
    if (const int* n = std::get_if<int>(&reply.value))
        return *n;
    if (const QString* c = std::get_if<QString>(&reply.value)) {
        for (int i = 0; i < box.buttons.size(); ++i)
            if (box.buttons.at(i).trimmed() == c->trimmed())
                return i + 1;
        Script::unexpected(what, "the box has no button with the scripted caption");
    }
    if (const auto* f = std::get_if<std::function<int(const Box&)>>(&reply.value))
        return (*f)(box);
    return 0;
}

// Disables the owner's window while the box is open, then gives it back the
// state it had (unless it has gone).
class OwnerDisabled {
public:
    // The window is the owner's form when it has one, else its top-level window.
    explicit OwnerDisabled(QWidget* owner) : win_(detail::ownerWindow(owner))
    {
        if (win_) {
            wasEnabled_ = win_->isEnabled();
            win_->setEnabled(false);
        }
    }
    // An unloaded form is left disabled; a destroyed window leaves win_ null and is skipped.
    ~OwnerDisabled()
    {
        const forms::Form* f = forms::formOf(win_);
        if (win_ && !(f && f->isUnloaded()))
            win_->setEnabled(wasEnabled_);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    QPointer<QWidget> win_;
    bool wasEnabled_ = true;
};

} // namespace

BoxResult messageBox(QWidget* owner, const Box& box)
{
    // ownerAtStart tells "no owner given" apart from "owner destroyed since", which guard alone
    // cannot.
    const QWidget* ownerAtStart = owner;
    QPointer<QWidget> guard(owner);
    forms::KeepAlive keep(owner); // the caller's window object outlives this call
    // A box asked for by an unloaded window is never shown.
    if (detail::ownerGone(ownerAtStart, guard))
        return gone();

    Script::Shown what{Script::Kind::MessageBox, box.title, box.prompt, box.buttons, box.icon, {}, {}, {}, owner, {}, {}};
    if (Script* s = Script::active()) {
        const Script::Reply reply = s->take(what);
        // A showReal reply falls through and shows the real box.
        if (!reply.real) {
            int button = 0;
            {
                // The inner scope restores the owner before checking whether it went away while
                // the scripted function ran.
                OwnerDisabled disabled(owner);
                button = scriptedButton(reply, box, what);
            }
            if (detail::ownerGone(ownerAtStart, guard))
                return gone();
            return result(box, button);
        }
    } else if (detail::headless()) {
        // Nobody could press a button on the offscreen platform, so the program stops here instead
        // of waiting.
        Script::unexpected(what, "no script answers boxes on the offscreen platform");
    }

    BoxDialog dlg(box);
    // Any nonzero sound code gives the same single beep.
    if (box.iconSound != 0)
        QApplication::beep();
    bool wentAway = false;
    int button = 0;
    {
        // The owner is enabled again before the result is returned.
        OwnerDisabled disabled(owner);
        button = detail::runModal(dlg, owner, wentAway);
    }
    // wentAway is set when the owner unloaded or was destroyed while the box was open; its button
    // then counts for nothing.
    if (wentAway)
        return gone();
    return result(box, button);
}

BoxResult errorBox(QWidget* owner, const QString& prompt, const QString& title, Icon icon)
{
    return okBox(owner, prompt, title, icon);
}

BoxResult okBox(QWidget* owner, const QString& prompt, const QString& title, Icon icon)
{
    Box b;
    b.prompt = prompt;
    b.title = title;
    b.icon = icon;
    // The icon's value doubles as its sound code, so Icon::None gets no beep.
    b.iconSound = int(icon);
    b.buttons = {texts::OkCaption};
    return messageBox(owner, b);
}

Answer question(QWidget* owner, const QString& prompt, const QString& title)
{
    Box b;
    b.prompt = prompt;
    b.title = title;
    b.icon = Icon::Question;
    b.iconSound = int(Icon::Question);
    b.buttons = {texts::NoCaption, texts::YesCaption};
    const BoxResult r = messageBox(owner, b);
    if (r.ownerGone)
        return Answer::OwnerGone;
    // Escape (button 0) and the negative button both become No.
    return r.is(texts::YesCaption) ? Answer::Yes : Answer::No;
}

} // namespace plat::dialogs
