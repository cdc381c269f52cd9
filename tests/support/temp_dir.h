#pragma once
// A temporary folder that lives as long as the test that made it.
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

} // namespace testsupport
