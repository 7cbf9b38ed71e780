// The program's binding to the reply engine. Code calls zv::engine().DeliverMessage(...) and so on;
// the default engine loads libzvcore.so on the first call and looks up every export then, once for
// all threads, so a missing library or a missing export is an error at the call that needs it
// (EngineBindingError, which the handler guard reports). Tests install an engine of their own with setEngine().
#pragma once

#include <cstdint>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_exports.h"

namespace zv {

class Engine {
public:
    virtual ~Engine() = default;
#define ZV_ENGINE_DECLARE(ret, name, params, args) virtual ret name params = 0;
    ZV_ENGINE_EXPORTS(ZV_ENGINE_DECLARE)
#undef ZV_ENGINE_DECLARE
};

// The engine the program talks to: the one set with setEngine, else the shared library.
Engine& engine();
// Replaces the engine (tests); nullptr returns to the shared library. The caller keeps ownership.
void setEngine(Engine* replacement);
// Ends the engine's own threads before the program leaves (ShutdownEngine); a library that was
// never loaded is not loaded for it.
void shutDownEngine();

// A library that cannot be loaded or an export it lacks.
class EngineBindingError : public std::runtime_error {
public:
    enum class Kind { MissingLibrary, MissingExport };
    EngineBindingError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// An engine bound to the first of these library files that exists (the default engine uses the
// places below). The library is loaded and its exports looked up at the first call.
std::unique_ptr<Engine> makeLibraryEngine(std::vector<std::string> candidates);

// What keeps an engine bound to these library files from being used (it cannot be loaded, or it
// lacks a function the program calls), in words that name the files; empty when nothing does.
std::string engineLibraryProblem(std::vector<std::string> candidates);
// The same for the program's engine, which is looked for in one place only: the build tree's
// engine folder for the build tree's program, the install's engine folder (installedEngineFolder)
// for an installed one. Empty when the engine can be used, or when another engine was set.
std::string engineLoadProblem();

// The shared library's file name.
std::string engineLibraryName();

// Engine text exchange helpers over the length-then-copy convention.
// Fetches a text whose length the engine tells first (GetMemoryLength + GetMemoryString, ...).
std::string engineTextByLength(int32_t (Engine::*length)(), void (Engine::*copy)(char*));
std::string engineTextByLength(Engine& engine, int32_t (Engine::*length)(), void (Engine::*copy)(char*));
// Fetches a text that has no length export into a buffer of the given size, which must be at least
// the size zvcore.h states for that export (ZV_REPLY_BUFFER_SIZE for the replies); the default is
// above every stated size but the word-flags report's.
std::string engineTextFixed(void (Engine::*copy)(char*), std::size_t capacity = 1 << 16);
// The text with first and second person swapped by the engine. The engine writes its result over
// the buffer and may lengthen it, to at most ZV_IN_OUT_GROWTH times the text.
std::string engineSwitchYouMe(Engine& engine, const std::string& text);
// A 16-bit number handed by reference, as every numeric export takes it.
inline const int16_t* numberRef(const int16_t& value) { return &value; }

}  // namespace zv
