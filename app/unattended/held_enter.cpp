/*
 * Plays a held Enter key against the program's windows and judges, by counting the user's lines in
 * the chat log or the messages shown, whether one press acted more than once. A 40 ms timer drives
 * a chain of phases: a tick sends keys or waits for a window or a silence, then moves on, and a
 * judging phase also sets up the hold that follows it. Key events are stamped from a simulated
 * clock and go out through queued calls, so a tick returns before they are delivered. The line
 * count has to be taken before the press it is compared with, and judging leaves time for late
 * effects to land.
 */
#include "unattended/held_enter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "chat/chat_turn.h"
#include "personality/related_words_window.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "program/program_state.h"
#include "shell/intro_window.h"
#include "shell/main_window.h"
#include "speech/speech_state.h"
#include "speech/synthesised_speech.h"
#include "unattended/faults.h"
#include "zv/cp1252.h"

namespace zv {
namespace {

// The repeats of a key held past the usual 660 ms delay at 25 a second; the window system's clock
// in milliseconds.
constexpr int kRepeatMs = 40;
constexpr quint64 kRepeatDelayMs = 660;
// By the stamps, the first pair comes at 660 ms and the other 15 follow 40 ms apart: 660 + 15 * 40
// = 1260 ms. In real time the pairs go out one a tick, so sixteen take about 640 ms.
constexpr int kPairsHeld = 16;  // held 1.3 s
// The least time between the last key of a hold and its verdict, so that a line or message that
// comes late is still counted.
constexpr int kQuietMs = 1500;
constexpr int kLongestWaitMs = 30000;

void report(const std::string& line) {
    std::printf("[held enter] %s\n", cp1252ToUtf8(line).c_str());
    std::fflush(stdout);
}

void heldEnterFault(const std::string& line) { reportFault("held enter", cp1252ToUtf8(line)); }

// The lines of the chat log that are the user's (hers carry her name).
int userLines() {
    // Splits the log at its line ends and skips empty lines. With the name "Zoe", the log
    // "Ann\r\nZoe: Hi\r\n" gives 1: "Ann" lacks the prefix and counts, "Zoe: Hi" has it and does
    // not.
    const std::string& log = chat::chatTurn().state().chatLog;
    const std::string hers = programState().characterName + ": ";
    int count = 0;
    for (std::size_t from = 0; from < log.size();) {
        std::size_t end = log.find("\r\n", from);
        // A last line without a line end still counts; `from` then passes the log's size and the
        // loop stops.
        if (end == std::string::npos) end = log.size();
        if (end > from && log.compare(from, hers.size(), hers) != 0) ++count;
        from = end + 2;
    }
    return count;
}

// The verdicts on sent lines wait for this, since a line still being answered or spoken could yet
// change the log.
bool quiet() {
    return programState().startupDone && !chat::chatTurn().conversation().answeringTypedLine &&
           !speech::speechState().speakingNow && speech::programSpeech().done();
}

// Counts the messages that name the missing "=" and shows each as the program does, in a real
// message box that waits for the user.
class TeachingMessages final : public MessagePresenter {
public:
    explicit TeachingMessages(MessagePresenter* unattended) : unattended_(unattended) {}
    MessageResult present(const MessageRequest& request) override {
        // A match at position 0 is a "starts with" test. Other messages are shown too but leave
        // the count alone.
        if (request.text.rfind("You need to use the =", 0) == 0) ++shown;
        // This object must step aside while the message shows: left installed, it would be what
        // messagePresenter() returns and would call itself without end.
        setMessagePresenter(nullptr);
        const MessageResult result = messagePresenter().present(request);
        setMessagePresenter(this);
        return result;
    }
    // Has to run before this object is destroyed, because the program would otherwise keep a
    // pointer to a dead presenter.
    void restore() { setMessagePresenter(unattended_); }
    int shown = 0;

private:
    MessagePresenter* unattended_;
};

// Owns itself: it is created with new, lives on the application's event loop and is deleted
// through finish().
class HeldEnter : public QObject {
public:
    explicit HeldEnter(std::function<void()> done) : QObject(qApp), done_(std::move(done)) {
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("HeldEnter", "onPoll", [this] { poll(); }); });
        poll_.start(kRepeatMs);
        waitFrom_.start();
    }

private:
    enum class Phase {
        IntroPress, IntroRepeats, IntroJudge,
        TypedRepeats, TypedJudge,
        OtherPress, OtherRepeats, OtherJudge,
        TeachingPress, TeachingRepeats, TeachingClose, TeachingCloseRelease, TeachingJudge,
    };

