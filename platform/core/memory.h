#pragma once
// How the process keeps the memory it frees.
//
//     plat::keepFreedMemory();   // once, at the start of main()
//
// A list of a million contacts takes tens of megabytes in a few large blocks; by
// default each block is handed back to the system when freed and taken anew (page
// by page, at a cost) the next time. Kept, the next list opens without that cost.
//
// A large one-off job (the building of a search index) is the exception: what
// it took, on whatever thread, goes back to the system as it is freed:
//
//     {
//         plat::FreedMemoryHandedBack scope;
//         ... the job ...
//     }   // and what was freed before is handed back too
namespace plat {

void keepFreedMemory();

class FreedMemoryHandedBack {
public:
    FreedMemoryHandedBack();
    ~FreedMemoryHandedBack();
    FreedMemoryHandedBack(const FreedMemoryHandedBack&) = delete;
    FreedMemoryHandedBack& operator=(const FreedMemoryHandedBack&) = delete;
};

} // namespace plat
