#pragma once
// What an in-process library needs to serve its classes: the count of live
// objects and server locks behind DllCanUnloadNow, a reference-counted object
// base, and a class factory.
//
// Each library links this code statically and keeps its symbols to itself
// (see the libraries' CMakeLists), so every library has its own count.
#include "platform/com/com.h"
#include "platform/com/registry.h"

#include <atomic>
#include <initializer_list>
#include <vector>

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

// Holds the host's event sink of a control and raises events through it.
class EventSource {
public:
    EventSource() = default;
    EventSource(const EventSource&) = delete;
    EventSource& operator=(const EventSource&) = delete;
    ~EventSource() { advise(nullptr); }
    // Keeps a reference to sink (nullptr lets it go).
    HRESULT advise(IDispatch* sink);
    // Calls the sink's Invoke with args in natural order, synchronously; clears
    // the args afterwards. self is kept alive meanwhile, since the host may
    // release the control from inside its handler.
    void raise(IUnknown* self, DISPID id, std::vector<Variant> args);

private:
    IDispatch* sink_ = nullptr;
};

} // namespace plat::com

// The four exported entry points of a library that serves one class.
#define RURAR_COM_SERVER(Class, Clsid, ProgId)                                                                   \
    RURAR_COM_EXPORT plat::com::HRESULT DllGetClassObject(const plat::com::CLSID* clsid, const plat::com::IID* iid, \
                                                          void** object)                                           \
    {                                                                                                              \
        return plat::com::getClassObject<Class>(Clsid, clsid, iid, object);                                        \
    }                                                                                                              \
    RURAR_COM_EXPORT plat::com::HRESULT DllCanUnloadNow() { return plat::com::canUnloadNow(); }                    \
    RURAR_COM_EXPORT plat::com::HRESULT DllRegisterServer()                                                        \
    {                                                                                                              \
        return plat::com::registerServer({{Clsid, ProgId}}, reinterpret_cast<const void*>(&DllRegisterServer));    \
    }                                                                                                              \
    RURAR_COM_EXPORT plat::com::HRESULT DllUnregisterServer() { return plat::com::unregisterServer({{Clsid, ProgId}}); }
