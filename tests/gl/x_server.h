// An X server of its own (Xvfb, which scripts/deps.sh installs) with a screen of the size a test
// asks for, for the life of the object. Xvfb picks a free display number itself and tells it
// (-displayfd) once it accepts clients, which is the sign the test waits on.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>

namespace zvtest {

class XServer {
public:
    explicit XServer(QSize screen) {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        process_.start(xvfb, {"-displayfd", "1", "-screen", "0",
                              QString("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"});
        if (!process_.waitForStarted(10000)) return;
        const QDeadlineTimer deadline(30000);
        QByteArray said;
        while (!said.contains('\n') && !deadline.hasExpired() && process_.state() == QProcess::Running)
            if (process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) said += process_.readAllStandardOutput();
        bool number = false;
        const int display = said.trimmed().toInt(&number);
        if (number) display_ = QString(":%1").arg(display);
    }
    ~XServer() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", empty when the server did not start.
    const QString& display() const { return display_; }
    // The environment with this server as DISPLAY.
    QProcessEnvironment on(QProcessEnvironment env) const {
        env.insert("DISPLAY", display_);
        return env;
    }

private:
    QProcess process_;
    QString display_;
};

}  // namespace zvtest
