#include "zv/random.h"

namespace zv {
namespace {
thread_local uint32_t randomState = 1;
}

int randomInt() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFFu);
}

void reseedRandom(uint32_t seed) { randomState = seed; }

float randomUnit() { return static_cast<float>(randomInt()) / 32767.0f; }

int randomPick(int count) {
    if (count <= 0) return 0;
    return randomInt() % count;
}

}  // namespace zv
