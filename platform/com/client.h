#pragma once
// What the host uses to reach the libraries' objects: creation by class id or
// program id through the registration file, and release of libraries no
// longer in use. Libraries are loaded with dlopen from the registered file.
#include "platform/com/com.h"

#include <QString>

namespace plat::com {

// The exported entry points of an in-process library.
using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

// The class id registered under a program id (compared without regard to case).
HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid);
// The class factory of a registered class (iid is normally IID_IClassFactory).
HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object);
// A new object of a registered class, asked for the interface iid.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object);
// The same by program id, or by a class id written as text.
HRESULT CreateObject(const QString& progIdOrClsid, const IID& iid, void** object);
// Releases every loaded library whose DllCanUnloadNow answers S_OK (its code
// stays mapped; a later creation finds it again).
void CoFreeUnusedLibraries();
// Whether the library file is loaded by this process through CoCreateInstance.
bool isLibraryLoaded(const QString& libraryFile);

// Typed forms for the host: ComPtr<_Calendar> cal = createInstance<_Calendar>(CLSID_Calendar, IID__Calendar, &hr);
template <class T>
ComPtr<T> createInstance(const CLSID& clsid, const IID& iid, HRESULT* result = nullptr)
{
    ComPtr<T> p;
    const HRESULT h = CoCreateInstance(clsid, nullptr, iid, p.outVoid());
    if (result)
        *result = h;
    return p;
}

} // namespace plat::com
