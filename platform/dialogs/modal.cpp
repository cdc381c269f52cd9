#include "platform/dialogs/modal.h"

#include "platform/forms/form.h"
#include "platform/forms/twips.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace plat::dialogs::detail {

namespace {

// Keeps a dialog centred over a rectangle and inside the desktop's free area.
class Placement : public QObject {
public:
    Placement(QDialog& dlg, const QRect& over, const QRect& area) : dlg_(dlg), over_(over), area_(area)
    {
        place();
        dlg.installEventFilter(this);
    }
    ~Placement() override { dlg_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show || (e->type() == QEvent::Resize && dlg_.isVisible()))
            place();
        return false;
    }

private:
    void place()
    {
        // Its outer size, the window system's frame included once it is shown.
        const QSize size = dlg_.frameGeometry().size();
        QPoint at = over_.center() - QPoint(size.width() / 2, size.height() / 2);
        at.setX(qMax(area_.left(), qMin(at.x(), area_.right() + 1 - size.width())));
        at.setY(qMax(area_.top(), qMin(at.y(), area_.bottom() + 1 - size.height())));
        dlg_.move(at);
    }

    QDialog& dlg_;
    QRect over_;
    QRect area_;
};

} // namespace

bool ownerGone(const QWidget* ownerAtStart, const QPointer<QWidget>& owner)
{
    if (!ownerAtStart)
        return false;
    if (owner.isNull())
        return true;
    const forms::Form* f = forms::formOf(owner);
    return f && f->isUnloaded();
}

QWidget* ownerWindow(QWidget* owner)
{
    if (!owner)
        return nullptr;
    if (forms::Form* f = forms::formOf(owner))
        return f;
    return owner->window();
}

bool headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

int runModal(QDialog& dlg, QWidget* owner, bool& gone)
{
    const QWidget* ownerAtStart = owner;
    QPointer<QWidget> guard(owner);
    QWidget* win = ownerWindow(owner);
    gone = false;

    dlg.setWindowModality(Qt::ApplicationModal);
    dlg.adjustSize();
    // Centred over its owner's window, kept inside the desktop's free area (a
    // box over the main window at the right edge would spill off the screen).
    // Placed again when shown and when its size settles.
    const QRect area = forms::desktopArea();
    const QRect over = win && win->isVisible() ? win->frameGeometry() : area;
    Placement placement(dlg, over, area);
    if (win) {
        dlg.winId();
        if (dlg.windowHandle() && win->windowHandle())
            dlg.windowHandle()->setTransientParent(win->windowHandle());
    }

    QMetaObject::Connection unloaded, destroyed;
    if (forms::Form* f = forms::formOf(owner))
        unloaded = QObject::connect(f, &forms::Form::aboutToUnload, &dlg, [&] {
            gone = true;
            dlg.done(0);
        });
    if (owner)
        destroyed = QObject::connect(owner, &QObject::destroyed, &dlg, [&] {
            gone = true;
            dlg.done(0);
        });

    const int r = dlg.exec();
    QObject::disconnect(unloaded);
    QObject::disconnect(destroyed);
    gone = gone || ownerGone(ownerAtStart, guard);
    return r;
}

} // namespace plat::dialogs::detail
