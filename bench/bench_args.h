// What every bench answers on its command line: --help (or -h) prints what it measures and its
// arguments and ends, before anything is started (no X server, sound device or engine is needed for
// it); a number that is not one is refused in words that quote what was typed.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zvbench {

inline bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// Prints `usage` (which starts "Usage: <bench> ...") and ends with status 0 when --help or -h is
// among the arguments. Called first in main, before the bench starts anything.
inline void answerHelp(int argc, char** argv, const char* usage) {
    if (!asksForHelp(argc, argv)) return;
    std::fputs(usage, stdout);
    std::exit(0);
}

// `text` as a whole number of at least `least`; otherwise says what was expected, quoting the
// argument, and ends with status 2 (as the shell's own usage errors do).
inline long long wholeNumber(const char* text, const char* what, long long least = 1) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || errno == ERANGE || value < least) {
        std::fprintf(stderr, "\"%s\" is not a valid %s: a whole number of at least %lld is expected (--help lists "
                     "the arguments)\n",
                     text, what, least);
        std::exit(2);
    }
    return value;
}

// The value after `name` (as in "--seconds 30") as a whole number, or `fallback` when `name` is not given.
inline long long numberOption(int argc, char** argv, const char* name, long long fallback, long long least = 1) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        if (i + 1 == argc) {
            std::fprintf(stderr, "%s needs a number after it (--help lists the arguments)\n", name);
            std::exit(2);
        }
        return wholeNumber(argv[i + 1], (std::string("value for ") + name).c_str(), least);
    }
    return fallback;
}

}  // namespace zvbench