    // Each key event goes from a call of its own, so one that opens a waiting message box (whose
    // loop then runs the poll) holds up nothing.
    void send(QWidget* to, QEvent::Type type, bool markedRepeat) {
        // The stamp is taken now, not when the queued call runs, so a release and press queued
        // together keep one instant even if the clock has moved on by then.
        const quint64 time = clock_;
        // The window may be closed and deleted before the call runs; the pointer is then null and
        // the event is dropped.
        QPointer<QWidget> target(to);
        QMetaObject::invokeMethod(qApp, [target, type, markedRepeat, time] {
            if (!target) return;
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, type == QEvent::KeyPress ? QStringLiteral("\r") : QString(),
                            markedRepeat);
            // A QKeyEvent built by hand has no time of its own, so code that compares key times
            // would see no gap between the events without this.
            event.setTimestamp(time);
            QApplication::sendEvent(target, &event);
        }, Qt::QueuedConnection);
    }
    void press(QWidget* to) {
        clock_ += 10000;  // a new press, long after the last key
        pairs_ = 0;
        send(to, QEvent::KeyPress, false);
    }
    // One repeat: its release and its press at one instant. Qt reads every other pair as a repeat.
    void repeat(QWidget* to) {
        // After a first press at 10000 the pairs are stamped 10660, 10700, 10740 and so on; the
        // sixteenth is at 11260.
        clock_ += pairs_ == 0 ? kRepeatDelayMs : kRepeatMs;
        // Pairs 0, 2, 4 go out unmarked and pairs 1, 3, 5 marked, so code that trusts the repeat
        // flag alone would take the unmarked ones for new presses.
        const bool marked = pairs_ % 2 == 1;
        send(to, QEvent::KeyRelease, marked);
        send(to, QEvent::KeyPress, marked);
        ++pairs_;
    }
    void release(QWidget* to) {
        // Half a period after the last pair, with no press at the same instant: that is what tells
        // the real release from a repeat's.
        clock_ += kRepeatMs / 2;
        send(to, QEvent::KeyRelease, false);
    }
    // Restarting the wait here makes the time limits and quiet times count from the start of the
    // phase.
    void next(Phase phase) {
        phase_ = phase;
        waitFrom_.start();
    }
    bool waitedOut() const { return waitFrom_.elapsed() > kLongestWaitMs; }
    void finish() {
        // The timer stops first, so no further tick can run a phase after `done_`. The presenter
        // is put back while `teaching_` still exists, and deletion is deferred because this runs
        // inside the timer's own slot.
        poll_.stop();
        if (teaching_) teaching_->restore();
        done_();
        deleteLater();
    }
    // Where the keyboard is: a waiting message box, or else `otherwise`.
    static QWidget* keyboardIn(QWidget* otherwise) {
        // Looked up afresh at each call, since a message may open or close between two ticks and
        // the keys must follow it.
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal : otherwise;
    }

    void poll() {
        QPlainTextEdit* input = mainWindow().inputBox;
        switch (phase_) {
            case Phase::IntroPress: {
                IntroWindow* intro = formIfLoaded<IntroWindow>();
                if (!intro || !intro->isVisible()) {
                    if (waitedOut()) {
                        heldEnterFault("the intro window never showed");
                        finish();
                    }
                    return;
                }
                // The baseline comes before the press, so a line sent by the press itself shows in
                // the difference.
                linesBefore_ = userLines();
                press(intro);
                next(Phase::IntroRepeats);
                return;
            }
            case Phase::IntroRepeats:
                // The intro gives way to the main window, whose input box takes the repeats; the
                // key stays held until the greeting has unlocked the box.
                repeat(input);
                // Counts ticks on which the program was quiet, so the key is held for sixteen
                // pairs beyond the greeting, however long that takes, up to the 30 s limit.
                if (quiet()) ++pairsAfterGreeting_;
                if (pairsAfterGreeting_ < kPairsHeld && !waitedOut()) return;
                release(input);
                next(Phase::IntroJudge);
                return;
            case Phase::IntroJudge:
                if (!quiet() || waitFrom_.elapsed() < kQuietMs) return;
                if (formIfLoaded<IntroWindow>() && formIfLoaded<IntroWindow>()->isVisible()) heldEnterFault("Enter on the intro's Continue did not continue");
                if (userLines() != linesBefore_)
                    heldEnterFault("Enter held on the intro's Continue sent " + std::to_string(userLines() - linesBefore_) + " lines");
                else report("held on the intro's Continue: nothing sent");
                // Setting the text sends no key event, so the press below is the first Enter the
                // line meets.
                input->setPlainText("Ann");
                linesBefore_ = userLines();
                press(input);
                next(Phase::TypedRepeats);
                return;
            case Phase::TypedRepeats:
                repeat(input);
                if (pairs_ < kPairsHeld) return;
                release(input);
                next(Phase::TypedJudge);
                return;
            case Phase::TypedJudge: {
                if (!quiet() || waitFrom_.elapsed() < kQuietMs) {
                    // After 30 s the verdict is given even if the program has not fallen quiet, so
                    // a stuck answer cannot stall the run.
                    if (!waitedOut()) return;
                }
                const int sent = userLines() - linesBefore_;
                // A count of 0 means the press did not send the line; 2 or more means that repeats
                // sent something as well.
                if (sent != 1) heldEnterFault("a typed line and Enter held sent " + std::to_string(sent) + " lines");
                else report("held after a typed line: one line sent");
                std::printf("< %s\n", cp1252ToUtf8(chat::chatTurn().conversation().shownReply).c_str());
                otherBox_ = new QMessageBox(QMessageBox::Information, "Zuva4", "Enter", QMessageBox::Ok, &mainWindow());
                // Closing deletes the box, which clears `otherBox_`; the later phases therefore
                // test the pointer before they use it.
                otherBox_->setAttribute(Qt::WA_DeleteOnClose);
                otherBox_->setDefaultButton(QMessageBox::Ok);
                // show() returns at once, unlike exec(), so the phases go on from this same timer.
                otherBox_->show();
                next(Phase::OtherPress);
                return;
            }
            case Phase::OtherPress:
                if (!otherBox_ || !otherBox_->isVisible()) return;
                linesBefore_ = userLines();
                press(otherBox_);
                next(Phase::OtherRepeats);
                return;
            case Phase::OtherRepeats:
                // The box closes on the press; the main window's input box takes what follows.
                repeat(input);
                if (pairs_ < kPairsHeld) return;
                release(input);
                next(Phase::OtherJudge);
                return;
            case Phase::OtherJudge: {
                if (!quiet() || waitFrom_.elapsed() < kQuietMs) {
                    if (!waitedOut()) return;
                }
                if (otherBox_ && otherBox_->isVisible()) heldEnterFault("Enter did not close the message box");
                const int sent = userLines() - linesBefore_;
                if (sent != 0) heldEnterFault("Enter pressed in a message box and held sent " + std::to_string(sent) + " lines");
                else report("held from a message box: nothing sent");
                RelatedWordsWindow& related = relatedWordsWindow();
                related.show();
                related.teachingBox->setText("dog");
                // The presenter in place is read before the new one is installed; the other way
                // round, restore() would put the counting presenter back.
                teaching_ = std::make_unique<TeachingMessages>(&messagePresenter());
                setMessagePresenter(teaching_.get());
                next(Phase::TeachingPress);
                return;
            }
            case Phase::TeachingPress:
                if (!relatedWordsWindow().isVisible()) return;
                press(relatedWordsWindow().teachingBox);
                next(Phase::TeachingRepeats);
                return;
            case Phase::TeachingRepeats:
                // The message takes the keyboard as soon as it shows.
                repeat(keyboardIn(relatedWordsWindow().teachingBox));
                if (pairs_ < kPairsHeld) return;
                release(keyboardIn(relatedWordsWindow().teachingBox));
                next(Phase::TeachingClose);
                return;
            case Phase::TeachingClose:
                if (waitFrom_.elapsed() < kQuietMs) return;
                if (!QApplication::activeModalWidget()) {
                    heldEnterFault("the teaching message was not showing when Enter came to close it");
                    // The count is still judged, so a message that never showed is reported there
                    // too.
                    next(Phase::TeachingJudge);
                    return;
                }
                // A new press on the simulated clock, 10 s after the last key, so it cannot pass
                // for one more repeat of the held one.
                press(QApplication::activeModalWidget());
                next(Phase::TeachingCloseRelease);
                return;
            case Phase::TeachingCloseRelease:
                // The message closed on the press; the release lands in the teaching box.
                release(keyboardIn(relatedWordsWindow().teachingBox));
                next(Phase::TeachingJudge);
                return;
            case Phase::TeachingJudge:
                if (waitFrom_.elapsed() < kQuietMs) return;
                if (QApplication::activeModalWidget()) {
                    heldEnterFault("the teaching message showed again");
                    QApplication::activeModalWidget()->close();
                    // The phase and its wait stay as they are, so the next tick looks again, and
                    // another message still showing gets a fault of its own.
                    return;
                }
                // The count covers the whole hold and the closing Enter: 0 means the press never
                // brought the message, 2 or more that a repeat or the late release did so again.
                if (teaching_->shown != 1)
                    heldEnterFault("the teaching message showed " + std::to_string(teaching_->shown) + " times");
                else report("held in the teaching box: its message showed once");
                relatedWordsWindow().hide();
                finish();
                return;
        }
    }

    std::function<void()> done_;
    QTimer poll_;
    QElapsedTimer waitFrom_;
    Phase phase_ = Phase::IntroPress;
    // Simulated milliseconds, moved on by the key methods alone; real waiting is measured by
    // `waitFrom_`.
    quint64 clock_ = 0;
    int pairs_ = 0;
    int pairsAfterGreeting_ = 0;
    int linesBefore_ = 0;
    QPointer<QMessageBox> otherBox_;
    std::unique_ptr<TeachingMessages> teaching_;
};

}  // namespace

// Returns at once, and the holds then run from the event loop. The QApplication must already
// exist, as it becomes the object's parent.
void startHeldEnter(std::function<void()> done) { new HeldEnter(std::move(done)); }

}  // namespace zv
