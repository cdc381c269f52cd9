// regsvr: registers or unregisters in-process libraries.
//
//     regsvr [-u] [-s] LIBRARY...
//
// Loads each library and calls its DllRegisterServer (or, with -u, its
// DllUnregisterServer). The registration file is the one of the program
// folder (the folder of this executable) unless RURAR_COM_REGISTRY names
// another. -s prints nothing on success. The exit status is 0 when every
// library succeeded.
#include "platform/com/client.h"
#include "platform/com/registry.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

using namespace plat::com;

int main(int argc, char** argv)
{
    bool unregister = false, silent = false;
    std::vector<const char*> libs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-u") || !std::strcmp(argv[i], "--unregister"))
            unregister = true;
        else if (!std::strcmp(argv[i], "-s") || !std::strcmp(argv[i], "--silent"))
            silent = true;
        else if (argv[i][0] == '-') {
            std::fprintf(stderr, "regsvr: unknown option %s\n", argv[i]);
            return 2;
        } else
            libs.push_back(argv[i]);
    }
    if (libs.empty()) {
        std::fprintf(stderr, "usage: regsvr [-u] [-s] LIBRARY...\n");
        return 2;
    }

    int failures = 0;
    for (const char* name : libs) {
        const QString path = QFileInfo(QFile::decodeName(name)).absoluteFilePath();
        void* h = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            std::fprintf(stderr, "regsvr: cannot load %s: %s\n", name, dlerror());
            ++failures;
            continue;
        }
        const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
        auto fn = reinterpret_cast<DllRegisterServerFn>(dlsym(h, entry));
        if (!fn) {
            std::fprintf(stderr, "regsvr: %s has no %s\n", name, entry);
            ++failures;
        } else if (const HRESULT r = fn(); Failed(r)) {
            std::fprintf(stderr, "regsvr: %s of %s failed (0x%08X)\n", entry, name, unsigned(r));
            ++failures;
        } else if (!silent) {
            std::printf("regsvr: %s of %s succeeded (%s)\n", entry, name, QFile::encodeName(registryPath()).constData());
        }
        dlclose(h);
    }
    return failures ? 1 : 0;
}
