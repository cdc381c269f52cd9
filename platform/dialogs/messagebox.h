#pragma once
// The program's right-to-left message box.
//
// A question (go ahead only on texts::YesCaption):
//   using namespace plat::dialogs;
//   switch (question(this, prompt)) {          // title QuestionTitleSpaced, buttons No, Yes
//   case Answer::Yes: deleteTheRow(); break;
//   case Answer::No: setEnabled(true); break;
//   case Answer::OwnerGone: return;            // the window was unloaded meanwhile
//   }
//
// An error box (title texts::ErrorTitle, one button texts::OkCaption):
//   if (errorBox(this, prompt).ownerGone) return;
// Any other one-button box:
//   okBox(this, texts::DonePrompt, texts::DoneTitle, Icon::Information);
//
// Any box:
//   Box b;  b.prompt = ...;  b.title = ...;  b.icon = Icon::Stop;  b.iconSound = 16;
//   b.buttons = {texts::OkCaption};
//   BoxResult r = messageBox(this, b);         // r.button: 1-based, 0 when none
//
// The box is modal to the program and placed over its owner's window; the
// owner's window is disabled while the box is open and enabled again after
// (as it was before). When the owner's window is unloaded while the box is
// open (the automatic lock fires during a question), the box closes at once
// and the result says OwnerGone, never a button: the caller's window object
// stays valid until the caller returns, but the caller must act on nothing.
// A box asked for by a window that is already unloaded is not shown and
// answers OwnerGone too. The program's timers keep running while a box is open.
//
// Buttons are laid out left to right in their order (a question shows its
// negative button at the left, the positive one at the right); the prompt is
// right-aligned. Closing the
// box without a button (Escape, the window manager) gives button 0.
//
// In tests a plat::dialogs::Script (script.h) answers the boxes.
#include "platform/dialogs/texts.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace plat::dialogs {

enum class Icon { None = 0, Stop = 16, Question = 32, Exclamation = 48, Information = 64 };

struct Box {
    QString prompt;
    QString title;
    Icon icon = Icon::None;
    int iconSound = 0; // the sound of an icon (16, 32, 48, 64) played on showing; 0 none
    QStringList buttons{texts::OkCaption};
    bool rightAligned = true;
};

struct BoxResult {
    int button = 0;         // 1-based index into Box::buttons; 0 none
    bool ownerGone = false; // the owner's window was unloaded: act on nothing
    QString caption;        // the chosen button's caption

    bool is(const QString& buttonCaption) const { return !ownerGone && button > 0 && caption == buttonCaption; }
};

enum class Answer { No, Yes, OwnerGone };

[[nodiscard]] BoxResult messageBox(QWidget* owner, const Box& box);

// A box with one button texts::OkCaption, and the icon's sound.
BoxResult okBox(QWidget* owner, const QString& prompt, const QString& title, Icon icon);

// Title texts::ErrorTitle (or the one given), one button texts::OkCaption,
// exclamation icon and sound.
BoxResult errorBox(QWidget* owner, const QString& prompt, const QString& title = texts::ErrorTitle,
                   Icon icon = Icon::Exclamation);

// Title texts::QuestionTitleSpaced (or the one given), buttons texts::NoCaption
// and texts::YesCaption, question icon and sound. Yes only on texts::YesCaption.
[[nodiscard]] Answer question(QWidget* owner, const QString& prompt,
                              const QString& title = texts::QuestionTitleSpaced);

} // namespace plat::dialogs
