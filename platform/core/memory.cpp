#include "platform/core/memory.h"

#include <malloc.h>

#include <atomic>

namespace plat {

namespace {

// What keepFreedMemory() keeps at the top of a heap, and what glibc keeps by default.
constexpr int kKeptTop = 256 << 20;
constexpr int kDefaultTop = 128 << 10;

std::atomic<bool> g_keeping{false};
std::atomic<int> g_handingBack{0};

} // namespace

void keepFreedMemory()
{
    // Blocks up to 64 MiB come from the heap, and up to 256 MiB freed at its top stay.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, kKeptTop);
    g_keeping = true;
}

FreedMemoryHandedBack::FreedMemoryHandedBack()
{
    // The top of every heap, each thread's included, shrinks as blocks are freed.
    if (g_handingBack++ == 0)
        mallopt(M_TRIM_THRESHOLD, kDefaultTop);
}

FreedMemoryHandedBack::~FreedMemoryHandedBack()
{
    if (--g_handingBack == 0) {
        malloc_trim(0);
        mallopt(M_TRIM_THRESHOLD, g_keeping ? kKeptTop : kDefaultTop);
    }
}

} // namespace plat
