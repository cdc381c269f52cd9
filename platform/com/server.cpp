#include "platform/com/server.h"

namespace plat::com {

namespace {
std::atomic<long> g_locks{0};
}

void moduleLock() { ++g_locks; }
void moduleUnlock() { --g_locks; }
long moduleLockCount() { return g_locks.load(); }

} // namespace plat::com
