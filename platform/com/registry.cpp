/*
 * Reads and rewrites the tab-separated registration file and lets a library register its own
 * classes. readRegistrations skips every line that parseLine rejects; addRegistrations and
 * removeRegistrations both go through rewrite, which re-reads the file under a lock, keeps the
 * entries a predicate accepts and appends the new ones. registerServer finds the library's own
 * file with dladdr.
 */
#include "platform/com/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTextStream>

#include <dlfcn.h>

namespace plat::com {

namespace {

constexpr auto FileName = "com-classes.tsv";

QString runningExecutableFolder()
{
    // /proc/self/exe resolves to the executable's actual path, so a program started through a
    // symbolic link still finds the file beside its real binary.
    const QFileInfo exe(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    return exe.absolutePath();
}

bool parseLine(const QString& line, Registration* r)
{
    if (line.trimmed().isEmpty() || line.startsWith(u'#'))
        return false;
    const QStringList f = line.split(u'\t');
    // Exactly three tab-separated fields; the program id may be empty but the library may not, so
    // "{id}<TAB><TAB>ctl.so" is kept.
    if (f.size() != 3)
        return false;
    const auto id = parseGuid(f[0].trimmed().toStdString());
    if (!id || f[2].trimmed().isEmpty())
        return false;
    *r = {*id, f[1].trimmed(), f[2].trimmed()};
    return true;
}

// Rewrites the file with the registrations for which keep() holds plus extra,
// under a lock so that two registrations at once do not lose each other.
template <class Keep>
HRESULT rewrite(const QString& registryFile, Keep keep, const std::vector<Registration>& extra)
{
    QFileInfo info(registryFile);
    if (!QDir().mkpath(info.absolutePath()))
        return E_ACCESSDENIED;
    QLockFile lock(registryFile + QStringLiteral(".lock"));
    // Waits up to ten seconds for another writer's lock; on timeout nothing is written and
    // E_ACCESSDENIED is returned.
    if (!lock.tryLock(10000))
        return E_ACCESSDENIED;

    std::vector<Registration> regs;
    // The file is read only once the lock is held, so entries another process wrote in the
    // meantime are kept.
    for (const Registration& r : readRegistrations(registryFile))
        if (keep(r))
            regs.push_back(r);
    regs.insert(regs.end(), extra.begin(), extra.end());

    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failure
    // midway leaves the previous registrations intact.
    QSaveFile out(registryFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return E_ACCESSDENIED;
    QTextStream ts(&out);
    ts.setEncoding(QStringConverter::Utf8);
    ts << "# class id\tprogram id\tlibrary (relative to this folder or absolute)\n";
    for (const Registration& r : regs)
        ts << QString::fromStdString(toString(r.clsid)) << '\t' << r.progId << '\t' << r.library << '\n';
    ts.flush();
    if (!out.commit())
        return E_ACCESSDENIED;
    // Writable by its owner only: whoever can change it decides what the program loads.
    QFile::setPermissions(registryFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
    return S_OK;
}

} // namespace

QString registryPath()
{
    const QString env = qEnvironmentVariable("RURAR_COM_REGISTRY");
    if (!env.isEmpty())
        return QFileInfo(env).absoluteFilePath();
    return QDir(runningExecutableFolder()).filePath(QString::fromLatin1(FileName));
}

QString libraryPath(const Registration& r, const QString& registryFile)
{
    // For example, "ctl.so" in a registration file in /opt/app gives /opt/app/ctl.so; cleanPath
    // also folds ".." parts.
    if (QDir::isAbsolutePath(r.library))
        return QDir::cleanPath(r.library);
    return QDir::cleanPath(QFileInfo(registryFile).absoluteDir().filePath(r.library));
}

std::vector<Registration> readRegistrations(const QString& registryFile)
{
    std::vector<Registration> regs;
    QFile f(registryFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return regs;
    QTextStream ts(&f);
    ts.setEncoding(QStringConverter::Utf8);
    QString line;
    while (ts.readLineInto(&line)) {
        Registration r;
        if (parseLine(line, &r))
            regs.push_back(r);
    }
    return regs;
}

HRESULT addRegistrations(const QString& registryFile, const std::vector<Registration>& regs)
{
    return rewrite(
        registryFile,
        [&](const Registration& old) {
            // An old entry is dropped when a new one has its class id or, ignoring case, its
            // program id; an empty new program id matches nothing by name, so several classes can
            // all lack one.
            for (const Registration& r : regs)
                if (old.clsid == r.clsid || (!r.progId.isEmpty() && old.progId.compare(r.progId, Qt::CaseInsensitive) == 0))
                    return false;
            return true;
        },
        regs);
}

HRESULT removeRegistrations(const QString& registryFile, const std::vector<CLSID>& ids)
{
    // With no file there is nothing to remove, and returning here keeps rewrite from creating a
    // file that holds only the header.
    if (!QFileInfo::exists(registryFile))
        return S_OK;
    return rewrite(
        registryFile,
        [&](const Registration& old) {
            for (const CLSID& id : ids)
                if (old.clsid == id)
                    return false;
            return true;
        },
        {});
}

HRESULT registerServer(std::initializer_list<ServedClass> classes, const void* addressInLibrary)
{
    Dl_info info{};
    // dladdr maps the address to the loaded object that contains it, so the library records the
    // file it was actually loaded from, whatever name the caller used.
    if (!dladdr(addressInLibrary, &info) || !info.dli_fname)
        return SELFREG_E_CLASS;
    const QFileInfo lib(QString::fromLocal8Bit(info.dli_fname));
    const QString file = registryPath();
    // A library beside the registration file is written by its name alone, so
    // that the program folder can move as a whole.
    const QString stored = lib.absoluteDir() == QFileInfo(file).absoluteDir() ? lib.fileName() : lib.absoluteFilePath();
    std::vector<Registration> regs;
    for (const ServedClass& c : classes)
        regs.push_back({c.clsid, QString::fromLatin1(c.progId), stored});
    return Succeeded(addRegistrations(file, regs)) ? S_OK : SELFREG_E_CLASS;
}

HRESULT unregisterServer(std::initializer_list<ServedClass> classes)
{
    std::vector<CLSID> ids;
    for (const ServedClass& c : classes)
        ids.push_back(c.clsid);
    return Succeeded(removeRegistrations(registryPath(), ids)) ? S_OK : SELFREG_E_CLASS;
}

} // namespace plat::com
