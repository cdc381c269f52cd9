#include "platform/dialogs/modal.h"

#include "platform/forms/form.h"
#include "platform/forms/twips.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace plat::dialogs::detail {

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
    QRect over;
    if (win && win->isVisible())
        over = win->frameGeometry();
    else
        over = forms::desktopArea();
    if (over.isValid())
        dlg.move(over.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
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
