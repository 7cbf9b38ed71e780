/*
 * Sends each line to standard error first, then to the log file, whose path is worked out anew on
 * every call. One mutex covers both writes, so lines from several threads do not mix, and it also
 * guards the flag that chooses between truncating and appending.
 */
#include "platform/trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace zv {

namespace {

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

std::string traceFilePath() {
    std::filesystem::path folder;
    // Only an absolute state folder counts, as the folder convention asks.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        folder = state;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        folder = std::filesystem::path(home) / ".local" / "state";
    } else {
        return {};
    }
    return (folder / "Zuva4" / "Zuva4.log").string();
}

void traceLine(std::string_view line) {
    static std::mutex lock;
    static bool startedThisRun = false;
    const std::lock_guard<std::mutex> held(lock);
    const std::string stamped = localTimeNow() + " " + std::string(line) + "\n";
    std::fputs(stamped.c_str(), stderr);
    const std::string path = traceFilePath();
    if (path.empty()) return;
    // The error code keeps a failure from throwing; a folder that could not be made shows up as a
    // file that does not open.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // The run's first line starts the file afresh; the rest are added to it.
    std::ofstream file(path, std::ios::binary | (startedThisRun ? std::ios::app : std::ios::trunc));
    if (!file) return;
    // Set only after a successful open, so if the first attempts fail, the first one that works
    // still truncates.
    startedThisRun = true;
    file << stamped;
}

}  // namespace zv
