// A window manager (openbox, which scripts/deps.sh installs) framing the windows on the X server of
// DISPLAY for the life of the object, as a user's desktop does: the title bar added after a window is
// first shown, windows placed and raised by it. Ready once openbox runs its start-up command, which
// it does once it manages the screen; the command tells the test so on openbox's standard output.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <csignal>
#include <string>

namespace zvtest {

class WindowManager {
public:
    explicit WindowManager(const QProcessEnvironment& env) {
        const QString openbox = QStandardPaths::findExecutable("openbox");
        if (openbox.isEmpty()) return;
        process_.setProcessEnvironment(env);
        process_.start(openbox, {"--sm-disable", "--startup", QString("echo ") + kReady});
        if (!process_.waitForStarted(10000)) return;
        // A minute: on a small machine running the whole suite openbox has taken over twenty seconds.
        const QDeadlineTimer deadline(60000);
        QByteArray said;
        while (!said.contains(kReady) && !deadline.hasExpired() && process_.state() == QProcess::Running)
            if (process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) said += process_.readAllStandardOutput();
        ready_ = said.contains(kReady);
        if (ready_) return;
        complaint_ = process_.readAllStandardError().toStdString();
        complaint_ += process_.state() == QProcess::Running ? "(no start-up word within a minute)"
                                                            : "(it ended, status " + std::to_string(process_.exitCode()) + ")";
    }
    ~WindowManager() {
        if (process_.state() == QProcess::NotRunning) return;
        letGo();  // a window manager held back ends only once let go
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // openbox manages the screen (false: it is not installed, or did not start).
    bool ready() const { return ready_; }
    // Holds the window manager back (stopped) until letGo: what the program asks of it meanwhile it
    // does late, all at once, as a window manager starved on a busy machine does.
    void holdBack() const { ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
    void letGo() const { ::kill(static_cast<pid_t>(process_.processId()), SIGCONT); }
    // Why it is not ready, as openbox said it: what a failed test shows.
    std::string why() const {
        return "openbox (scripts/deps.sh) frames the windows as a desktop does; it did not start: " + complaint_;
    }

private:
    static constexpr const char* kReady = "zv-window-manager-ready";
    QProcess process_;
    bool ready_ = false;
    std::string complaint_;
};

}  // namespace zvtest
