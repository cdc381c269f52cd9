#include "platform/core/memory.h"

#include <malloc.h>

namespace plat {

void keepFreedMemory()
{
    // Blocks up to 64 MiB come from the heap, and up to 256 MiB freed at its top stay.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void releaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace plat
