/*
 * Resolves class ids and program ids through the registration file, loads the registered library
 * with dlopen and asks its DllGetClassObject for objects. CreateObject turns text into a class id,
 * and CoCreateInstance gets a class factory through CoGetClassObject before calling CreateInstance
 * on it. loadLibrary keeps one entry per path in a map guarded by g_mutex, and
 * CoFreeUnusedLibraries drops the entries whose library agrees to unload.
 */
#include "platform/com/client.h"

#include "platform/com/registry.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace plat::com {

namespace {

// One opened library: its handle and the two entry points found in it; canUnloadNow may be null.
struct Loaded {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Guards the map of loaded libraries in loadLibrary, CoFreeUnusedLibraries and isLibraryLoaded.
std::mutex g_mutex;
std::map<QString, Loaded>& loadedLibraries()
{
    static std::map<QString, Loaded> libs;
    return libs;
}

// Loads (once) the library at an absolute path.
HRESULT loadLibrary(const QString& path, Loaded* out)
{
    std::lock_guard lock(g_mutex);
    auto& libs = loadedLibraries();
    // The key is the path exactly as given, so two spellings of one file make two entries.
    auto it = libs.find(path);
    if (it != libs.end()) {
        *out = it->second;
        return S_OK;
    }
    // Only an absolute path: a bare name would make dlopen search the system's folders.
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path))
        return CO_E_DLLNOTFOUND;
    // Never unmapped: a library that has used Qt (widgets, meta-objects, the tray)
    // leaves pointers into itself behind, so "unloading" only forgets the handle.
    void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!h)
        return CO_E_DLLNOTFOUND;
    Loaded l;
    l.handle = h;
    l.getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(h, "DllGetClassObject"));
    l.canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(dlsym(h, "DllCanUnloadNow"));
    // A library without DllGetClassObject cannot serve objects, so it is closed and not
    // remembered; one without DllCanUnloadNow is kept and never released.
    if (!l.getClassObject) {
        dlclose(h);
        return CO_E_DLLNOTFOUND;
    }
    libs[path] = l;
    *out = l;
    return S_OK;
}

} // namespace

HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    // The registrations are read anew on each call; the first program id that matches, ignoring
    // case, wins.
    for (const Registration& r : readRegistrations(registryPath())) {
        if (r.progId.compare(progId, Qt::CaseInsensitive) == 0) {
            *clsid = r.clsid;
            return S_OK;
        }
    }
    return CO_E_CLASSSTRING;
}

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const QString file = registryPath();
    for (const Registration& r : readRegistrations(file)) {
        // Only the first registration with this class id is used; if its library fails to load,
        // that error is returned and no other registration is tried.
        if (r.clsid != clsid)
            continue;
        Loaded lib;
        const HRESULT h = loadLibrary(libraryPath(r, file), &lib);
        if (Failed(h))
            return h;
        return lib.getClassObject(&clsid, &iid, object);
    }
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT h = CoGetClassObject(clsid, IID_IClassFactory, factory.outVoid());
    if (Failed(h))
        return h;
    return factory->CreateInstance(outer, iid, object);
}

HRESULT CreateObject(const QString& progIdOrClsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    CLSID clsid;
    // Text that parses as a GUID after trimming is taken as a class id; anything else is looked
    // up, untrimmed, as a program id.
    if (const auto g = parseGuid(progIdOrClsid.trimmed().toStdString())) {
        clsid = *g;
    } else {
        const HRESULT h = CLSIDFromProgID(progIdOrClsid, &clsid);
        if (Failed(h))
            return h;
    }
    return CoCreateInstance(clsid, nullptr, iid, object);
}

void CoFreeUnusedLibraries()
{
    std::lock_guard lock(g_mutex);
    auto& libs = loadedLibraries();
    for (auto it = libs.begin(); it != libs.end();) {
        // DllCanUnloadNow runs while g_mutex is held; once the entry is erased, a later creation
        // dlopens the path again.
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            it = libs.erase(it);
        } else {
            ++it;
        }
    }
}

bool isLibraryLoaded(const QString& libraryFile)
{
    std::lock_guard lock(g_mutex);
    // Both the absolute form and the text as given are tried, since the key is whatever path
    // loadLibrary received.
    return loadedLibraries().count(QFileInfo(libraryFile).absoluteFilePath()) > 0 ||
           loadedLibraries().count(libraryFile) > 0;
}

} // namespace plat::com
