/*
 * Turns timed phoneme names into the list of mouth changes a player steps through. Two lookup
 * tables, one per naming scheme, reduce a name to a viseme number, and visemeFor picks the table.
 * visemeSchedule walks the phonemes in order, feeding the current viseme back in as the fallback
 * for unknown names, and merges repeats. mouthShape is separate: it turns a viseme number into jaw
 * and lip values and keeps no state.
 */
#include "speech/visemes.h"

#include <algorithm>
#include <unordered_map>

namespace zv::speech {

namespace {

// The engine's English phoneme names, grouped by the viseme whose sounds they make.
const std::unordered_map<std::string_view, int>& phonemeVisemes() {
    // Built once, on first use. The keys are views of string literals, so they stay valid after
    // the local rows are gone.
    static const std::unordered_map<std::string_view, int> table = [] {
        struct Row {
            int viseme;
            std::vector<std::string_view> names;
        };
        const std::vector<Row> rows = {
            {1, {"a", "a#", "@", "@2", "@5", "V"}},
            {2, {"A:", "aa", "A@"}},
            {3, {"O:", "O@", "o@", "0"}},
            {4, {"eI", "E", "e", "e@", "U"}},
            {5, {"3:", "3", "i@3"}},
            {6, {"j", "i:", "i", "I", "I2", "i@"}},
            {7, {"w", "u:", "U@"}},
            {8, {"oU", "@U"}},
            {9, {"aU", "aU@"}},
            {10, {"OI"}},
            {11, {"aI", "aI@"}},
            {12, {"h"}},
            {13, {"r", "r-"}},
            {14, {"l", "@L", "l-"}},
            {15, {"s", "z"}},
            {16, {"S", "Z", "tS", "dZ"}},
            {17, {"T", "D"}},
            {18, {"f", "v"}},
            {19, {"d", "t", "n", "t#", "n-", "?"}},
            {20, {"k", "g", "N", "x"}},
            {21, {"p", "b", "m"}},
        };
        // emplace keeps the first entry for a name, so a name listed in two rows would belong to
        // the earlier row.
        std::unordered_map<std::string_view, int> byName;
        for (const Row& row : rows)
            for (std::string_view name : row.names) byName.emplace(name, row.viseme);
        return byName;
    }();
    return table;
}

// flite's CMU phones (with the pauses and the syllabic and flapped forms), by viseme.
const std::unordered_map<std::string_view, int>& cmuPhoneVisemes() {
    static const std::unordered_map<std::string_view, int> table = {
        {"pau", 0}, {"h#", 0},  {"brth", 0}, {"ae", 1},  {"ah", 1},  {"ax", 1},  {"aa", 2},  {"ao", 3},
        {"ey", 4},  {"eh", 4},  {"uh", 4},   {"er", 5},  {"axr", 5}, {"y", 6},   {"iy", 6},  {"ih", 6},
        {"w", 7},   {"uw", 7},  {"ow", 8},   {"aw", 9},  {"oy", 10}, {"ay", 11}, {"hh", 12}, {"hv", 12},
        {"r", 13},  {"l", 14},  {"el", 14},  {"s", 15},  {"z", 15},  {"sh", 16}, {"ch", 16}, {"jh", 16},
        {"zh", 16}, {"th", 17}, {"dh", 17},  {"f", 18},  {"v", 18},  {"d", 19},  {"t", 19},  {"n", 19},
        {"dx", 19}, {"en", 19}, {"nx", 19},  {"k", 20},  {"g", 20},  {"ng", 20}, {"p", 21},  {"b", 21},
        {"m", 21},  {"em", 21},
    };
    return table;
}

}  // namespace

int visemeForCmuPhone(std::string_view name, int previous) {
    const auto& table = cmuPhoneVisemes();
    const auto found = table.find(name);
    return found == table.end() ? previous : found->second;
}

int visemeFor(PhoneNames names, std::string_view name, int previous) {
    return names == PhoneNames::Cmu ? visemeForCmuPhone(name, previous) : visemeForPhoneme(name, previous);
}

int visemeForPhoneme(std::string_view name, int previous) {
    // The empty test must come first, because front() on an empty view is undefined.
    if (name.empty() || name.front() == '_') return 0;
    const auto& table = phonemeVisemes();
    const auto found = table.find(name);
    return found == table.end() ? previous : found->second;
}

MouthShape mouthShape(int viseme) {
    switch (viseme) {
        case 7: case 8: case 10: case 13: case 14: case 16:
            return {0, 200};
        case 1: case 2: case 9:
            return {240, 0};
        case 3: case 4: case 11: case 12:
            return {200, 0};
        case 5: case 6: case 17: case 20:
            return {150, 0};
        case 15: case 18: case 19:
            return {90, 0};
        default:
            return {0, 0};
    }
}

std::vector<VisemeCue> visemeSchedule(const std::vector<PhonemeEvent>& phonemes, long long totalMs, PhoneNames names) {
    const long long end = std::max(0LL, totalMs);
    std::vector<VisemeCue> cues;
    // The mouth is closed before the first phoneme.
    const auto current = [&] { return cues.empty() ? 0 : cues.back().viseme; };
    // Popping before comparing lets the replacement be judged against the cue before it. With {0,
    // 1} and {100, 21} in the list, a viseme 1 at 100 removes the 21, finds the mouth already at 1
    // and adds nothing.
    const auto add = [&](long long ms, int viseme) {
        if (!cues.empty() && cues.back().ms == ms) cues.pop_back();
        if (viseme != current()) cues.push_back({ms, viseme});
    };
    long long lastMs = 0;
    for (const PhonemeEvent& phoneme : phonemes) {
        // lastMs never exceeds end, as the clamp requires. With an end of 100, the times 0, 120,
        // 90 become 0, 100, 100.
        lastMs = std::clamp(phoneme.ms, lastMs, end);
        add(lastMs, visemeFor(names, phoneme.name, current()));
    }
    // The closing cue marks the end of the audio: a cue at the very end and a silence that began
    // before it give way to it.
    while (!cues.empty() && (cues.back().ms == end || cues.back().viseme == 0)) cues.pop_back();
    // Added even when no cue is left, so the result is never empty. For a total of 300, the cues
    // {0, 1}, {200, 0}, {300, 21} lose the last two and end as {0, 1}, {300, 0}.
    cues.push_back({end, 0});
    return cues;
}

}  // namespace zv::speech
