/*
 * Keeps a test's queue of dialog answers and the record of the dialogs it answered. Scripts nest:
 * each constructor makes itself the active one and remembers the one before, which its destructor
 * restores, so scripts must end in reverse order of creation. Dialog code calls active() and then
 * take(), which checks the next answer's kind, records the Shown and pops the answer; any mismatch
 * goes to unexpected, which stops the program.
 */
#include "platform/dialogs/script.h"

#include <QtDebug>

namespace plat::dialogs {

namespace {

// The innermost live script, or null when none is active.
Script* g_active = nullptr;

const char* kindName(Script::Kind k)
{
    switch (k) {
    case Script::Kind::MessageBox: return "message box";
    case Script::Kind::Open: return "open dialog";
    case Script::Kind::Save: return "save dialog";
    case Script::Kind::Color: return "colour dialog";
    case Script::Kind::Font: return "font dialog";
    }
    return "dialog";
}

} // namespace

Script::Script() : previous_(g_active)
{
    g_active = this;
}

Script::~Script()
{
    // Leftover answers only warn, naming the kind of the first one left.
    if (!answers_.empty())
        qWarning("dialog script ends with %d unused answer(s); the next is for a %s", int(answers_.size()),
                 kindName(answers_.front().kind));
    g_active = previous_;
}

Script* Script::active()
{
    return g_active;
}

void Script::answerBox(int button)
{
    answers_.push_back({Kind::MessageBox, button});
}

void Script::answerBox(const QString& caption)
{
    answers_.push_back({Kind::MessageBox, caption});
}

void Script::answerBoxWith(std::function<int(const Box&)> f)
{
    answers_.push_back({Kind::MessageBox, std::move(f)});
}

void Script::answerOpen(const QString& path)
{
    answers_.push_back({Kind::Open, path});
}

void Script::answerSave(const QString& path)
{
    answers_.push_back({Kind::Save, path});
}

void Script::answerColor(const QColor& c)
{
    answers_.push_back({Kind::Color, c});
}

void Script::answerFont(const QFont& f)
{
    answers_.push_back({Kind::Font, f});
}

void Script::cancel(Kind kind)
{
    // No value: the cancelled flag alone marks this answer.
    Reply a{kind, std::monostate{}};
    a.cancelled = true;
    answers_.push_back(a);
}

void Script::showReal(Kind kind)
{
    Reply a{kind, std::monostate{}};
    a.real = true;
    answers_.push_back(a);
}

// Answers must come in exactly the order the dialogs appear; the Shown is recorded only once the
// answer fits.
Script::Reply Script::take(const Shown& what)
{
    if (answers_.empty())
        unexpected(what, "the script has no answer left");
    if (answers_.front().kind != what.kind)
        unexpected(what, "the script's next answer is for another kind");
    shown_.append(what);
    Reply a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

void Script::unexpected(const Shown& what, const char* why)
{
    // qFatal ends the program, so callers never go on after this.
    qFatal("unexpected %s (%s): title \"%s\", prompt \"%s\"", kindName(what.kind), why,
           qUtf8Printable(what.title), qUtf8Printable(what.prompt));
}

} // namespace plat::dialogs
