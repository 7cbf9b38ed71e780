// Handing freed memory back to the system. The allocator keeps freed blocks for the next use; after
// work that took a great deal and is over (a 3D view closed, a reading stopped), what it keeps free
// is given back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace zv {

// Gives the pages of every free block back to the system; the program's resident memory falls by them.
void releaseFreedMemory();

// Bytes queued first in, first out, in blocks taken from the system for the queue alone: each block
// goes back to the system as soon as its bytes have been taken or dropped. The allocator keeps
// what a thread other than the interface thread freed in that thread's own pool, beyond the reach of
// releaseFreedMemory once the pool's threshold is high; a queue filled there (audio a synthesis
// thread makes) gives its memory back all the same. Not locked: its owner locks it.
class SystemByteQueue {
public:
    SystemByteQueue() = default;
    ~SystemByteQueue() { clear(); }
    SystemByteQueue(const SystemByteQueue&) = delete;
    SystemByteQueue& operator=(const SystemByteQueue&) = delete;

    // False (nothing queued) when the system gives no memory.
    bool append(const uint8_t* bytes, std::size_t count);
    // Takes up to `count` bytes from the front into `out`; how many it took.
    std::size_t take(uint8_t* out, std::size_t count);
    std::size_t size() const { return size_; }
    void clear();

    static constexpr std::size_t kBlockBytes = 128 * 1024;

private:
    std::deque<uint8_t*> blocks_;
    std::size_t front_ = 0;  // bytes of the first block already taken
    std::size_t back_ = 0;   // bytes of the last block filled
    std::size_t size_ = 0;
};

}  // namespace zv
