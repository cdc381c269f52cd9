/*
 * Puts a file layer named dead-share in front of the engine's default one and registers it as the
 * new default, so each later connection's file calls pass through the functions here. xOpen
 * records whether a path lies under a watched folder, and each wrapper asks answers() before
 * forwarding to the engine's own file, stored right after the File header. One Share behind a
 * mutex holds the folders, the dead flag and the counters. The DeadShare members set that state,
 * and the condition variable wakes threads blocked in answers() when answerAgain clears the flag.
 * Calls that touch no file data forward with no check.
 */
#include "support/dead_share.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace testsupport {

namespace {

// Process-wide state for every DeadShare and every file opened through the layer; folders, dead
// and the counters are read and written under m.
struct Share {
    std::mutex m;
    std::condition_variable answered;
    QList<QByteArray> folders; // the watched folder, as given and as the file system names it
    bool dead = false;
    int windowCalls = 0;
    int waiting = 0;
    // The engine's default layer at install() time, to which every call is finally passed.
    sqlite3_vfs* real = nullptr;
    // The registered copy of real with the functions here swapped in; the engine keeps a pointer
    // to it, so it lives in this static object.
    sqlite3_vfs vfs{};
};

Share& share()
{
    // Created on first call and kept until exit, so files still open after a DeadShare ends can
    // use it.
    static Share s;
    return s;
}

bool onWindowThread()
{
    // With no application object there is no window thread, so every thread may wait.
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// A path is watched when it starts with one of the stored folder names. Those end in a slash, so
// /tmp/a/ does not match /tmp/ab/x. A null name is never watched.
bool watched(const char* path)
{
    if (!path)
        return false;
    Share& s = share();
    const std::lock_guard<std::mutex> lock(s.m);
    for (const QByteArray& f : s.folders)
        if (std::strncmp(path, f.constData(), size_t(f.size())) == 0)
            return true;
    return false;
}

// False when the call must fail: the window's thread met the share dead.
bool answers(bool isWatched)
{
    if (!isWatched)
        return true;
    Share& s = share();
    std::unique_lock<std::mutex> lock(s.m);
    // A live share lets every call through at once.
    if (!s.dead)
        return true;
    // Blocking the window's thread would hang the test, so its call is refused and counted
    // instead.
    if (onWindowThread()) {
        ++s.windowCalls;
        return false;
    }
    ++s.waiting;
    // The predicate guards against spurious wake-ups. waiting counts the threads blocked here, and
    // only answerAgain clearing dead releases them.
    s.answered.wait(lock, [&] { return !s.dead; });
    --s.waiting;
    return true;
}

// The engine gives each open file szOsFile bytes: this header first, then the engine's own file.
struct File {
    sqlite3_file base;
    bool isWatched;
    // this + 1 points just past the header, where install() reserved room by adding sizeof(File)
    // to the engine's szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f);
}

int xClose(sqlite3_file* f)
{
    // The check may still block or count a window-thread call, but its answer is ignored.
    answers(of(f)->isWatched); // closed in any case
    return of(f)->real()->pMethods->xClose(of(f)->real());
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o)
{
    // Each checked I/O wrapper returns the engine's matching I/O error code when the window's
    // thread meets the share dead, and otherwise forwards unchanged.
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xRead(of(f)->real(), b, n, o) : SQLITE_IOERR_READ;
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xWrite(of(f)->real(), b, n, o) : SQLITE_IOERR_WRITE;
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xTruncate(of(f)->real(), size)
                                     : SQLITE_IOERR_TRUNCATE;
}
int xSync(sqlite3_file* f, int flags)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xSync(of(f)->real(), flags) : SQLITE_IOERR_FSYNC;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xFileSize(of(f)->real(), size) : SQLITE_IOERR_FSTAT;
}
int xLock(sqlite3_file* f, int level)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xLock(of(f)->real(), level) : SQLITE_IOERR_LOCK;
}
int xUnlock(sqlite3_file* f, int level)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xUnlock(of(f)->real(), level) : SQLITE_IOERR_UNLOCK;
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return answers(of(f)->isWatched) ? of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out)
                                     : SQLITE_IOERR_CHECKRESERVEDLOCK;
}
// File controls, sector size, device traits, shared memory and mapped fetches forward without the
// check, so only the calls above can fail or wait.
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return of(f)->real()->pMethods->xSectorSize(of(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real());
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p)
{
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), page, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    of(f)->real()->pMethods->xShmBarrier(of(f)->real());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return of(f)->real()->pMethods->xFetch(of(f)->real(), o, n, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return of(f)->real()->pMethods->xUnfetch(of(f)->real(), o, p);
}

