#pragma once
// The controls that the colour theme paints, declared once by each window.
//
//   frm_About::frm_About() : Form("frm_About") {
//       frame = buildFrame(this, caption);   // declares S1..S4 and cmd_Exit
//       declareThemed(this, {{"LSoftware", ThemePart::Fore}, {"cmd_Update", ThemePart::Button}});
//   }
//   void frm_About::onLoad() { paintTheme(this, colour); }   // the settings row's colour
//
//   // What names cannot say (the main window's week strip) is a painter:
//   onTheme(this, [this](qint64 colour) { paintWeekStrip(colour); });
//
//   // A new colour for every loaded window that declared themed parts (the
//   // colour theme's notice); a window loaded later paints itself at its load:
//   paintThemedWindows(colour);
//
// What a part becomes: Back, the back colour of a picture box or label (the
// strips, the close, minimise and snooze pictures); Fore, the fore colour of
// a label; Button, both colours of a push button. paintTheme() paints the
// declared controls in the order they were declared, then runs the painters.
// Colours are stored colours (&H00BBGGRR).
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

namespace plat::forms {

class Form;

enum class ThemePart { Back, Fore, Button };

struct Themed {
    QString name; // the control's objectName in the window
    ThemePart part;
};

void declareThemed(Form* window, std::initializer_list<Themed> controls);
void onTheme(Form* window, std::function<void(qint64)> painter);

// The window's declared controls, in their order.
QList<Themed> themedControls(const Form* window);

// Paints the window's declared controls with the colour and runs its painters.
void paintTheme(Form* window, qint64 storedColor);

// paintTheme() of every loaded window that declared themed controls or
// painters; a window that is not loaded is not loaded by it.
void paintThemedWindows(qint64 storedColor);

} // namespace plat::forms
