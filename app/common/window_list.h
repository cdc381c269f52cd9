#pragma once
// A list of windows by their types, for what goes by window name (the lock's
// order and the windows it keeps): the compiler checks every
// type, and each name is its class's own name, the name its window is known
// and registered under (RURAR_REGISTER_FORM), so no name of the list can
// match nothing.
//
//   static const QStringList order = common::windowNames<frm_About, frm_Add>();
#include "platform/forms/form.h"

#include <QStringList>

#include <type_traits>

namespace common {

// The names of the window classes, in this order.
template <class... T>
QStringList windowNames()
{
    static_assert((std::is_base_of_v<plat::forms::Form, T> && ...), "windowNames<T...>() needs windows");
    static_assert((QtPrivate::HasQ_OBJECT_Macro<T>::Value && ...), "a window class declares Q_OBJECT: its class name is its name");
    return {QString::fromLatin1(T::staticMetaObject.className())...};
}

} // namespace common
