// Trace lines for whoever watches the engine at work: "file(line) : text" to the host's trace, or
// nowhere when the host lent none. They are never read back. Tests may catch them instead.
#pragma once

#include <functional>
#include <string_view>

#include "core.h"

namespace zv {

// Lines from several threads reach the trace whole and one at a time (core.h, traceInTurn).
void debugTrace(const char* sourceFile, int line, std::string_view text,
                TraceWhenBusy whenBusy = TraceWhenBusy::Wait);

// Tests: every trace line goes to the sink (file name without its folder) instead of the host's
// trace; an empty sink restores the host's.
using TraceSink = std::function<void(std::string_view file, int line, std::string_view text)>;
void setTraceSinkForTests(TraceSink sink);

}  // namespace zv

#define ZV_TRACE(text) ::zv::debugTrace(__FILE__, __LINE__, (text))
// The last line before the process ends: it does not wait behind another thread's trace call.
#define ZV_TRACE_BEFORE_THE_END(text) ::zv::debugTrace(__FILE__, __LINE__, (text), ::zv::TraceWhenBusy::GoBeside)
