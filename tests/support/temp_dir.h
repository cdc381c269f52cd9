#pragma once
// A temporary folder that lives as long as the test that made it.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The source tree's root.
QString sourceDir();

// Every file under a folder (relative path) with its bytes and its mode: what a
// test compares to show that nothing changed.
QMap<QString, QByteArray> filesUnder(const QString& folder);

} // namespace testsupport
