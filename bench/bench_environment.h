#pragma once
// What every benchmark of the program sets before its application object: the
// offscreen platform (unless a display is asked for), the build's registration
// of the libraries, and a private runtime folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

inline void benchEnvironment(const char* binaryDir)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("RURAR_COM_REGISTRY"))
        qputenv("RURAR_COM_REGISTRY", QByteArray(binaryDir) + "/bin/com-classes.tsv");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + "/rurar-bench-runtime";
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
}
