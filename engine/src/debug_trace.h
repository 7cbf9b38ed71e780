// Trace lines for whoever watches the engine at work: "file(line) : text" to the host's trace, or
// nowhere when the host lent none. They are never read back. Tests may catch them instead.
#pragma once

#include <functional>
#include <string_view>

namespace zv {

void debugTrace(const char* sourceFile, int line, std::string_view text);

// Tests: every trace line goes to the sink (file name without its folder) instead of the host's
// trace; an empty sink restores the host's.
using TraceSink = std::function<void(std::string_view file, int line, std::string_view text)>;
void setTraceSinkForTests(TraceSink sink);

}  // namespace zv

#define ZV_TRACE(text) ::zv::debugTrace(__FILE__, __LINE__, (text))
