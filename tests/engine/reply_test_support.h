// Helpers shared by the reply-path tests: a memory text made of statements, the reply exports read
// into strings, and a fixture that starts every test from the engine's load state with a fixed
// random sequence and a fixed clock for the random fallback.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core.h"
#include "reply_selection.h"
#include "zv/letters.h"
#include "zv/random.h"
#include "zvcore.h"

namespace replytest {

inline constexpr uint32_t kFixedSeconds = 1700000000;

// The plain reading of "w stands as a word of t": some occurrence with no letter (zv::isLetter) right
// before it where w begins with a letter, and, for `whole`, none right after it where w ends with one.
// An empty w stands nowhere.
inline bool standsAsWord(std::string_view t, std::string_view w, bool whole) {
    auto letter = [](char c) { return zv::isLetter(c); };
    if (w.empty()) return false;
    for (std::size_t i = 0; i + w.size() <= t.size(); ++i) {
        if (t.substr(i, w.size()) != w) continue;
        if (letter(w.front()) && i > 0 && letter(t[i - 1])) continue;
        const std::size_t after = i + w.size();
        if (!whole || !letter(w.back()) || after == t.size() || !letter(t[after])) return true;
    }
    return false;
}

// Whether w is one whole line, ended by CR LF, of a trivial-word text (the empty word always is).
inline bool isListedLine(std::string_view lists, std::string_view w) {
    if (w.empty()) return true;
    return ("\n" + std::string(lists)).find("\n" + std::string(w) + "\r\n") != std::string::npos;
}

// Statements separated (and ended) by a blank line, as the memory holds them.
inline std::string memoryOf(std::initializer_list<std::string> statements) {
    std::string text;
    for (const std::string& s : statements) text += s + "\r\n\r\n";
    return text;
}

inline std::string finalOut() {
    char buffer[800] = {};
    GetFinalOutMessage(buffer);
    return buffer;
}

inline std::string rawOut() {
    char buffer[800] = {};
    GetRawOutMessage(buffer);
    return buffer;
}

inline void setNumber(void (*setter)(const int16_t*), int16_t value) { setter(&value); }

inline std::string reply(const std::string& line) {
    DeliverMessage(line.c_str());
    return finalOut();
}

class ReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::resetEngineForTests();
        zv::reseedRandom(1);
        zv::setSecondsClockForTests([] { return kFixedSeconds; });
    }
    void TearDown() override { zv::resetEngineForTests(); }
};

}  // namespace replytest
