// The program's command line, read with Qt's own parser. --help and --version print and end the
// program before anything starts or is installed; an option the program does not know, or one
// without its value, ends it with a message and a non-zero status. The other options run the
// program unattended, for the tests and tools that drive it (main.cpp says what each does).
#pragma once

#include <QStringList>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace zv {

struct WalkRequest {
    uint32_t seed = 0;
    int steps = 0;
};

// What an unattended run does between the greeting and the close.
struct UnattendedMode {
    std::deque<std::string> lines;  // still to be typed, first first (Windows-1252)
    std::optional<WalkRequest> walk;
    bool strayEnter = false;
    bool heldEnter = false;
    bool tourWindows = false;
    std::optional<uint32_t> tourOrderSeed;  // the menu's windows in the order drawn from it
    bool everyWindow = false;  // before the lines
    int quietMs = 1000;  // before each line and before the close
    bool readAhead = true;  // the 3D views' files read ahead once the program has started
};

struct ProgramOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // The help or version text for standard output, or why the line is refused, for standard error.
    std::string text;
    bool closeAfterStart = false;
    UnattendedMode unattended;
};

// The options of `arguments` (the program's name first, as QCoreApplication::arguments gives it).
// Options Qt itself takes (-platform ...) must be gone from them already, unless qtsOwnStillOnLine
// (before the application is made): then they and their values are passed over, and the rest is
// judged as it will be once they are gone.
ProgramOptions readProgramOptions(const QStringList& arguments, bool qtsOwnStillOnLine = false);

}  // namespace zv
