#include "platform/freed_memory.h"

#include <malloc.h>

namespace zv {

void releaseFreedMemory() { malloc_trim(0); }

}  // namespace zv
