/*
 * Trims the allocator's free memory on request, and keeps a byte queue in blocks mapped straight
 * from the system. Appending fills the last block up to back_, taking reads the first from front_,
 * and both may be the same block. size_ counts the bytes still queued.
 */
#include "platform/freed_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

namespace zv {

namespace {

uint8_t* mapBlock() {
    void* block = mmap(nullptr, SystemByteQueue::kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<uint8_t*>(block);
}

void unmapBlock(uint8_t* block) { munmap(block, SystemByteQueue::kBlockBytes); }

}  // namespace

void releaseFreedMemory() { malloc_trim(0); }

bool SystemByteQueue::append(const uint8_t* bytes, std::size_t count) {
    // The blocks it needs are all taken first, so that a refusal queues nothing.
    const std::size_t room = blocks_.empty() ? 0 : kBlockBytes - back_;
    std::deque<uint8_t*> added;
    // The comparison keeps the unsigned subtraction from wrapping. With 72 bytes of room, 200000
    // bytes leave 199928, which takes two blocks.
    for (std::size_t more = count > room ? count - room : 0; more > 0; more -= std::min(more, kBlockBytes)) {
        uint8_t* block = mapBlock();
        if (!block) {
            for (uint8_t* b : added) unmapBlock(b);
            return false;
        }
        added.push_back(block);
    }
    for (std::size_t done = 0; done < count;) {
        // The loop above mapped exactly as many blocks as this branch uses, so added is not empty
        // here.
        if (blocks_.empty() || back_ == kBlockBytes) {
            blocks_.push_back(added.front());
            added.pop_front();
            back_ = 0;
        }
        const std::size_t piece = std::min(count - done, kBlockBytes - back_);
        std::memcpy(blocks_.back() + back_, bytes + done, piece);
        back_ += piece;
        done += piece;
    }
    size_ += count;
    return true;
}

std::size_t SystemByteQueue::take(uint8_t* out, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count && size_ > 0) {
        // A sole block ends at back_; with more queued, the first is full to its end.
        const std::size_t inFirst = blocks_.size() == 1 ? back_ - front_ : kBlockBytes - front_;
        const std::size_t piece = std::min(count - taken, inFirst);
        std::memcpy(out + taken, blocks_.front() + front_, piece);
        front_ += piece;
        taken += piece;
        size_ -= piece;
        // An emptied queue gives up even a partly filled block, so both offsets must restart at 0.
        if (front_ == kBlockBytes || size_ == 0) {
            unmapBlock(blocks_.front());
            blocks_.pop_front();
            front_ = 0;
            if (blocks_.empty()) back_ = 0;
        }
    }
    return taken;
}

void SystemByteQueue::clear() {
    for (uint8_t* block : blocks_) unmapBlock(block);
    blocks_.clear();
    front_ = back_ = size_ = 0;
}

}  // namespace zv
