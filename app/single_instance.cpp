/*
 * Holds the single-instance lock as an flock on a file in the program folder: acquire opens and
 * locks the file once, release unlocks and closes it, and the destructor releases it.
 */
#include "app/single_instance.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::acquire(const QString& programFolder)
{
    if (fd_ >= 0)
        return true;
    const QByteArray path = QFile::encodeName(QDir(programFolder).filePath(QStringLiteral(".rurar-phone.lock")));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // a folder we cannot write to guards nothing; do not refuse to start
    // LOCK_NB makes an already held lock fail at once, and fd_ stays -1.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SingleInstance::release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstance& programInstance()
{
    static SingleInstance lock;
    return lock;
}
