#pragma once
// The registry of the program's windows.
//
// Windows that exist once:
//   auto* f = plat::forms::instance<frm_Fax>();   // the one instance; loads it hidden
//   f->T1->setText(name);                          // (a write that carries data into it)
//   f->show();                                     // or f->showModal()
//   if (auto* c = plat::forms::find<frm_Contacts>()) ...   // reading never loads
//   plat::forms::isLoaded<frm_Contacts>()
//   plat::forms::prepare<frm_Main>();              // made ahead, loaded by the next instance<T>()
//
// Windows that exist many times (the reminder and new-message pop-ups, the
// snooze dialog) are created anew for each use and tracked:
//   auto* p = plat::forms::createNew<frm_Reminder_On>();  // not loaded yet
//   p->show();                                            // Load runs here
//   plat::forms::instances("frm_Reminder_On")             // the open ones
//
// Writing into another window: through its type when this part of the
// program knows it, loading it hidden when needed (reading never loads):
//   forms::instance<frm_Contacts>()->Contact->refresh();
//   if (auto* list = forms::find<frm_Contacts>()) list->Contact->refresh();
// A window that a later part of the program adds (not built yet) is written
// by name, through this one function only; it logs what it cannot find:
//   forms::writeByName("frm_Fax", "T1", name);   // its value (a line edit's text)
//
// Windows that another part of the program defines are reached by name:
//   RURAR_REGISTER_FORM(frm_Setting);                          // in frm_Setting.cpp
//   plat::forms::registerForm<frm_Setting>("frm_Setting");    // the same, by hand
//   plat::forms::showByName("frm_Setting");                   // does nothing without a factory
//   if (auto* p = plat::forms::createNewByName("frm_Msg_View")) p->show();   // one more of many
//
// The lock unloads every other window in a given order and leaves the
// many-instance windows of the names it keeps:
//   plat::forms::unloadOthers(this, lockOrder, {"frm_Reminder_On", "frm_Pause"});
//
// instance<T>(), instanceByName() and showByName() rethrow what a failing Load throws.
#include "platform/forms/form.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>
#include <typeindex>

namespace plat::forms {

namespace detail {
Form* findSingle(std::type_index type);
void adoptSingle(Form* f, std::type_index type);
void adoptMany(Form* f);
void forget(Form* f);
} // namespace detail

// The one instance of T, loaded (hidden when it was not shown yet).
template <class T>
T* instance()
{
    static_assert(std::is_base_of_v<Form, T>, "instance<T>() needs a Form");
    if (Form* f = detail::findSingle(typeid(T))) {
        f->load();
        return static_cast<T*>(f);
    }
    T* f = new T();
    detail::adoptSingle(f, typeid(T));
    f->load();
    return f;
}

// Makes the one instance of T ahead of its first use, without loading it: a
// later instance<T>() then only loads it (the start-up builds the main window
// while the splash waits). Does nothing when the instance exists.
template <class T>
void prepare()
{
    static_assert(std::is_base_of_v<Form, T>, "prepare<T>() needs a Form");
    if (!detail::findSingle(typeid(T)))
        detail::adoptSingle(new T(), typeid(T));
}

// The one instance of T when it is loaded, else nullptr. Never loads.
template <class T>
T* find()
{
    static_assert(std::is_base_of_v<Form, T>, "find<T>() needs a Form");
    Form* f = detail::findSingle(typeid(T));
    return f && f->isLoaded() ? static_cast<T*>(f) : nullptr;
}

template <class T>
bool isLoaded()
{
    return find<T>() != nullptr;
}

// A new window of a kind that exists many times; tracked until it unloads.
// Its Load runs when it is first shown.
template <class T>
T* createNew()
{
    static_assert(std::is_base_of_v<Form, T>, "createNew<T>() needs a Form");
    T* f = new T();
    detail::adoptMany(f);
    return f;
}

// The loaded single instance with this window name, else nullptr. Never loads.
Form* findByName(const QString& name);
// The open many-instance windows with this name, oldest first.
QList<Form*> instances(const QString& name);
// Every window that exists (single and many), oldest first.
QList<Form*> allForms();

using Factory = std::function<Form*()>;
// Registers (or replaces) the factory of a name; an empty factory removes it.
void registerForm(const QString& name, Factory factory);
template <class T>
void registerForm(const QString& name)
{
    registerForm(name, [] { return new T(); });
}
bool hasFactory(const QString& name);
// The factory registered under the name; empty when there is none.
Factory factoryOf(const QString& name);

// The single instance by name, loading it hidden through its factory.
// nullptr when no window of that name exists and none is registered.
Form* instanceByName(const QString& name);

// A new window of that name that exists many times (as createNew<T>()),
// through its factory; not loaded yet. nullptr when no factory is registered.
Form* createNewByName(const QString& name);

// Sets the value of the control `control` of the window `window` (its user
// property: a line edit's or a combo box's text, a plain text edit's text,
// a check box's state; else its "text" property), loading the window hidden
// when needed. False, with a log line, when there is no window of that name
// or it has no such control. For windows not built yet; a window whose
// class is known is written through instance<T>().
bool writeByName(const QString& window, const QString& control, const QVariant& value);

enum class ShowMode { Modeless, Modal };
// Shows the window of that name. Returns false (and does nothing) when there
// is no such window and no factory for it.
bool showByName(const QString& name, ShowMode mode = ShowMode::Modeless);

// Unloads every window but `caller`: first the names of `order` in that order
// (the single instance of each, then its many-instance windows unless the name
// is in `keepInstancesOf`), then any other window left, oldest first. The
// many-instance windows of `keepInstancesOf` stay open.
void unloadOthers(const Form* caller, const QStringList& order, const QStringList& keepInstancesOf = {});

} // namespace plat::forms

// Registers a window class under its own name when the program starts. Put it
// in the window's .cpp file, at namespace scope.
#define RURAR_REGISTER_FORM(T) \
    static const bool rurar_form_registered_##T = (::plat::forms::registerForm<T>(QStringLiteral(#T)), true)
