// The real program (Zuva4) run to its end in a home of its own, for the tests that drive it from
// outside: its own documents and settings, no sound device, on Qt's offscreen platform or on the X
// server of DISPLAY.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStandardPaths>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "zv/files.h"

namespace zvtest {

enum class ProgramScreen { Offscreen, XServer };

inline QProcessEnvironment programEnvironment(const QString& home, ProgramScreen screen = ProgramScreen::Offscreen) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("SDL_AUDIODRIVER", "dummy");
    if (screen == ProgramScreen::Offscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
    else env.remove("QT_QPA_PLATFORM");
    return env;
}

struct ProgramRunResult {
    bool finished = false;
    int exitCode = -1;  // -1 when it crashed or never ended
    std::string errors;
    std::string output;  // standard output: each typed line and the reply shown for it
    // The message boxes an unattended run answered, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> found;
        for (std::size_t at = errors.find("[message] "); at != std::string::npos; at = errors.find("[message] ", at + 1))
            found.push_back(errors.substr(at, errors.find('\n', at) - at));
        return found;
    }
};

// How long a run that opens the 3D views one after another (a walk, the window tour) may take before
// it counts as hung: a minute or two alone, three or more when the whole suite shares a small machine.
// The bound only catches a run that never ends; slowness alone fails nothing.
inline constexpr int kLongRunBoundMs = 480000;

// Runs the program with `arguments` (through `wrapper`, a command and its arguments, when given)
// and waits up to waitMs for it to end; one that does not is killed.
inline ProgramRunResult runProgram(const QProcessEnvironment& env, const QStringList& arguments, int waitMs,
                                   const QStringList& wrapper = {}) {
    QProcess program;
    program.setProcessEnvironment(env);
    QStringList command = wrapper;
    command << ZV_ZUVA4_EXE << arguments;
    program.start(command.takeFirst(), command);
    ProgramRunResult run;
    if (!program.waitForStarted(10000)) {
        run.errors = program.errorString().toStdString();
        return run;
    }
    run.finished = program.waitForFinished(waitMs);
    if (!run.finished) {
        run.errors = program.errorString().toStdString() + "\n";
        program.kill();
        program.waitForFinished(10000);
    }
    run.exitCode = run.finished && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.errors += program.readAllStandardError().toStdString();
    run.output = program.readAllStandardOutput().toStdString();
    return run;
}

// What runs the program without the superuser's right to read and write past permissions, so that
// a run meant to meet them does (a file without read permission meets it as it meets any user):
// nothing for another user; none when setpriv is not there.
inline std::optional<QStringList> runnerMeetingPermissions() {
    if (::geteuid() != 0) return QStringList{};
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (setpriv.isEmpty()) return std::nullopt;
    return QStringList{setpriv, "--bounding-set=-dac_override,-dac_read_search", "--"};
}

// The whole of a file as bytes; empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& path) {
    std::string text;
    zv::readWholeFile(path.string(), text);
    return text;
}

}  // namespace zvtest