// Version 3 of the method table, which includes the shared-memory and fetch entries, in the order
// the engine's struct declares them.
const sqlite3_io_methods kMethods = {3,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     xFetch,
                                     xUnfetch};

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    File* f = of(file);
    // pMethods starts null, so if the engine's open fails without setting its own methods, this
    // file has no methods for the engine to call.
    f->base.pMethods = nullptr;
    f->isWatched = watched(name);
    // On a dead share, a watched file opened on the window thread is refused before the engine's
    // file is touched.
    if (!answers(f->isWatched))
        return SQLITE_CANTOPEN;
    sqlite3_vfs* real = share().real;
    const int rc = real->xOpen(real, name, f->real(), flags, outFlags);
    // Methods are set only when the engine's open set its own, so that xClose and the other
    // forwards have something to call.
    if (f->real()->pMethods)
        f->base.pMethods = &kMethods;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // Deleting or checking a watched path waits or fails just like file I/O.
    if (!answers(watched(name)))
        return SQLITE_IOERR_DELETE;
    return share().real->xDelete(share().real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    if (!answers(watched(name)))
        return SQLITE_IOERR_ACCESS;
    return share().real->xAccess(share().real, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    // Name resolution forwards with no check, so it neither waits nor fails on a dead share.
    return share().real->xFullPathname(share().real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return share().real->xDlOpen(share().real, name);
}
void xDlError(sqlite3_vfs*, int n, char* out)
{
    share().real->xDlError(share().real, n, out);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return share().real->xDlSym(share().real, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h)
{
    share().real->xDlClose(share().real, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out)
{
    return share().real->xRandomness(share().real, n, out);
}
int xSleep(sqlite3_vfs*, int us)
{
    return share().real->xSleep(share().real, us);
}
int xCurrentTime(sqlite3_vfs*, double* out)
{
    return share().real->xCurrentTime(share().real, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out)
{
    return share().real->xGetLastError(share().real, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return share().real->xCurrentTimeInt64(share().real, out);
}

// Put in front of the engine's own file layer once, for the rest of the
// process: connections opened through it may outlive any one DeadShare.
void install()
{
    Share& s = share();
    // Runs at most once per process: real is set on the first call and stays set.
    if (s.real)
        return;
    // The engine must be initialised before its default layer can be found.
    sqlite3_initialize();
    s.real = sqlite3_vfs_find(nullptr);
    s.vfs = *s.real;
    // Capped at version 2, so the engine ignores the system-call fields copied from the real
    // layer, which have no wrapper here.
    s.vfs.iVersion = 2;
    // Each open file needs room for the File header plus the engine's own file.
    s.vfs.szOsFile = int(sizeof(File)) + s.real->szOsFile;
    s.vfs.zName = "dead-share";
    s.vfs.pAppData = nullptr;
    s.vfs.xOpen = xOpen;
    s.vfs.xDelete = xDelete;
    s.vfs.xAccess = xAccess;
    s.vfs.xFullPathname = xFullPathname;
    s.vfs.xDlOpen = xDlOpen;
    s.vfs.xDlError = xDlError;
    s.vfs.xDlSym = xDlSym;
    s.vfs.xDlClose = xDlClose;
    s.vfs.xRandomness = xRandomness;
    s.vfs.xSleep = xSleep;
    s.vfs.xCurrentTime = xCurrentTime;
    s.vfs.xGetLastError = xGetLastError;
    s.vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes this layer the default, so connections opened from now on use it without naming
    // it.
    sqlite3_vfs_register(&s.vfs, 1);
}

} // namespace

DeadShare::DeadShare(const QString& folder)
{
    install();
    Share& s = share();
    const std::lock_guard<std::mutex> lock(s.m);
    // Only one folder set is watched at a time: a new DeadShare replaces the folders and resets
    // dead and windowCalls, leaving waiting as it is.
    s.folders.clear();
    // Both the absolute path and the canonical path with links resolved are kept, since the engine
    // may be given either. canonicalFilePath is empty for a folder that does not exist, and that
    // entry is skipped.
    for (const QString& f : {QDir(folder).absolutePath(), QFileInfo(folder).canonicalFilePath()})
        if (!f.isEmpty())
            s.folders << QFile::encodeName(f + u'/');
    s.dead = false;
    s.windowCalls = 0;
}

DeadShare::~DeadShare()
{
    // Releases every thread still waiting before the folders are cleared, so none stays blocked
    // after the test.
    answerAgain();
    Share& s = share();
    const std::lock_guard<std::mutex> lock(s.m);
    s.folders.clear();
}

void DeadShare::stopAnswering()
{
    const std::lock_guard<std::mutex> lock(share().m);
    share().dead = true;
}

void DeadShare::answerAgain()
{
    {
        const std::lock_guard<std::mutex> lock(share().m);
        share().dead = false;
    }
    // Notified after the lock is released, so woken threads can take the mutex at once.
    share().answered.notify_all();
}

int DeadShare::windowThreadCalls() const
{
    const std::lock_guard<std::mutex> lock(share().m);
    return share().windowCalls;
}

int DeadShare::waitingCalls() const
{
    const std::lock_guard<std::mutex> lock(share().m);
    return share().waiting;
}

} // namespace testsupport
