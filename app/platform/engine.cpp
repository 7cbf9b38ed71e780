#include "platform/engine.h"

#include "platform/library_file_check.h"
#include "platform/system_info.h"

#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <mutex>
#include <type_traits>
#include <vector>

namespace zv {
namespace {

// Every entry of the export list must have the type zvcore.h declares.
#define ZV_ENGINE_CHECK(ret, name, params, args)                                   \
    static_assert(std::is_same_v<decltype(&::name), ret(*) params>,                 \
                  "engine export list differs from zvcore.h: " #name);
ZV_ENGINE_EXPORTS(ZV_ENGINE_CHECK)
#undef ZV_ENGINE_CHECK

constexpr const char* kLibraryFile = "libzvcore.so";

#define ZV_ENGINE_COUNT(ret, name, params, args) +1
constexpr std::size_t kEngineExportCount = 0 ZV_ENGINE_EXPORTS(ZV_ENGINE_COUNT);
#undef ZV_ENGINE_COUNT

// The one place the program's engine may come from: the build tree's engine folder for the build
// tree's program, its own install's engine folder for an installed one.
std::vector<std::string> libraryCandidates() {
    std::string folder;
    if (runsFromBuildTree()) {
#ifdef ZV_BUILD_ENGINE_DIR
        folder = ZV_BUILD_ENGINE_DIR;
#endif
    } else {
        folder = installedEngineFolder();
    }
    if (folder.empty()) return {};
    return {folder + "/" + kLibraryFile};
}

// The shared library, opened on the first export call.
class LibraryEngine final : public Engine {
public:
    explicit LibraryEngine(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

    bool loaded() {
        std::lock_guard lock(mutex_);
        return handle_ != nullptr;
    }

    // Opens the library and looks up every function the program calls; what failed, in words.
    std::string problem() {
        try {
            exports();
        } catch (const EngineBindingError& error) {
            return error.what();
        }
        const Exports& found = exports();
        std::vector<std::string> missing;
#define ZV_ENGINE_PROBE(ret, name, params, args) \
    if (!found.name) missing.push_back(#name);
        ZV_ENGINE_EXPORTS(ZV_ENGINE_PROBE)
#undef ZV_ENGINE_PROBE
        if (missing.empty()) return {};
        // A library without a single one of the functions is another library altogether; one that
        // lacks some may be another build of the engine or something else: neither is guessed at.
        if (missing.size() == kEngineExportCount)
            return loadedFrom_ + " is not this program's reply engine: it has none of the functions the program calls.";
        std::string names;
        const std::size_t shown = std::min<std::size_t>(missing.size(), 5);
        for (std::size_t i = 0; i < shown; ++i) names += (i ? ", " : "") + missing[i];
        if (missing.size() > shown) names += " and " + std::to_string(missing.size() - shown) + " more";
        return loadedFrom_ + " is not the reply engine this program was built with: it lacks " +
               std::to_string(missing.size()) + (missing.size() == 1 ? " function" : " functions") +
               " the program calls (" + names + ").";
    }

#define ZV_ENGINE_FORWARD(ret, name, params, args)                  \
    ret name params override {                                      \
        const auto function = exports().name;                       \
        if (!function) throw missingExport(#name);                  \
        return function args;                                       \
    }
    ZV_ENGINE_EXPORTS(ZV_ENGINE_FORWARD)
#undef ZV_ENGINE_FORWARD

private:
    // Every export the program calls, as the library has it (nothing for one it lacks).
    struct Exports {
#define ZV_ENGINE_SLOT(ret, name, params, args) decltype(&::name) name = nullptr;
        ZV_ENGINE_EXPORTS(ZV_ENGINE_SLOT)
#undef ZV_ENGINE_SLOT
    };

    // The exports are called from background threads too: the table is filled once, whole, under
    // the lock, and read only after it is published. A library that cannot be loaded fills
    // nothing, so the next call tries again and is told again.
    const Exports& exports() {
        if (bound_.load(std::memory_order_acquire)) return exports_;
        std::lock_guard lock(bindMutex_);
        if (!bound_.load(std::memory_order_relaxed)) {
            void* lib = library();
#define ZV_ENGINE_LOOKUP(ret, name, params, args) exports_.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name));
            ZV_ENGINE_EXPORTS(ZV_ENGINE_LOOKUP)
#undef ZV_ENGINE_LOOKUP
            bound_.store(true, std::memory_order_release);
        }
        return exports_;
    }

    EngineBindingError missingExport(const char* exportName) const {
        return EngineBindingError(EngineBindingError::Kind::MissingExport,
                                  std::string("The reply engine ") + loadedFrom_ + " has no function " + exportName + ".");
    }

    void* library() {
        std::lock_guard lock(mutex_);
        if (handle_) return handle_;
        std::string reasons;
        for (const std::string& path : candidates_) {
            if (!std::filesystem::exists(path)) {
                reasons += "\r\n" + path + " is not there.";
                continue;
            }
            // A file cut short would end the program inside dlopen (see library_file_check.h).
            if (const std::string damage = sharedLibraryFileProblem(path); !damage.empty()) {
                reasons += "\r\n" + damage;
                continue;
            }
            handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) {
                loadedFrom_ = path;
                return handle_;
            }
            const char* why = dlerror();
            reasons += "\r\n" + path + " cannot be loaded: " + (why ? why : "no reason given") + ".";
        }
        if (candidates_.empty()) reasons = "\r\nThis build names no place for it.";
        throw EngineBindingError(EngineBindingError::Kind::MissingLibrary,
                                 std::string("The reply engine ") + kLibraryFile + " could not be loaded." + reasons);
    }

    std::vector<std::string> candidates_;
    std::mutex mutex_;
    void* handle_ = nullptr;
    std::string loadedFrom_;
    std::mutex bindMutex_;  // taken before mutex_, never after it
    std::atomic<bool> bound_{false};
    Exports exports_;
};

Engine* replacementEngine = nullptr;

LibraryEngine& libraryEngine() {
    static LibraryEngine library(libraryCandidates());
    return library;
}

}  // namespace

Engine& engine() {
    if (replacementEngine) return *replacementEngine;
    return libraryEngine();
}

void shutDownEngine() {
    if (replacementEngine) {
        replacementEngine->ShutdownEngine();
    } else if (libraryEngine().loaded()) {
        libraryEngine().ShutdownEngine();
    }
}

std::unique_ptr<Engine> makeLibraryEngine(std::vector<std::string> candidates) {
    return std::make_unique<LibraryEngine>(std::move(candidates));
}

std::string engineLibraryProblem(std::vector<std::string> candidates) {
    return LibraryEngine(std::move(candidates)).problem();
}

std::string engineLoadProblem() {
    if (replacementEngine) return {};
    return libraryEngine().problem();
}

void setEngine(Engine* replacement) { replacementEngine = replacement; }

std::string engineLibraryName() { return kLibraryFile; }

std::string engineTextByLength(int32_t (Engine::*length)(), void (Engine::*copy)(char*)) {
    return engineTextByLength(engine(), length, copy);
}

std::string engineTextByLength(Engine& e, int32_t (Engine::*length)(), void (Engine::*copy)(char*)) {
    int32_t n = (e.*length)();
    if (n <= 0) return {};
    // One more for the terminating zero and a little slack against an off-by-one in a count.
    std::string buffer(static_cast<std::size_t>(n) + 16, '\0');
    (e.*copy)(buffer.data());
    buffer.resize(std::char_traits<char>::length(buffer.data()));
    return buffer;
}

std::string engineTextFixed(void (Engine::*copy)(char*), std::size_t capacity) {
    std::string buffer(capacity + 1, '\0');
    (engine().*copy)(buffer.data());
    buffer.resize(std::char_traits<char>::length(buffer.data()));
    return buffer;
}

std::string engineSwitchYouMe(Engine& engine, const std::string& text) {
    std::vector<char> buffer(text.size() * 4 + 64, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    engine.SwitchYouMe(buffer.data());
    buffer.back() = '\0';
    return std::string(buffer.data());
}

}  // namespace zv
