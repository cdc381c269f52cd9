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

} // namespace plat
