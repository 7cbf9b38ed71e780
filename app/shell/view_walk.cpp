/*
 * Exercises the program's own windows from inside its event loop and prints progress to stdout and
 * faults to stderr. Two objects do the work: one makes random moves among the views and has lines
 * answered in between, the other plays a fixed sequence of Enter presses and releases. Each is a
 * small state machine polled every 50 ms, so windows can paint and the chat can run between polls.
 * A phase and a restarted clock decide when a poll goes on. At the end the object stops its timer,
 * calls the caller's callback and deletes itself.
 */
#include "shell/view_walk.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "controls/keys_pressed_here.h"
#include "3d/dream/dream_frame.h"
#include "3d/dream/dream_view_window.h"
#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/user_dressing_window.h"
#include "3d/engine/engine_start.h"
#include "3d/engine/ogre_view.h"
#include "3d/fullscreen/fullscreen_window.h"
#include "3d/room/room.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "3d/shared/view_hooks.h"
#include "chat/chat_turn.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "shell/chat_wiring.h"
#include "shell/dream_view_wiring.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "speech/speech_state.h"

namespace zv {
namespace {

// The walk draws these by number, so they must stay consecutive from 0 and agree in count with
// kMoveCount.
enum class Move {
    OpenHead,
    CloseHead,
    OpenRoom,
    CloseRoom,
    OpenDream,
    CloseDream,
    FullScreenAndBack,
    OpenCompanionDressingRoom,
    CloseCompanionDressingRoom,
    OpenUserDressingRoom,
    CloseUserDressingRoom,
    WorldEditor,
};
// The draw covers 0 to 11. A move added without raising this count would not be drawn; a count set
// too high would give a number that make() ignores and moveName() prints as empty.
constexpr int kMoveCount = 12;

const char* moveName(Move move) {
    switch (move) {
        case Move::OpenHead: return "open head";
        case Move::CloseHead: return "close head";
        case Move::OpenRoom: return "open room";
        case Move::CloseRoom: return "close room";
        case Move::OpenDream: return "open dream view";
        case Move::CloseDream: return "close dream view";
        case Move::FullScreenAndBack: return "full screen and back";
        case Move::OpenCompanionDressingRoom: return "open her dressing room";
        case Move::CloseCompanionDressingRoom: return "close her dressing room";
        case Move::OpenUserDressingRoom: return "open the user's dressing room";
        case Move::CloseUserDressingRoom: return "close the user's dressing room";
        case Move::WorldEditor: return "world editor on or off";
    }
    return "";
}

// The views whose pictures a spoken line must change: the head and the room move her mouth, the
// dream view is given a new text.
enum class Checked { Head, Room, Dream };
// The number of a Checked value is also the index into shown_, before_ and changed_, so this count
// sizes those arrays.
constexpr int kCheckedCount = 3;
const char* checkedName(int view) {
    // Same order as Checked, since the view's number picks the name.
    static constexpr std::array<const char*, kCheckedCount> names{"head", "room", "dream view"};
    return names[static_cast<std::size_t>(view)];
}

// Every this many steps, and after the last, she answers a line.
constexpr int kStepsPerLine = 35;
// Pause between a move and its check, giving the event loop time to carry the move out. StrayEnter
// also uses it as the least time before it trusts that the room is up.
constexpr int kSettleMs = 150;
constexpr int kFullScreenMs = 600;
// Upper limit for waits that normally end earlier: leaving full screen, a spoken answer, the
// building of the room. Reaching it is reported as a fault.
constexpr int kLongestWaitMs = 20000;

template <class W>
W* shownForm() {
    // Null both for a form that is not loaded and for one that is loaded but hidden, so callers
    // need a single test.
    W* window = formIfLoaded<W>();
    return window && window->isVisible() ? window : nullptr;
}

// Returns the widget whose picture is compared, or null if the view cannot be judged at this
// moment. For the head and the room a visible window is not enough: the face must be loaded or the
// room built, otherwise there is no mouth to move. Callers ask again at each poll, since a view
// may go away in the meantime.
QWidget* checkedArea(int view) {
    switch (static_cast<Checked>(view)) {
        case Checked::Head:
            if (auto* head = shownForm<TalkingHeadWindow>(); head && threeDState().faceLoaded) return head->headView;
            return nullptr;
        case Checked::Room:
            if (auto* room = shownForm<RoomWindow>(); room && room::programRoom()) return room->view;
            return nullptr;
        case Checked::Dream:
            if (auto* dream = shownForm<DreamViewWindow>()) return dream->picture;
            return nullptr;
    }
    return nullptr;
}

// The middle of a view is where its change shows (her head, the avatars, the dream text): a view
// covered there is not judged, since what shows of it may hold nothing that moves.
bool middleShows(QWidget* area) {
    return QGuiApplication::topLevelAt(area->mapToGlobal(area->rect().center())) == area->window()->windowHandle();
}

// What the screen shows of the drawing area in `part` (its own coordinates), black elsewhere.
QImage picture(QWidget* area, const QRegion& part) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The null image tells the caller that there is nothing to compare.
    if (!screen || part.isEmpty()) return {};
    // On X11 the grab takes pixels as they stand on the screen, including those of a window lying
    // over the area. That is why only the rectangles of the given region are copied from it.
    const QImage whole = screen->grabWindow(area->winId()).toImage();
    QImage seen(whole.size(), QImage::Format_RGB32);
    // A QImage made from a size has undefined pixels; without the fill, two pictures of an
    // unchanged view could differ.
    seen.fill(Qt::black);
    QPainter painter(&seen);
    // Each rectangle keeps its own position, so two pictures of the same region can be compared
    // pixel by pixel.
    for (const QRect& rect : part) painter.drawImage(rect.topLeft(), whole, rect);
    return seen;
}

// Delivers the key directly to the widget, whatever has the focus. sendEvent runs the handlers
// before it returns and does not take ownership, so the event can live on the stack.
void sendKey(QWidget* to, int key, bool down) {
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

// The random walk. One step goes from Choose through Settle back to Choose; full screen puts its
// two Esc phases before Settle, and some steps add an Answer phase after it. The object is made
// with new and frees itself in choose() after the last step.
class ViewWalk : public QObject {
public:
    ViewWalk(uint32_t seed, int steps, std::function<void()> done)
        : QObject(qApp), random_(seed), seed_(seed), steps_(steps), done_(std::move(done)) {
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("ViewWalk", "onPoll", [this] { poll(); }); });
        poll_.start(50);
        waitFrom_.start();
    }

private:
    // Esc needs two phases because its press and its release are sent at different polls.
    enum class Phase { Choose, Settle, FullScreenEsc, FullScreenBack, Answer };

