/*
 * Makes throwaway folders for tests, finds the source tree and reads a whole folder tree back as
 * path, bytes and mode, so that a test can compare two snapshots.
 */
#include "support/temp_dir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testsupport {

// QTemporaryDir replaces the XXXXXX with a unique name, so tests running side by side get separate
// folders.
TempDir::TempDir() : dir_(QDir::tempPath() + "/rurar-test-XXXXXX") {}

QString sourceDir()
{
    const QString s = qEnvironmentVariable("RURAR_SOURCE_DIR");
    // The environment variable wins, and the compile-time fallback is used when it is empty or
    // unset.
    return s.isEmpty() ? QStringLiteral(RURAR_SOURCE_DIR_FALLBACK) : s;
}

QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        // The permission bits are appended as a decimal number, so a change of mode alone also
        // changes the value.
        out.insert(QDir(folder).relativeFilePath(file), bytes + QByteArray::number(int(QFile::permissions(file))));
    }
    return out;
}

} // namespace testsupport
