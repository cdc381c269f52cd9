#pragma once
// The registry of the program's windows.
//
// Windows that exist once:
//   auto* f = plat::forms::instance<frm_Fax>();   // the one instance; loads it hidden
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
// Every window class registers itself under its own name, and one window opens
// another by its type through that registration, so that a window standing in
// under the name (a test's stand-in) opens instead:
//   RURAR_REGISTER_FORM(frm_Setting);                            // in frm_Setting.cpp
//   plat::forms::show<frm_Setting>();                            // or show<T>(ShowMode::Modal)
//   if (frm_Add* add = plat::forms::open<frm_Add>()) connect(add, &frm_Add::contactAdded, ...);
//   plat::forms::Form* f = plat::forms::load<frm_Fax>();         // loaded hidden, not shown
//   if (auto* list = plat::forms::loaded<frm_Contacts>()) ...    // reading never loads
//   plat::forms::createNewOf<frm_Msg_View>()->show();            // one more of many
// A window that others open offers its own opener in its header (frm_Edit::openFor(id)),
// which takes the window unloaded, sets its members and shows it; its Load reads
// them, and it answers by signal:
//   plat::forms::Form* f = plat::forms::unloaded<frm_Edit>();
//   if (auto* e = dynamic_cast<frm_Edit*>(f)) e->contactId_ = id;
//   f->showModal();
//
// The lock unloads every other window in a given order and leaves the
// many-instance windows of the names it keeps:
//   plat::forms::unloadOthers(this, lockOrder, {"frm_Reminder_On", "frm_Pause"});
//
// instance<T>(), load<T>(), show<T>() and instanceByName() rethrow what a failing Load throws.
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
void nameType(std::type_index type, const QString& name);
QString nameOfType(std::type_index type);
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
    detail::nameType(typeid(T), name);
    registerForm(name, [] { return new T(); });
}
// The factory registered under the name; empty when there is none.
Factory factoryOf(const QString& name);

// The single instance by name, loading it hidden through its factory.
// nullptr when no window of that name exists and none is registered.
Form* instanceByName(const QString& name);
// The same without loading it: made through its factory when it does not exist yet.
Form* singleByName(const QString& name);

// A new window of that name that exists many times (as createNew<T>()),
// through its factory; not loaded yet. nullptr when no factory is registered.
Form* createNewByName(const QString& name);


// ---- Opening a window by its type, through the registry ----

// The name a window class is registered under; empty when it is registered under none.
template <class T>
QString nameOf()
{
    return detail::nameOfType(typeid(T));
}

// The one window registered under T's name as it is, made when it does not
// exist yet but not loaded: a window's own opener hands it its values and
// shows it, and its Load reads them. A stand-in under the name comes back as
// the Form it is.
template <class T>
Form* unloaded()
{
    static_assert(std::is_base_of_v<Form, T>, "unloaded<T>() needs a Form");
    const QString name = nameOf<T>();
    if (!name.isEmpty())
        if (Form* f = singleByName(name))
            return f;
    prepare<T>();
    return detail::findSingle(typeid(T));
}

// The one window registered under T's name, loaded (hidden when it was not
// shown yet): made by the factory of that name, else as instance<T>() makes it.
template <class T>
Form* load()
{
    Form* f = unloaded<T>();
    f->load();
    return f;
}

enum class ShowMode { Modeless, Modal };

// Shows the window of load<T>(); a modal show returns when it has closed.
template <class T>
void show(ShowMode mode = ShowMode::Modeless)
{
    Form* f = load<T>();
    if (mode == ShowMode::Modal)
        f->showModal();
    else
        f->show();
}

// Shows the window of load<T>() modeless and gives it back when it is a T (a
// stand-in is not), so that its opener can connect to its signals.
template <class T>
T* open()
{
    Form* f = load<T>();
    f->show();
    return dynamic_cast<T*>(f);
}

// The loaded single window registered under T's name, else nullptr. Never loads.
template <class T>
Form* loaded()
{
    const QString name = nameOf<T>();
    return name.isEmpty() ? find<T>() : findByName(name);
}

// A new window of T's kind that exists many times, made by the factory of its
// name (else as createNew<T>()); not loaded yet.
template <class T>
Form* createNewOf()
{
    const QString name = nameOf<T>();
    if (!name.isEmpty())
        if (Form* f = createNewByName(name))
            return f;
    return createNew<T>();
}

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
