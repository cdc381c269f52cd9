#include "platform/forms/form.h"

#include "platform/core/units.h"
#include "platform/forms/fonts.h"
#include "platform/forms/registry.h"
#include "platform/forms/timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QtDebug>

#include <exception>

namespace plat::forms {

namespace {

void reportFailure(const Form* f, const char* what)
{
    try {
        throw;
    } catch (const std::exception& e) {
        qCritical("%s of %s failed: %s", what, qPrintable(f->objectName()), e.what());
    } catch (...) {
        qCritical("%s of %s failed", what, qPrintable(f->objectName()));
    }
}

ActivateFailureHandler& activateFailureHandler()
{
    static ActivateFailureHandler handler;
    return handler;
}

// Which window of the program is active, as the Activate rule sees it. Only
// the program's own windows count: a message box or a file dialog taking the
// focus changes nothing, and neither does another program.
class Activation : public QObject {
public:
    Activation()
    {
        if (qApp)
            qApp->installEventFilter(this);
    }

    QPointer<Form> active;
    QList<QPointer<Form>> history; // by activation, most recent last
    QList<QPointer<Form>> modal;   // windows in showModal(), outermost first

    void makeActive(Form* f);

    void forget(Form* f)
    {
        history.removeAll(f);
        history.removeIf([](const QPointer<Form>& p) { return p.isNull(); });
        if (active == f || active.isNull()) {
            active = nullptr;
            postResolve();
        }
    }

    // After the active window hid or unloaded, the window next in line
    // becomes active, once the event loop runs again (so that the lock,
    // which unloads many windows at once, activates only the survivor).
    void postResolve()
    {
        if (posted_ || !qApp)
            return;
        posted_ = true;
        QTimer::singleShot(0, this, [this] { resolve(); });
    }

    void resolve();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool posted_ = false;
};

Activation& activation()
{
    static Activation* a = new Activation; // lives as long as the process
    return *a;
}

} // namespace

struct FormActivate {
    static void deliver(Form* f) { f->deliverActivate(); }
};

namespace {

void Activation::makeActive(Form* f)
{
    if (active == f)
        return;
    active = f;
    history.removeAll(f);
    history.append(f);
    FormActivate::deliver(f);
}

void Activation::resolve()
{
    posted_ = false;
    if (active && active->isVisible() && !active->isUnloaded())
        return;
    for (qsizetype i = history.size() - 1; i >= 0; --i) {
        Form* f = history.at(i);
        if (f && f->isVisible() && !f->isMinimized() && f->isLoaded() && !f->isUnloaded()) {
            f->activateWindow();
            makeActive(f);
            return;
        }
    }
}

bool Activation::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) {
        Form* f = formOf(o);
        if (f && f != active && f->isVisible() && f->isEnabled() && f->isLoaded() && !f->isUnloaded())
            makeActive(f);
    }
    return false;
}

QRect screenRect()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

Form* formOf(const QObject* o)
{
    for (QObject* p = const_cast<QObject*>(o); p; p = p->parent())
        if (auto* f = qobject_cast<Form*>(p))
            return f;
    return nullptr;
}

Form* activeForm()
{
    return activation().active;
}

bool modalOpen()
{
    for (const QPointer<Form>& f : activation().modal)
        if (f && f->isVisible() && !f->isUnloaded())
            return true;
    return false;
}

Form::Form(const QString& name, Border border)
    : QWidget(nullptr),
      border_(border),
      startPosition_(border == Border::FixedSingle ? StartPosition::CenterScreen : StartPosition::Manual)
{
    activation(); // the click rule needs the filter in place
    setObjectName(name);
    switch (border) {
    case Border::None: setWindowFlags(Qt::Window | Qt::FramelessWindowHint); break;
    case Border::FixedSingle: setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint); break;
    case Border::Sizable: setWindowFlags(Qt::Window); break;
    }
    setLayoutDirection(Qt::RightToLeft);
    setFont(plat::forms::designFont("Tahoma", 9));
    setBackColor(0x8000000F); // button face, the designer's default
}

Form::~Form()
{
    detail::forget(this);
    activation().modal.removeAll(this);
    activation().forget(this);
}

void Form::load()
{
    if (loaded_ || loading_ || unloaded_)
        return;
    loading_ = true;
    const bool centre = startPosition_ == StartPosition::CenterScreen;
    auto centreNow = [this] {
        const QRect s = screenRect();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    };
    if (centre)
        centreNow();
    const QSize sizeBefore = size();
    const QPoint posBefore = pos();
    QPointer<Form> self(this);
    try {
        onLoad();
    } catch (...) {
        if (self) {
            loading_ = false;
            discard();
        }
        throw;
    }
    loading_ = false;
    if (unloaded_)
        return; // the window unloaded itself during its load
    loaded_ = true;
    if (centre && size() != sizeBefore && pos() == posBefore)
        centreNow();
    if (isVisible())
        afterShown(); // the load showed the window itself
}

void Form::show()
{
    load();
    if (unloaded_)
        return;
    QPointer<Form> self(this);
    const bool before = rethrowActivate_;
    rethrowActivate_ = true;
    try {
        setVisible(true);
    } catch (...) {
        if (self)
            rethrowActivate_ = before;
        throw;
    }
    if (self)
        rethrowActivate_ = before;
}

