#include "platform/program.h"

#include "platform/engine.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zv {
namespace {
std::function<void(int)>& endHandler() {
    static std::function<void(int)> handler;
    return handler;
}
std::vector<std::function<void()>>& endTasks() {
    static std::vector<std::function<void()>> tasks;
    return tasks;
}
}  // namespace

void endProgram(int exitCode) {
    if (endHandler()) {
        endHandler()(exitCode);
        return;
    }
    // Every file the program writes is complete on disk before its write returns (written to a
    // temporary file and renamed), so leaving at once loses nothing that was saved. The engine's
    // threads end first, so none is cut off in the middle of a file of its own.
    try {
        shutDownEngine();
    } catch (...) {
    }
    for (const auto& task : endTasks()) {
        try {
            task();
        } catch (...) {
        }
    }
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void setProgramEndHandler(std::function<void(int)> handler) { endHandler() = std::move(handler); }

void atProgramEnd(std::function<void()> task) { endTasks().push_back(std::move(task)); }

}  // namespace zv
