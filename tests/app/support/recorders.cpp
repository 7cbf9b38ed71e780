/*
 * Answers the program's message boxes and engine calls from what a test has set up, and keeps what
 * was asked for the test to check. present() logs each request before it picks an answer. An
 * engine call is recorded first, then fill() writes any text buffer and lengthFor() supplies
 * int32_t results, both from the same outputs map.
 */
#include "recorders.h"

#include <cstring>

namespace zvtest {

zv::MessageResult RecordingPresenter::present(const zv::MessageRequest& request) {
    shown.push_back(request);
    if (!answers.empty()) {
        zv::MessageResult a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer left, the reply is the one that declines or moves on, so an
    // unexpected message cannot block a test.
    switch (request.buttons) {
        case zv::MessageButtons::Ok: return zv::MessageResult::Ok;
        case zv::MessageButtons::AbortRetryIgnore: return zv::MessageResult::Ignore;
        case zv::MessageButtons::YesNo: return zv::MessageResult::No;
        default: return zv::MessageResult::Cancel;
    }
}

bool RecordingPresenter::showed(const std::string& text) const {
    for (const auto& r : shown)
        if (r.text == text) return true;
    return false;
}

RecordingPresenter& presenter() {
    static RecordingPresenter p;
    return p;
}

int& programEnds() {
    static int count = 0;
    return count;
}

std::vector<std::string> RecordingEngine::names() const {
    std::vector<std::string> n;
    for (const Call& c : calls) n.push_back(c.name);
    return n;
}

bool RecordingEngine::called(const std::string& name) const {
    for (const Call& c : calls)
        if (c.name == name) return true;
    return false;
}

std::string RecordingEngine::argsOf(const std::string& name) const {
    // Searched from the back to find the latest call; a name never called gives an empty string,
    // as does a call without arguments.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == name) return it->args;
    return {};
}

void RecordingEngine::fill(const char* name, char* out) {
    auto it = outputs.find(name);
    const std::string text = it == outputs.end() ? std::string() : it->second;
    // Copies the terminator too, so "abc" needs a buffer of 4 bytes; a text not set writes just
    // the terminator.
    std::memcpy(out, text.c_str(), text.size() + 1);
}

int32_t RecordingEngine::lengthFor(const std::string& lengthExport) const {
    static const std::map<std::string, std::string> copyOf = {
        {"GetMemoryLength", "GetMemoryString"},
        {"GetDT2Length", "GetDT2String"},
        {"GetDT3Length", "GetDT3String"},
        {"GetLastRawOutMessagesLength", "GetLastRawOutMessages"},
        {"GetBotsNameLength", "GetBotsName"},
    };
    // Ties a length to the text its copy export hands out: "abc" under GetMemoryString makes
    // GetMemoryLength 3, without the terminator. Other exports give 0.
    auto c = copyOf.find(lengthExport);
    if (c == copyOf.end()) return 0;
    auto it = outputs.find(c->second);
    return it == outputs.end() ? 0 : static_cast<int32_t>(it->second.size());
}

}  // namespace zvtest
