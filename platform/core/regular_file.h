#pragma once
// Opening a file that a path from outside names (a picture path stored in a
// shared database, say) without ever waiting on it: only a regular file is
// opened, never a FIFO, a device or a socket, whose open or read could block
// the window or act on the device.
//
//     if (auto f = plat::openRegularFile(path)) { QImageReader reader(f.get()); ... }
#include <QFile>
#include <QString>

#include <memory>

namespace plat {

// The file opened for reading, or nothing when the path names no regular file
// (links are followed) or it cannot be opened.
std::unique_ptr<QFile> openRegularFile(const QString& path);

} // namespace plat