    void poll() {
        switch (phase_) {
            case Phase::Choose: choose(); return;
            case Phase::Settle:
                if (waitFrom_.elapsed() < waitMs_) return;
                settled();
                return;
            case Phase::FullScreenEsc:
                if (waitFrom_.elapsed() < kFullScreenMs) return;
                // Only the press is sent here. The release follows once full screen has ended or
                // the wait has run out, so the key is held across the change of windows.
                if (auto* full = formIfLoaded<FullscreenWindow>()) sendKey(full->typedBox, Qt::Key_Escape, true);
                wait(Phase::FullScreenBack, kLongestWaitMs);
                return;
            case Phase::FullScreenBack:
                if (mainWindow().fullscreenOn() && waitFrom_.elapsed() < waitMs_) return;
                // The form is looked up again, since it may have been unloaded since the press.
                if (auto* full = formIfLoaded<FullscreenWindow>()) sendKey(full->typedBox, Qt::Key_Escape, false);
                if (mainWindow().fullscreenOn()) fault("Esc did not end the full screen");
                wait(Phase::Settle, kSettleMs);
                return;
            case Phase::Answer: answer(); return;
        }
    }

    // Restarts the clock, so each phase measures from its own start. Code that goes back to Choose
    // sets phase_ directly, because Choose does not look at the clock.
    void wait(Phase next, int ms) {
        phase_ = next;
        waitMs_ = ms;
        waitFrom_.start();
    }

