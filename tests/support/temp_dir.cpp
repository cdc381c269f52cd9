#include "support/temp_dir.h"

#include <QDir>

namespace testsupport {

TempDir::TempDir() : dir_(QDir::tempPath() + "/rurar-test-XXXXXX") {}

QString sourceDir()
{
    const QString s = qEnvironmentVariable("RURAR_SOURCE_DIR");
    return s.isEmpty() ? QStringLiteral(RURAR_SOURCE_DIR_FALLBACK) : s;
}

} // namespace testsupport
