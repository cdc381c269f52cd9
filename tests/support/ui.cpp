/*
 * Sends key, mouse and focus events straight to widgets and runs the event loop for short spells,
 * so tests can drive dialogs on the offscreen platform.
 */
#include "support/ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace testsupport {

void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as the event's text lets a widget insert any Unicode
        // character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void retype(QLineEdit* box, const QString& text)
{
    // Typing over a selection replaces it, so the first character clears the old text.
    box->selectAll();
    type(box, text);
}

void key(QWidget* w, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &out);
}

void soon(std::function<void()> f)
{
    // A zero timeout runs f on the next pass of whichever event loop is running, and a modal
    // dialog's own loop is one.
    QTimer::singleShot(0, std::move(f));
}

void settle()
{
    // Three passes also run events that were posted by events of an earlier pass.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool waitUntil(const std::function<bool()>& holds, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!holds()) {
        if (clock.elapsed() >= ms)
            return false;
        // qWait keeps events and timers running between checks, so whatever makes `holds` true can
        // happen; the limit may be overrun by one wait and one check.
        QTest::qWait(5);
    }
    return true;
}

} // namespace testsupport
