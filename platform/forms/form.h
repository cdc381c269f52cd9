#pragma once
// The window base: every window of the program derives from Form.
//
//   class frm_About : public plat::forms::Form {
//       Q_OBJECT
//   public:
//       frm_About() : Form("frm_About") { /* build the controls */ }
//   protected:
//       void onLoad() override;      // once, when the window is first needed
//       void onActivate() override;  // each time it becomes the program's active window
//       void onUnload() override;    // when it closes; release record sets here
//   };
//
// The constructor builds the controls (what the window designer would hold);
// onLoad() does the window's load work. Get the one instance through the
// registry (registry.h: instance<T>(), find<T>()), never with `new`, except
// for windows that exist many times (createNew<T>()).
//
// Lifecycle:
//  - Load runs once, when the window is first shown or first touched through
//    instance<T>() (which loads it hidden). An exception thrown by onLoad()
//    reaches whoever showed or touched the window; the half-loaded window is
//    discarded (its timers stopped) and the next request builds a fresh one.
//  - Activate runs when the window becomes the program's active window: on
//    show (first show, show after hide), when the user clicks into it from
//    another window of the program, and when the window that was active
//    (a modal child, another window) hides or unloads and this one is next in
//    line, and when it comes back from being minimised. It does not run when
//    focus comes back from another program, nor when a message box or file
//    dialog over it closes. Activate after a show
//    runs inside show()/showModal(); Activate after another window closed is
//    delivered from the event loop.
//  - unload() runs onUnload(), hides the window, closes the message boxes
//    and dialogs open over it (they answer "owner gone"), ends its own modal
//    loop and deletes it once no code of it is running any more.
//
// show() shows modeless; showModal() returns when the window hides or unloads,
// while the program's timers keep running. A modeless show while another
// window is modal shows the window, blocked until the modal one closes;
// modalOpen() tells whether one is. Call show() on the Form type: through a
// plain QWidget pointer a failing Load cannot be thrown and is only reported.
// The window system's close (Alt+F4) is ignored by windows without a title
// bar and unloads captioned ones; close() by code and QApplication::quit()
// are never refused (ending the program runs no unload steps).
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

class QEventLoop;

namespace plat::forms {

class Form : public QWidget {
    Q_OBJECT

public:
    // Border: None (the main window), FixedSingle (dialogs: thin fixed border
    // of our own, no title bar, centred), Sizable (report windows: ordinary
    // captioned windows).
    enum class Border { None, FixedSingle, Sizable };
    enum class StartPosition { Manual, CenterScreen };

    explicit Form(const QString& name, Border border = Border::FixedSingle);
    ~Form() override;

    Border border() const { return border_; }

    // Runs Load when it has not run yet; rethrows what onLoad() throws.
    void load();
    bool isLoaded() const { return loaded_; }
    // True once unload() has begun: the window is gone for the program.
    bool isUnloaded() const { return unloaded_; }
    bool isManyInstance() const { return many_; }

    // Modeless show (loads first when needed); rethrows Load and Activate failures.
    void show();
    // Modal show: returns when the window is hidden or unloaded.
    void showModal();
    bool isShownModal() const { return modalLoop_ != nullptr; }
    void unload();

    // Geometry in twips. Sizes are the outer window size, as the window
    // designer gives them; positions are screen positions of the window.
    void setSizeTw(double width, double height);
    void moveTw(double x, double y);
    QRectF geometryTw() const;
    // Where the client area starts: children are placed relative to it
    // (twips.h place() adds it for direct children of a Form).
    int clientOffset() const { return border_ == Border::FixedSingle ? 1 : 0; }
    QRect clientRect() const;

    // Windows kept out of the task bar (the splash, the pop-ups). Before showing.
    void setShowInTaskbar(bool on);

    void setStartPosition(StartPosition p) { startPosition_ = p; }
    StartPosition startPosition() const { return startPosition_; }

    // Back colour as stored (&H00BBGGRR).
    void setBackColor(qint64 stored);
    qint64 backColor() const { return backColor_; }

    void setVisible(bool visible) override;

signals:
    // Emitted when unload() begins, before onUnload().
    void aboutToUnload();

protected:
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onUnload() {}

    void paintEvent(QPaintEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // A minimised window is no longer the active one; brought back, it is
    // activated as a shown window is.
    void changeEvent(QEvent* e) override;

private:
    friend class KeepAlive;
    friend struct FormAccess;
    friend struct FormActivate;

    void afterShown();
    void deliverActivate();
    void retain() { ++keepAlive_; }
    void release();
    void scheduleDelete();
    void stopTimers();
    void discard();

    Border border_;
    StartPosition startPosition_;
    qint64 backColor_ = 0x8000000F;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloaded_ = false;
    bool many_ = false;
    bool rethrowActivate_ = false;
    bool deleteWhenReleased_ = false;
    int keepAlive_ = 0;
    QEventLoop* modalLoop_ = nullptr;
};

// Keeps a window's object alive while code of it runs a nested event loop
// (a message box, a dialog, a modal child, a timer tick). A window unloaded
// meanwhile is deleted only when the last KeepAlive goes. Works on the Form
// that holds the given widget; does nothing for other widgets.
class KeepAlive {
public:
    explicit KeepAlive(QObject* insideWindow);
    ~KeepAlive();
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

    // The window, or nullptr when it has been destroyed.
    Form* form() const { return form_; }
    // True when the window has been unloaded (or destroyed) meanwhile.
    bool gone() const { return !form_ || form_->isUnloaded(); }

private:
    QPointer<Form> form_;
};

// The Form that holds a widget (its window), or nullptr.
Form* formOf(const QObject* o);

// Where a failing Activate delivered from the event loop goes (the program's
// error guard, which tells the user); without a handler it is logged. An
// Activate inside show()/showModal() throws to the caller instead.
using ActivateFailureHandler = std::function<void(Form*, std::exception_ptr)>;
void setActivateFailureHandler(ActivateFailureHandler handler);

// The program's active window, as the Activate rule sees it.
Form* activeForm();
// True while a window of the program is shown modally (showModal()).
bool modalOpen();

} // namespace plat::forms