void Form::showModal()
{
    load();
    if (unloaded_)
        return;
    KeepAlive keep(this);
    QPointer<Form> self(this);
    if (isVisible())
        hide(); // a modeless window shown again modally
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    activation().modal.append(this);
    auto cleanup = [&] {
        activation().modal.removeAll(self.data());
        activation().modal.removeIf([](const QPointer<Form>& p) { return p.isNull(); });
        if (self) {
            modalLoop_ = nullptr;
            if (!isVisible())
                setWindowModality(Qt::NonModal);
        }
    };
    try {
        show();
    } catch (...) {
        if (self && isVisible())
            hide();
        cleanup();
        throw;
    }
    if (self && isVisible() && !unloaded_)
        loop.exec(QEventLoop::DialogExec);
    cleanup();
}

void Form::unload()
{
    if (unloaded_)
        return;
    if (!loaded_ && !loading_) {
        discard(); // created but never loaded: nothing to run
        return;
    }
    unloaded_ = true;
    KeepAlive keep(this);
    emit aboutToUnload();
    stopTimers();
    try {
        onUnload();
    } catch (...) {
        reportFailure(this, "unload");
    }
    discard();
}

void Form::stopTimers()
{
    for (Timer* t : findChildren<Timer*>())
        t->setEnabled(false);
}

void Form::discard()
{
    // A window discarded after a failed load stops ticking as an unloaded one does.
    stopTimers();
    unloaded_ = true;
    loaded_ = false;
    detail::forget(this);
    if (isVisible())
        setVisible(false);
    else if (modalLoop_)
        modalLoop_->exit();
    scheduleDelete();
}

void Form::scheduleDelete()
{
    if (keepAlive_ > 0)
        deleteWhenReleased_ = true;
    else
        deleteLater();
}

void Form::release()
{
    if (--keepAlive_ == 0 && deleteWhenReleased_) {
        deleteWhenReleased_ = false;
        deleteLater();
    }
}

void Form::setVisible(bool visible)
{
    if (visible) {
        if (unloaded_)
            return;
        if (!loaded_ && !loading_) {
            // Shown through a plain QWidget pointer: a failing Load cannot be
            // thrown through Qt, so it is reported and the window stays away.
            try {
                load();
            } catch (...) {
                reportFailure(this, "load");
                return;
            }
            if (unloaded_)
                return;
        }
        QWidget::setVisible(true);
        if (!loading_)
            afterShown();
        return;
    }
    const bool was = isVisible();
    QWidget::setVisible(false);
    if (modalLoop_)
        modalLoop_->exit();
    if (was)
        activation().forget(this);
}

void Form::afterShown()
{
    if (isMinimized())
        return; // shown minimised: activated when it comes back
    static const bool canRaise = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (canRaise)
        raise();
    activateWindow();
    activation().makeActive(this);
}

void Form::deliverActivate()
{
    if (rethrowActivate_) {
        onActivate();
        return;
    }
    try {
        onActivate();
    } catch (...) {
        if (activateFailureHandler())
            activateFailureHandler()(this, std::current_exception());
        else
            reportFailure(this, "activate");
    }
}

void setActivateFailureHandler(ActivateFailureHandler handler)
{
    activateFailureHandler() = std::move(handler);
}

void Form::setShowInTaskbar(bool on)
{
    Qt::WindowType type = Qt::Window;
    if (!on)
        type = Qt::Tool;
    else if (border_ == Border::FixedSingle)
        type = Qt::Dialog;
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | type);
}

void Form::setSizeTw(double width, double height)
{
    const QSize s(twipsToPx(width), twipsToPx(height));
    const QSize old = size();
    if (border_ == Border::Sizable)
        resize(s);
    else
        setFixedSize(s);
    if (!isVisible() && s != old) {
        // A hidden window gets its resize event only when shown; what
        // follows the size (the frame's strips) follows it now.
        QResizeEvent e(s, old);
        QCoreApplication::sendEvent(this, &e);
    }
}

void Form::moveTw(double x, double y)
{
    move(twipsToPx(x), twipsToPx(y));
}

QRectF Form::geometryTw() const
{
    const QRect g = frameGeometry();
    return QRectF(pxToTwips(g.x()), pxToTwips(g.y()), pxToTwips(g.width()), pxToTwips(g.height()));
}

QRect Form::clientRect() const
{
    const int b = clientOffset();
    return rect().adjusted(b, b, -b, -b);
}

void Form::setBackColor(qint64 stored)
{
    backColor_ = stored;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, storedColor(stored));
    setPalette(pal);
    setAutoFillBackground(true);
}

void Form::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (border_ != Border::FixedSingle)
        return;
    QPainter p(this);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Form::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || !loaded_ || unloaded_)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    if (isMinimized())
        activation().forget(this);
    else if ((change->oldState() & Qt::WindowMinimized) && isVisible())
        afterShown();
}

void Form::closeEvent(QCloseEvent* e)
{
    // Closing by code and the end of the program (QApplication::quit() asks
    // every window first) go through. From the window system, windows without
    // a title bar close only through their own controls; a captioned
    // window's close button unloads it.
    if (!e->spontaneous()) {
        e->accept();
        return;
    }
    e->ignore();
    if (border_ == Border::Sizable)
        unload();
}

KeepAlive::KeepAlive(QObject* insideWindow) : form_(formOf(insideWindow))
{
    if (form_)
        form_->retain();
}

KeepAlive::~KeepAlive()
{
    if (form_)
        form_->release();
}

} // namespace plat::forms
