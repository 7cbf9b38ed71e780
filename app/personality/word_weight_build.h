// The word-weight table build of the personality in use: its pairs are made on a thread of their
// own and counted by the engine there, so the windows never wait; one build at a time. The build
// belongs to the program, not to the word weights window: closing the window does not end it, and
// a window opened again shows how it stands.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "personality/word_weight_builder.h"
#include "platform/background_job.h"

namespace zv {

class WordWeightBuild : public QObject {
    Q_OBJECT
public:
    // Counts the pair lines of the work file into the table file (the engine's token count).
    using CountPairs = std::function<void(const std::string& workPath, const std::string& tablePath)>;
    explicit WordWeightBuild(CountPairs countPairs);
    ~WordWeightBuild() override;

    // Starts a build of the personality in use from the program's memory text as it stands now.
    // False, and nothing starts, while a build runs. A personality name that can name no file is
    // an error (raised).
    bool start();
    bool running() const { return job_.busy(); }
    // Asks a running build to stop: the program keeps its word weights and the table file stays as
    // it was, whenever the stop comes (an engine count already under way runs to its end into a
    // file of its own, which is then dropped).
    void stop();
    // "Ready" before the first build, then where the build stands: "<position> left to go.",
    // "Final processing... please wait.", "Done!" or "Stopped.".
    QString status() const { return status_; }

signals:
    void statusChanged(const QString& status);

private:
    struct Run;
    void poll();
    void finish();
    void setStatus(const QString& status);

    CountPairs countPairs_;
    BackgroundJob job_;
    std::shared_ptr<Run> run_;
    QTimer pollTimer_;
    QString status_ = "Ready";
};

// The program's build, counting with the engine's ParseWW3Map.
WordWeightBuild& wordWeightBuild();

}  // namespace zv
