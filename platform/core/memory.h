#pragma once
// How the process keeps the memory it frees.
//
//     plat::keepFreedMemory();   // once, at the start of main()
//
// A list of a million contacts takes tens of megabytes in a few large blocks; by
// default each block is handed back to the system when freed and taken anew (page
// by page, at a cost) the next time. Kept, the next list opens without that cost.
namespace plat {

void keepFreedMemory();

// Hands the memory freed so far back to the system, after a large one-off job
// (the building of a search index) that the program will not repeat.
void releaseFreedMemory();

} // namespace plat
