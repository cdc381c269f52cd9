#pragma once
// Driving widgets in tests as the user does, on the offscreen platform.
//
//   testsupport::type(w->T1, "علی");           // one key event per character
//   testsupport::retype(w->THour, "7");         // select all, then type
//   testsupport::key(w->T1, Qt::Key_F2);        // press and release one key
//   testsupport::click(w->cmd_Del);             // a left click in the middle
//   testsupport::leave(w->THour);               // the box loses the focus
//   testsupport::soon([&] { ... });             // runs inside the next modal loop
//   testsupport::settle();                      // posted events run (activations, deletes)
//   testsupport::waitUntil([&] { return done; }); // the event loop runs until it holds (5 s at most)
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace testsupport {

// Types text as a keyboard would, one key event per character (QTest's
// helpers take Latin-1 only).
void type(QWidget* w, const QString& text);
// Replaces the box's text by typing over all of it.
void retype(QLineEdit* box, const QString& text);
// Presses and releases one key.
void key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click in the middle of the widget (nothing happens while it is disabled).
void click(QWidget* w);
// Sends the widget a focus-out event, as leaving it for another control does.
void leave(QWidget* w);
// Runs f from the event loop, so that it acts inside the next modal loop.
void soon(std::function<void()> f);
// Lets posted events run: activations after a window closed, deferred deletes.
void settle();
// Runs the event loop until `holds` gives true or `ms` have passed; gives what it last gave.
bool waitUntil(const std::function<bool()>& holds, int ms = 5000);

} // namespace testsupport