    void choose() {
        // Tested before a new move, so the check and the answer of the last step are already over.
        // With zero steps the walk ends at the first poll without a move.
        if (step_ >= steps_) {
            poll_.stop();
            std::printf("[walk] seed %u: %d steps done\n", seed_, steps_);
            std::fflush(stdout);
            done_();
            // Deferred deletion is needed: this runs inside a timeout of poll_, which is a member
            // of the object.
            deleteLater();
            return;
        }
        ++step_;
        // The engine is seeded once, so with the same standard library the same seed and step
        // count repeat the same moves.
        move_ = static_cast<Move>(std::uniform_int_distribution<int>(0, kMoveCount - 1)(random_));
        // Printed and flushed before the move is made, so if the program dies in the move, the
        // last line of the output names it.
        std::printf("[walk] %d %s\n", step_, moveName(move_));
        std::fflush(stdout);
        make(move_);
        // Full screen may not have come on; the move then settles like the others and no Esc is
        // sent.
        if (move_ == Move::FullScreenAndBack && mainWindow().fullscreenOn()) wait(Phase::FullScreenEsc, kFullScreenMs);
        else wait(Phase::Settle, kSettleMs);
    }

    // Carries out one move through the menu handlers and window actions. Closing a view that is
    // not shown does nothing, and the dressing rooms and the editor need the room to be shown;
    // such a move still counts as a step.
    void make(Move move) {
        MainMenu& menu = mainMenu();
        auto* room = shownForm<RoomWindow>();
        switch (move) {
            case Move::OpenHead: menu.onTalkingHead3dChosen(); return;
            case Move::CloseHead:
                if (auto* head = shownForm<TalkingHeadWindow>()) head->close();
                return;
            case Move::OpenRoom: menu.onRoom3dChosen(); return;
            case Move::CloseRoom:
                if (room) room->close();
                return;
            case Move::OpenDream: menu.onDreamPortalChosen(); return;
            case Move::CloseDream:
                if (auto* dream = shownForm<DreamViewWindow>()) dream->close();
                return;
            case Move::FullScreenAndBack:
                menu.onFullscreenChosen();
                // If the choice brings up the information window first, its OK is pressed here so
                // that the move can go on.
                if (auto* info = shownForm<FullscreenInfoWindow>()) info->onOkClicked();
                return;
            case Move::OpenCompanionDressingRoom:
                if (room) room->companionDressingRoomItem->trigger();
                return;
            case Move::CloseCompanionDressingRoom:
                if (auto* dressing = shownForm<CompanionDressingRoomWindow>()) dressing->close();
                return;
            case Move::OpenUserDressingRoom:
                if (room) room->userDressingRoomItem->trigger();
                return;
            case Move::CloseUserDressingRoom:
                if (auto* dressing = shownForm<UserDressingRoomWindow>()) dressing->close();
                return;
            case Move::WorldEditor:
                // The keys the room reads from the engine's keyboard: F5 with F12 shows the editor, F6 hides it.
                if (!room || !three_d::engine3DStarted()) return;
                // The keys stay down until settled() releases this same list at least 150 ms
                // later, which lets the engine see them held together. A visible editor gets F6
                // alone, a hidden one F5 and F12.
                editorKeys_ = room->levelEditor->isVisible() ? std::vector<int>{room::kScanF6}
                                                            : std::vector<int>{room::kScanF5, room::kScanF12};
                for (int key : editorKeys_) three_d::engine3D().input().key(key, true);
                return;
        }
    }

    // Ends a step. Held keys are released first, then the render loop is checked, and only then
    // may an answer begin.
    void settled() {
        for (int key : editorKeys_) three_d::engine3D().input().key(key, false);
        editorKeys_.clear();
        checkLoop();
        // With 100 steps she answers after 35, 70 and 100; with 70 steps after 35 and 70, the last
        // one counting once.
        if (step_ % kStepsPerLine == 0 || step_ >= steps_) startAnswer();
        else phase_ = Phase::Choose;
    }

    // The loop runs while a view it draws shows, and only then (full screen pauses it).
    void checkLoop() {
        if (mainWindow().fullscreenOn()) return;
        const bool shown = three_d::anotherLoopViewShown(ViewRole::Full);
        if (shown && !three_d::renderLoopRunning()) fault("a 3D view shows but the render loop stopped");
        if (!shown && three_d::renderLoopRunning()) fault("no 3D view shows but the render loop runs");
    }

