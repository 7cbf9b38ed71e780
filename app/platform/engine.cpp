#include "platform/engine.h"

#include "platform/system_info.h"

#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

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

std::vector<std::string> libraryCandidates() {
    std::vector<std::string> candidates;
    std::string exeDir = executableFolder();
    if (!exeDir.empty()) candidates.push_back(exeDir + "/" + kLibraryFile);
    if (const std::string installed = installedEngineFolder(); !installed.empty())
        candidates.push_back(installed + "/" + kLibraryFile);
#ifdef ZV_BUILD_ENGINE_DIR
    candidates.push_back(std::string(ZV_BUILD_ENGINE_DIR) + "/" + kLibraryFile);
#endif
    return candidates;
}

// The shared library, opened on the first export call.
class LibraryEngine final : public Engine {
public:
    explicit LibraryEngine(std::vector<std::string> candidates) : candidates_(std::move(candidates)) {}

    bool loaded() {
        std::lock_guard lock(mutex_);
        return handle_ != nullptr;
    }

#define ZV_ENGINE_FORWARD(ret, name, params, args)                                   \
    ret name params override {                                                       \
        if (!name##_) name##_ = reinterpret_cast<decltype(&::name)>(lookup(#name));   \
        return name##_ args;                                                         \
    }
    ZV_ENGINE_EXPORTS(ZV_ENGINE_FORWARD)
#undef ZV_ENGINE_FORWARD

private:
    void* lookup(const char* exportName) {
        void* lib = library();
        dlerror();
        void* symbol = dlsym(lib, exportName);
        if (!symbol)
            throw EngineBindingError(EngineBindingError::Kind::MissingExport,
                                     std::string("The reply engine ") + loadedFrom_ +
                                         " has no function " + exportName + ".");
        return symbol;
    }

    void* library() {
        std::lock_guard lock(mutex_);
        if (handle_) return handle_;
        std::string reasons;
        for (const std::string& path : candidates_) {
            if (!std::filesystem::exists(path)) continue;
            handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle_) {
                loadedFrom_ = path;
                return handle_;
            }
            const char* why = dlerror();
            reasons += "\r\n" + path + ": " + (why ? why : "cannot be loaded");
        }
        std::string looked;
        for (const std::string& path : candidates_) looked += "\r\n" + path;
        throw EngineBindingError(EngineBindingError::Kind::MissingLibrary,
                                 std::string("The reply engine library ") + kLibraryFile +
                                     " could not be loaded. Looked for:" + looked + reasons);
    }

    std::vector<std::string> candidates_;
    std::mutex mutex_;
    void* handle_ = nullptr;
    std::string loadedFrom_;
#define ZV_ENGINE_SLOT(ret, name, params, args) decltype(&::name) name##_ = nullptr;
    ZV_ENGINE_EXPORTS(ZV_ENGINE_SLOT)
#undef ZV_ENGINE_SLOT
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

void setEngine(Engine* replacement) { replacementEngine = replacement; }

std::string engineLibraryName() { return kLibraryFile; }

std::string engineTextByLength(int32_t (Engine::*length)(), void (Engine::*copy)(char*)) {
    Engine& e = engine();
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
