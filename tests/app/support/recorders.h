// Test doubles for the program's seams: a message presenter that answers without showing
// anything, a program end that only counts, and an engine that records every call.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

namespace zvtest {

class RecordingPresenter : public zv::MessagePresenter {
public:
    std::vector<zv::MessageRequest> shown;
    std::deque<zv::MessageResult> answers;  // scripted answers, first in first out

    zv::MessageResult present(const zv::MessageRequest& request) override;
    bool showed(const std::string& text) const;
};

// The presenter and the end recorder every test runs with (installed by the test main).
RecordingPresenter& presenter();
int& programEnds();

class RecordingEngine : public zv::Engine {
public:
    struct Call {
        std::string name;
        std::string args;
    };
    std::vector<Call> calls;
    // Texts handed out by the copy exports, by export name ("GetMemoryString").
    std::map<std::string, std::string> outputs;
    // Exports that fail, as a broken engine would, after their call is recorded.
    std::set<std::string> failing;

#define ZV_RECORD(ret, name, params, args)        \
    ret name params override {                    \
        char* out = nullptr;                       \
        record(#name, ZV_DESCRIBE args);           \
        if (out) fill(#name, out);                 \
        return result<ret>(#name);                 \
    }
#define ZV_DESCRIBE(...) describe(out __VA_OPT__(, ) __VA_ARGS__)
    ZV_ENGINE_EXPORTS(ZV_RECORD)
#undef ZV_RECORD
#undef ZV_DESCRIBE

    std::vector<std::string> names() const;
    bool called(const std::string& name) const;
    std::string argsOf(const std::string& name) const;  // of the last such call

private:
    void record(const char* name, std::string args) {
        calls.push_back({name, std::move(args)});
        if (failing.count(name)) ZV_RAISE(zv::kErrGeneral, std::string(name) + " failed");
    }
    void fill(const char* name, char* out);

    static std::string one(char*& out, char* buffer) {
        out = buffer;
        return "buffer";
    }
    static std::string one(char*&, const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }
    static std::string one(char*&, const int16_t* n) { return n ? std::to_string(*n) : "null"; }
    static std::string one(char*&, int16_t n) { return std::to_string(n); }
    template <class T>
    static std::string one(char*&, T) { return "?"; }
    static std::string describe(char*&) { return {}; }
    template <class... A>
    static std::string describe(char*& out, A... a) {
        std::string s;
        ((s += (s.empty() ? "" : ", ") + one(out, a)), ...);
        return s;
    }
    int32_t lengthFor(const std::string& lengthExport) const;
    template <class R>
    R result(const char* name) {
        if constexpr (std::is_same_v<R, int32_t>) return lengthFor(name);
        else if constexpr (std::is_same_v<R, const char*>) return "";
        else if constexpr (!std::is_void_v<R>) return R{};
    }
};

}  // namespace zvtest
