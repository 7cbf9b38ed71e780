#include "debug_trace.h"

#include <mutex>
#include <string>

#include "core.h"

namespace zv {
namespace {

struct TraceState {
    std::mutex mutex;  // held only to read or set the sink, never across a call out
    TraceSink sink;
};

TraceState& traces() {
    static TraceState& state = lasting<TraceState>();
    return state;
}

// Made at load, so that no thread has to make it while the process exits.
const bool gTraceStateMade = (traces(), true);

void resetTraceSink() {
    std::lock_guard lock(traces().mutex);
    traces().sink = nullptr;
}
ZV_REGISTER_RESET(resetTraceSink);

std::string_view baseName(const char* path) {
    std::string_view name(path ? path : "");
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

void debugTrace(const char* sourceFile, int line, std::string_view text, TraceWhenBusy whenBusy) {
    const std::string_view file = baseName(sourceFile);
    TraceSink sink;
    {
        std::lock_guard lock(traces().mutex);
        sink = traces().sink;
    }
    if (sink) {
        traceInTurn([sink = std::move(sink), file, line, text = std::string(text)] { sink(file, line, text); },
                    whenBusy);
        return;
    }
    traceToHost(std::string(file) + "(" + std::to_string(line) + ") : " + std::string(text), whenBusy);
}

void setTraceSinkForTests(TraceSink sink) {
    std::lock_guard lock(traces().mutex);
    traces().sink = std::move(sink);
}

}  // namespace zv
