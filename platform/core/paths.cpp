/*
 * Finds the program folder and resolves Windows-style relative paths under it. The folder comes
 * from an override if one is set, otherwise from the executable's folder, and finally from the
 * current folder. resolveUnder() walks the path one part at a time and lets matchEntry() adopt the
 * on-disk spelling of each part that differs only in case.
 */
#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plat {

namespace {

QString& overrideFolder()
{
    static QString folder;
    return folder;
}

// The entry of `dir` named `name`: the exact spelling when it exists, else the
// first entry (in name order) that differs only in case, else `name` itself.
QString matchEntry(const QString& dir, const QString& name)
{
    const QDir d(dir);
    // The exact name is tried first, so the folder is listed only on a miss. A missing folder
    // keeps the name as given.
    if (!d.exists() || QFileInfo::exists(d.filePath(name)))
        return name;
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return name;
}

} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString& folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString resolveUnder(const QString& base, const QString& relative)
{
    QString rel = relative;
    rel.replace(u'\\', u'/');
    const bool trailing = rel.endsWith(u'/');

    QString path = QDir::cleanPath(base);
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // "." and ".." are folded by cleanPath() and never matched: base "/opt/p" with part ".."
        // gives "/opt".
        if (part == u"." || part == u"..") {
            path = QDir::cleanPath(path + u'/' + part);
            continue;
        }
        // At the root the slash is not doubled: "/" plus "etc" gives "/etc".
        path = (path == u"/" ? path : path + u'/') + matchEntry(path, part);
    }
    if (trailing && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString programPath(const QString& relative)
{
    return resolveUnder(programFolder(), relative);
}

QString ensureProgramFolder(const QString& relative)
{
    QString path = programPath(relative);
    if (!QDir().mkpath(path))
        return {};
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace plat