    // She answers a line; meanwhile each view that shows must change its picture.
    void startAnswer() {
        // In full screen the line is dropped, not postponed: the next chance is the next step that
        // calls for one.
        if (mainWindow().fullscreenOn()) {
            phase_ = Phase::Choose;
            return;
        }
        // Pictures are compared only under Qt's xcb platform. Elsewhere each area is null, each
        // before_ stays a null image, and only the spoken answer is checked.
        const bool onScreen = QGuiApplication::platformName() == "xcb";
        for (int view = 0; view < kCheckedCount; ++view) {
            QWidget* area = onScreen ? checkedArea(view) : nullptr;
            // The region is fixed here and used again for each later picture, so a difference
            // comes from the content and not from another cut-out.
            shown_[view] = area && middleShows(area) ? zv::uncoveredRegion(*area) : QRegion();
            if (area && shown_[view].isEmpty()) std::printf("[walk] the %s is covered; not judged\n", checkedName(view));
            before_[view] = area ? picture(area, shown_[view]) : QImage();
            changed_[view] = false;
        }
        // The step number makes this text differ from that of earlier answers, so the dream view
        // has something new to draw. It is set after the first pictures are taken, otherwise the
        // change would already be in them.
        dream::dreamTextState().dreamText = "Step " + std::to_string(step_) + " of the walk";
        three_d::drawViewWhenDue(ViewRole::Dream, [] { dream::drawProgramDreamFrame(); });
        mainWindow().inputBox->setPlainText(toQt(std::string("hello")));
        // The box must be filled before this call, which stands for letting go of Enter in the
        // main input box.
        chat::chatTurn().onInputKeyReleased(chat::InputBox::Main, KeysPressedHere::kEnterKey);
        heardSpeech_ = false;
        wait(Phase::Answer, kLongestWaitMs);
    }

    // Runs at each poll until she has finished or the time is up. The pictures are compared before
    // the end is tested, so the last poll still counts.
    void answer() {
        for (int view = 0; view < kCheckedCount; ++view) {
            QWidget* area = before_[view].isNull() ? nullptr : checkedArea(view);
            // One difference is enough; a view that has changed is not grabbed again.
            if (!area || changed_[view]) continue;
            const QImage now = picture(area, shown_[view]);
            // A failed grab does not count as a change. A grab of another size does, because
            // images of different sizes are unequal.
            changed_[view] = !now.isNull() && now != before_[view];
        }
        const bool speaking = speech::speechState().speakingNow;
        // speakingNow is false both before and after the speech, so having heard it once must be
        // remembered. Polls reading false, true, true, false make the answer complete at the
        // fourth, provided the typed line is no longer being answered.
        heardSpeech_ = heardSpeech_ || speaking;
        const bool answered = heardSpeech_ && !speaking && !chat::chatTurn().conversation().answeringTypedLine;
        if (!answered && waitFrom_.elapsed() < waitMs_) return;
        if (!answered) fault("no answer was spoken");
        // A view that can no longer be judged, for instance because it closed meanwhile, is not
        // blamed.
        for (int view = 0; view < kCheckedCount; ++view)
            if (!before_[view].isNull() && checkedArea(view) && !changed_[view])
                fault(std::string("the ") + checkedName(view) + "'s picture did not change while she answered");
        phase_ = Phase::Choose;
    }

    // Reports and returns, so the walk goes on. Seed and step are printed to let the same walk be
    // run again up to this point.
    void fault(const std::string& what) {
        std::fprintf(stderr, "[walk] FAULT seed %u step %d (%s): %s\n", seed_, step_, moveName(move_), what.c_str());
        std::fflush(stderr);
    }

    std::mt19937 random_;
    uint32_t seed_;
    int steps_;
    std::function<void()> done_;
    QTimer poll_;
    QElapsedTimer waitFrom_;
    int waitMs_ = 0;
    Phase phase_ = Phase::Choose;
    int step_ = 0;
    Move move_ = Move::OpenHead;
    // Keys held down in the engine from make() until settled(); empty after other moves.
    std::vector<int> editorKeys_;
    std::array<QRegion, kCheckedCount> shown_;  // where each view showed as she began to answer
    // A null image marks a view that is not judged in this answer.
    std::array<QImage, kCheckedCount> before_;
    std::array<bool, kCheckedCount> changed_{};
    bool heardSpeech_ = false;
};

}  // namespace

