/*
 * Keeps one process-wide list of windows in creation order, plus factories by name and the name
 * each registered class goes by. Each list entry carries its type when it is a single instance and
 * none when it is one of many. The header's templates make windows and hand them to adoptSingle or
 * adoptMany. Lookups walk the list, passing over entries whose window has been destroyed (the
 * QPointer turns null) and windows that have unloaded. unloadOthers walks copies of the list,
 * because unloading can change it.
 */
#include "platform/forms/registry.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QtDebug>

#include <optional>
#include <unordered_map>
#include <vector>

namespace plat::forms {

struct FormAccess {
    // Sets the many_ flag of a form; adoptMany is its only caller here.
    static void setMany(Form* f) { f->many_ = true; }
};

namespace {

struct Entry {
    QPointer<Form> form;
    std::optional<std::type_index> type; // set for single instances
};

struct Registry {
    std::vector<Entry> entries; // creation order
    QHash<QString, Factory> factories;
    std::unordered_map<std::type_index, QString> names; // window class -> its registered name

    void prune()
    {
        // QPointer turns null when its window is deleted, so this drops the entries of destroyed
        // windows.
        std::erase_if(entries, [](const Entry& e) { return e.form.isNull(); });
    }
};

Registry& registry()
{
    // The registry is built on first use, so RURAR_REGISTER_FORM's static initialisers in other
    // files find it ready whatever their order.
    static Registry r;
    return r;
}

} // namespace

namespace detail {

Form* findSingle(std::type_index type)
{
    // The type must match exactly; the first live entry that has not unloaded is returned, loaded
    // or not.
    for (const Entry& e : registry().entries)
        if (e.form && e.type && *e.type == type && !e.form->isUnloaded())
            return e.form;
    return nullptr;
}

void adoptSingle(Form* f, std::type_index type)
{
    // Pruning at each adoption keeps dead entries from piling up.
    registry().prune();
    registry().entries.push_back({f, type});
}

void adoptMany(Form* f)
{
    registry().prune();
    registry().entries.push_back({f, std::nullopt});
    FormAccess::setMany(f);
}

void forget(Form* f)
{
    std::erase_if(registry().entries, [f](const Entry& e) { return e.form.isNull() || e.form == f; });
}

void nameType(std::type_index type, const QString& name)
{
    registry().names[type] = name;
}

QString nameOfType(std::type_index type)
{
    const auto it = registry().names.find(type);
    return it == registry().names.end() ? QString() : it->second;
}

} // namespace detail

Form* findByName(const QString& name)
{
    for (const Entry& e : registry().entries)
        if (e.form && e.type && e.form->objectName() == name && e.form->isLoaded() && !e.form->isUnloaded())
            return e.form;
    return nullptr;
}

QList<Form*> instances(const QString& name)
{
    QList<Form*> out;
    for (const Entry& e : registry().entries)
        if (e.form && !e.type && e.form->objectName() == name && !e.form->isUnloaded())
            out.append(e.form);
    return out;
}

QList<Form*> allForms()
{
    QList<Form*> out;
    for (const Entry& e : registry().entries)
        if (e.form && !e.form->isUnloaded())
            out.append(e.form);
    return out;
}

void registerForm(const QString& name, Factory factory)
{
    if (factory)
        registry().factories.insert(name, std::move(factory));
    else
        registry().factories.remove(name);
}

Factory factoryOf(const QString& name)
{
    return registry().factories.value(name);
}

Form* singleByName(const QString& name)
{
    // A single instance of that name that exists but has not loaded yet
    // (it is being loaded, or its opener is handing it its values) counts too.
    for (const Entry& e : registry().entries)
        if (e.form && e.type && e.form->objectName() == name && !e.form->isUnloaded())
            return e.form;
    // The factory runs only when no single window of that name exists; a factory that returns
    // nullptr gives nullptr and nothing is tracked.
    const auto it = registry().factories.constFind(name);
    if (it == registry().factories.constEnd())
        return nullptr;
    Form* f = (*it)();
    if (!f)
        return nullptr;
    detail::adoptSingle(f, typeid(*f));
    return f;
}

Form* instanceByName(const QString& name)
{
    Form* f = singleByName(name);
    if (f)
        f->load();
    return f;
}

Form* createNewByName(const QString& name)
{
    const auto it = registry().factories.constFind(name);
    if (it == registry().factories.constEnd())
        return nullptr;
    Form* f = (*it)();
    if (f)
        detail::adoptMany(f);
    return f;
}

void unloadOthers(const Form* caller, const QStringList& order, const QStringList& keepInstancesOf)
{
    auto unloadIt = [caller](Form* f) {
        if (f && f != caller && !f->isUnloaded())
            f->unload();
    };
    // Snapshots: an unload may load or unload other windows.
    for (const QString& name : order) {
        // The loop runs over a copy because an unload may add or remove entries, which would
        // invalidate iterators into the live list.
        for (const Entry& e : std::vector<Entry>(registry().entries))
            if (e.form && e.type && e.form->objectName() == name)
                unloadIt(e.form);
        if (!keepInstancesOf.contains(name)) {
            const QList<Form*> many = instances(name);
            // QPointer copies turn null for windows that an earlier unload in this loop deleted,
            // and unloadIt passes over null.
            QList<QPointer<Form>> guarded(many.begin(), many.end());
            for (const QPointer<Form>& f : guarded)
                unloadIt(f);
        }
    }
    for (const Entry& e : std::vector<Entry>(registry().entries)) {
        if (!e.form)
            continue;
        // Only the many-instance windows of kept names survive; single instances of those names
        // are unloaded all the same.
        if (!e.type && keepInstancesOf.contains(e.form->objectName()))
            continue;
        unloadIt(e.form);
    }
    // Entries of windows deleted during the unloads are dropped at the end.
    registry().prune();
}

} // namespace plat::forms
