// Handing freed memory back to the system. The allocator keeps freed blocks for the next use; after
// work that took a great deal and is over (a 3D view closed), what it keeps free is given back.
#pragma once

namespace zv {

// Gives the pages of every free block back to the system; the program's resident memory falls by them.
void releaseFreedMemory();

}  // namespace zv
