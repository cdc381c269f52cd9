#pragma once
// Answers the message boxes and dialogs in tests.
//
//   plat::dialogs::Script script;              // active while it lives
//   script.answerBox(texts::YesCaption);       // the next box: press this button
//   script.answerSave("/tmp/x/out.txt");       // the next save dialog: choose this file
//   script.cancel(Script::Kind::Open);         // the next open dialog: cancel
//   window->cmd_Del->click();
//   EXPECT_EQ(script.shown().at(0).prompt, expectedPrompt);
//   EXPECT_EQ(script.pending(), 0);
//
// Answers are used in order; each names the kind it answers. While a script
// is active, a box or dialog that finds no answer of its kind next stops the
// test program at once with its title and prompt ("unexpected message box").
// With no script at all on the offscreen platform, where nobody could answer,
// the same happens instead of waiting for ever.
//
// answerBoxWith(f) runs f while the box counts as open (its owner disabled):
// f may fire timers, unload the owner and so on; it returns the button.
// showReal(kind) lets the next box or dialog of that kind show for real.
#include "platform/dialogs/dialogs.h"
#include "platform/dialogs/messagebox.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <variant>

namespace plat::dialogs {

class Script {
public:
    enum class Kind { MessageBox, Open, Save, Color, Font };

    struct Shown {
        Kind kind;
        QString title;
        QString prompt;        // message boxes
        QStringList buttons;   // message boxes
        Icon icon = Icon::None;
        QString filter;        // file dialogs
        QString initDir;
        QString fileName;
        QPointer<QWidget> owner;
        QFont font;            // the font dialog's font to open on
        QColor color;          // the colour dialog's colour to open on
    };

    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void answerBox(int button);                  // 1-based
    void answerBox(const QString& caption);      // compared without surrounding blanks
    void answerBoxWith(std::function<int(const Box&)> f);
    void answerOpen(const QString& path);
    void answerSave(const QString& path);
    void answerColor(const QColor& c);
    void answerFont(const QFont& f);
    void cancel(Kind kind);
    void showReal(Kind kind);

    const QList<Shown>& shown() const { return shown_; }
    int pending() const { return int(answers_.size()); }

    // Used by the dialog service.
    struct Reply {
        Kind kind;
        std::variant<std::monostate, int, QString, std::function<int(const Box&)>, QColor, QFont> value;
        bool cancelled = false;
        bool real = false;
    };
    static Script* active();
    // Takes the next answer, which must be of this kind; stops the program otherwise.
    Reply take(const Shown& what);
    static void unexpected(const Shown& what, const char* why);

private:
    std::deque<Reply> answers_;
    QList<Shown> shown_;
    Script* previous_;
};

} // namespace plat::dialogs
