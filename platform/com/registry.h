#pragma once
// The registration file: which library file serves which class id and program id.
//
// It lies in the program folder (the folder of the running executable; the
// program and regsvr are installed side by side) under the name
// "com-classes.tsv", unless the environment variable RURAR_COM_REGISTRY names
// another file. One line per class, three fields separated by tabs:
//
//     {CLASS-ID}<TAB>ProgId<TAB>library file
//
// The library file is a file name relative to the registration file's folder,
// or an absolute path. Lines starting with "#" and empty lines are ignored.
#include "platform/com/com.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace plat::com {

struct Registration {
    CLSID clsid;
    QString progId;
    QString library; // as written in the file
};

// The registration file in use.
QString registryPath();
// Absolute path of the library of a registration read from the file at registryFile.
QString libraryPath(const Registration& r, const QString& registryFile);

// Every registration in the file (none when the file does not exist).
std::vector<Registration> readRegistrations(const QString& registryFile);
// Adds the registrations, replacing any of the same class id or program id.
HRESULT addRegistrations(const QString& registryFile, const std::vector<Registration>& regs);
// Removes the registrations of these class ids; a missing file is not an error.
HRESULT removeRegistrations(const QString& registryFile, const std::vector<CLSID>& ids);

// For a library's DllRegisterServer and DllUnregisterServer: registers its
// classes with its own file, found from any address inside it.
struct ServedClass {
    CLSID clsid;
    const char* progId;
};
HRESULT registerServer(std::initializer_list<ServedClass> classes, const void* addressInLibrary);
HRESULT unregisterServer(std::initializer_list<ServedClass> classes);

} // namespace plat::com
