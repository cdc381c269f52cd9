#pragma once
// What an in-process library needs to serve its classes: the count of live
// objects and server locks behind DllCanUnloadNow, a reference-counted object
// base, and a class factory.
//
// Each library links this code statically and keeps its symbols to itself
// (see the libraries' CMakeLists), so every library has its own count.
#include "platform/com/com.h"

#include <atomic>
#include <initializer_list>

#define RURAR_COM_EXPORT extern "C" __attribute__((visibility("default")))

namespace plat::com {

// Live objects and server locks of this library.
void moduleLock();
void moduleUnlock();
long moduleLockCount();
// S_OK when nothing of this library is in use, S_FALSE otherwise.
inline HRESULT canUnloadNow() { return moduleLockCount() == 0 ? S_OK : S_FALSE; }

// Reference count of one object; the object keeps the library in use while it lives.
class ObjectBase {
public:
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

protected:
    ObjectBase() { moduleLock(); }
    virtual ~ObjectBase() { moduleUnlock(); }
    std::uint32_t addRef() { return ++refs_; }
    std::uint32_t release()
    {
        const std::uint32_t r = --refs_;
        if (r == 0)
            delete this;
        return r;
    }

private:
    std::atomic<std::uint32_t> refs_{1};
};

// Hands out *object for iid when it is one of ids, with a reference added.
template <class T>
HRESULT answerInterface(T* self, const IID& iid, void** object, std::initializer_list<IID> ids, void* as)
{
    if (!object)
        return E_POINTER;
    for (const IID& id : ids) {
        if (id == iid) {
            *object = as;
            self->AddRef();
            return S_OK;
        }
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The class factory of a class T that is default-constructible, starts with
// one reference and answers QueryInterface.
template <class T>
class ClassFactory final : public IClassFactory, private ObjectBase {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        T* obj = new T();
        const HRESULT h = obj->QueryInterface(iid, object);
        obj->Release();
        return h;
    }
    HRESULT LockServer(bool lock) override
    {
        if (lock)
            moduleLock();
        else
            moduleUnlock();
        return S_OK;
    }
};

// DllGetClassObject of a library with one class T under clsid.
template <class T>
HRESULT getClassObject(const CLSID& served, const CLSID* clsid, const IID* iid, void** object)
{
    if (!clsid || !iid || !object)
        return E_POINTER;
    *object = nullptr;
    if (*clsid != served)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* f = new ClassFactory<T>();
    const HRESULT h = f->QueryInterface(*iid, object);
    f->Release();
    return h;
}

} // namespace plat::com
