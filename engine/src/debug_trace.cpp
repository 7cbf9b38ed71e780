#include "debug_trace.h"

#include <mutex>
#include <string>

#include "core.h"

namespace zv {
namespace {

struct TraceState {
    // Recursive: a call the engine refuses from inside the host's trace is itself traced.
    std::recursive_mutex mutex;
    TraceSink sink;
};

TraceState& traces() {
    static TraceState state;
    return state;
}

// Made at load, so that it outlives every engine object made later: the exit path still traces.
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

void debugTrace(const char* sourceFile, int line, std::string_view text) {
    const std::string_view file = baseName(sourceFile);
    std::lock_guard lock(traces().mutex);  // lines from several threads stay whole
    if (traces().sink) {
        traces().sink(file, line, text);
        return;
    }
    traceToHost(std::string(file) + "(" + std::to_string(line) + ") : " + std::string(text));
}

void setTraceSinkForTests(TraceSink sink) {
    std::lock_guard lock(traces().mutex);
    traces().sink = std::move(sink);
}

}  // namespace zv