// Returns at once; the first move comes from the event loop. The object belongs to qApp, so the
// application must exist before this call.
void startViewWalk(uint32_t seed, int steps, std::function<void()> done) { new ViewWalk(seed, steps, std::move(done)); }

namespace {

// Enter pressed in the main window, the room opened, the key released in the room's typed box:
// that release sends nothing. Then a line typed in the room with Enter pressed and released there
// is sent and answered.
class StrayEnter : public QObject {
public:
    explicit StrayEnter(std::function<void()> done) : QObject(qApp), done_(std::move(done)) {
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("StrayEnter", "onPoll", [this] { poll(); }); });
        poll_.start(50);
        // The press is delivered before the room is opened, so its release can later go to a
        // window that had no press.
        sendKey(&mainWindow(), Qt::Key_Return, true);
        mainMenu().onRoom3dChosen();
        waitFrom_.start();
    }

private:
    enum class Phase { RoomBuilt, AfterStrayRelease, Answer };

    // The size of the chat log is the measure of whether a line was sent: callers store it first
    // and compare afterwards.
    static std::size_t logSize() { return chat::chatTurn().state().chatLog.size(); }
    static void report(const std::string& line) {
        std::printf("[stray enter] %s\n", line.c_str());
        std::fflush(stdout);
    }
    void finish() {
        poll_.stop();
        done_();
        deleteLater();
    }

    void poll() {
        auto* room = formIfLoaded<RoomWindow>();
        switch (phase_) {
            case Phase::RoomBuilt:
                // The room must be visible and built, and the settle time must have passed. The
                // null test comes first, because the form may not be loaded yet.
                if (!(room && room->isVisible() && room::programRoom()) || waitFrom_.elapsed() < kSettleMs) {
                    if (waitFrom_.elapsed() > kLongestWaitMs) {
                        std::fprintf(stderr, "[stray enter] FAULT the room was not built\n");
                        finish();
                    }
                    return;
                }
                // Taken just before the release, so entries made while the room was being built do
                // not count against it.
                logBefore_ = logSize();
                sendKey(room->typedBox, Qt::Key_Return, false);
                phase_ = Phase::AfterStrayRelease;
                waitFrom_.start();
                return;
            case Phase::AfterStrayRelease:
                // A sent line shows either as a changed log or as an answer in progress. Silence
                // has to last 1500 ms before the release passes; a fault is noted at once, and the
                // second half runs in both cases.
                if (logSize() != logBefore_ || chat::chatTurn().conversation().answeringTypedLine) {
                    std::fprintf(stderr, "[stray enter] FAULT a release whose press the room never had sent a line\n");
                    std::fflush(stderr);
                } else {
                    if (waitFrom_.elapsed() < kQuietMs) return;
                    report("the release alone sent nothing");
                }
                room->typedBox->setPlainText("Ann");
                // A new baseline, so an entry made before the typed line is not taken for its
                // answer.
                logBefore_ = logSize();
                sendKey(room->typedBox, Qt::Key_Return, true);
                sendKey(room->typedBox, Qt::Key_Return, false);
                phase_ = Phase::Answer;
                waitFrom_.start();
                return;
            case Phase::Answer: {
                // The log must have changed, no typed line may be pending, and the speech must be
                // over; otherwise polling goes on up to the longest wait.
                const bool answered = logSize() != logBefore_ && !chat::chatTurn().conversation().answeringTypedLine &&
                                      !speech::speechState().speakingNow;
                if (!answered && waitFrom_.elapsed() < kLongestWaitMs) return;
                if (answered) std::printf("< %s\n", chat::chatTurn().conversation().shownReply.c_str());
                else std::fprintf(stderr, "[stray enter] FAULT the line typed in the room was not answered\n");
                finish();
                return;
            }
        }
    }

    static constexpr int kQuietMs = 1500;
    std::function<void()> done_;
    QTimer poll_;
    QElapsedTimer waitFrom_;
    Phase phase_ = Phase::RoomBuilt;
    std::size_t logBefore_ = 0;
};

}  // namespace

void startStrayEnter(std::function<void()> done) { new StrayEnter(std::move(done)); }

}  // namespace zv
