#include "unattended/view_walk.h"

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
#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "controls/keys_pressed_here.h"
#include "3d/dream/dream_frame.h"
#include "3d/dream/dream_view_window.h"
#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/dressing_rooms.h"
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
#include "platform/window_placement.h"
#include "platform/qttext.h"
#include "shell/chat_wiring.h"
#include "shell/dream_view_wiring.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"
#include "unattended/faults.h"
#include "unattended/x_user.h"
#include "speech/speech_state.h"
#include "zv/cp1252.h"

namespace zv {
namespace {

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
constexpr int kCheckedCount = 3;
const char* checkedName(int view) {
    static constexpr std::array<const char*, kCheckedCount> names{"head", "room", "dream view"};
    return names[static_cast<std::size_t>(view)];
}

// Every this many steps, and after the last, she answers a line.
constexpr int kStepsPerLine = 35;
// A wait for frames that never come ends here: the fault it stands for is then told.
constexpr int kLongestViewWaitMs = 20000;
// Frames each view draws after the views are raised, before the pictures she must change are taken:
// the first may have begun before the window came up, so the second is the first wholly in front.
constexpr int kFramesAfterRaise = 2;
// Polls (of 50 ms) the raised views stay in front before she answers.
constexpr int kPollsInFront = 6;

// The views are drawn on an X server's screen, where the walk can see them.
bool onXServer() { return QGuiApplication::platformName() == "xcb"; }

template <class W>
W* viewFormShown() {
    W* window = formIfLoaded<W>();
    return window && window->isVisible() ? window : nullptr;
}

three_d::OgreView* checkedArea(int view) {
    switch (static_cast<Checked>(view)) {
        case Checked::Head:
            if (auto* head = viewFormShown<TalkingHeadWindow>(); head && threeDState().faceLoaded) return head->headView;
            return nullptr;
        case Checked::Room:
            if (auto* room = viewFormShown<RoomWindow>(); room && room::programRoom()) return room->view;
            return nullptr;
        case Checked::Dream:
            if (auto* dream = viewFormShown<DreamViewWindow>()) return dream->picture;
            return nullptr;
    }
    return nullptr;
}

// Where in the view (its own coordinates) her answer must change the picture: her avatar in the
// room, which stands in a part of its view; the whole of the head's and the dream view's.
QRect whereSheMoves(int view, three_d::OgreView& area) {
    if (static_cast<Checked>(view) != Checked::Room) return area.rect();
    RoomWindow* room = viewFormShown<RoomWindow>();
    const std::optional<QRect> avatar = room ? dressing::avatarOnScreen(*room, true) : std::nullopt;
    return avatar ? avatar->translated(-area.mapToGlobal(QPoint(0, 0))) & area.rect() : area.rect();
}

// The windows the server shows over the part of the view (its own coordinates), by their captions;
// `onlyItsOwn` says whether they are only the view's own window (its native children, the room's
// level editor) and the windows it owns (its dialogs, which stand over it).
std::string windowsOver(QWidget& area, const QRect& part, bool& onlyItsOwn) {
    onlyItsOwn = false;
    const std::optional<QPoint> origin = xuser::originOnScreen(area);
    if (!origin) return "";
    std::vector<QPoint> spots;
    for (int y = part.top() + 8; y <= part.bottom(); y += 16)
        for (int x = part.left() + 8; x <= part.right(); x += 16) spots.push_back(*origin + QPoint(x, y));
    QWidget* own = area.window();
    onlyItsOwn = !spots.empty();
    std::vector<std::string> names;
    for (QWidget* top : xuser::windowsShownAt(spots)) {
        bool owned = top == own;
        for (QWidget* up = top ? top->parentWidget() : nullptr; up && !owned; up = up->parentWidget()) owned = up == own;
        onlyItsOwn = onlyItsOwn && owned;
        const std::string name = top ? (top == own ? "its own window's parts" : top->windowTitle().toStdString()) : "another window";
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Raises the windows of the open views as a user clicking each in turn would, the last raised
// standing over the others, in the order that leaves the most of them in front: first the most
// views with some part showing, then the most with their middles showing (where her head, the
// avatars and the dream text stand), then the most area showing. Returns the areas whose middles
// that order leaves in front.
std::vector<QWidget*> raiseInTurn(const std::vector<QWidget*>& areas) {
    struct Showing {
        int views = 0;
        int middles = 0;
        long long area = 0;
        auto operator<=>(const Showing&) const = default;
    };
    std::vector<std::size_t> order(areas.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<std::size_t> best = order;
    std::optional<Showing> bestShowing;
    do {
        Showing showing;
        for (std::size_t at = 0; at < order.size(); ++at) {
            QWidget* area = areas[order[at]];
            const QPoint middle = area->mapToGlobal(area->rect().center());
            QRegion shown(QRect(area->mapToGlobal(QPoint(0, 0)), area->size()));
            bool middleShown = true;
            for (std::size_t above = at + 1; above < order.size(); ++above) {
                const QRect over = areas[order[above]]->window()->frameGeometry();
                shown -= over;
                middleShown = middleShown && !over.contains(middle);
            }
            showing.views += shown.isEmpty() ? 0 : 1;
            showing.middles += middleShown ? 1 : 0;
            for (const QRect& rect : shown) showing.area += static_cast<long long>(rect.width()) * rect.height();
        }
        if (!bestShowing || showing > *bestShowing) {
            bestShowing = showing;
            best = order;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    for (std::size_t i : best) areas[i]->window()->raise();
    std::vector<QWidget*> middlesInFront;
    for (std::size_t at = 0; at < best.size(); ++at) {
        QWidget* area = areas[best[at]];
        const QPoint middle = area->mapToGlobal(area->rect().center());
        bool shown = true;
        for (std::size_t above = at + 1; above < best.size(); ++above)
            shown = shown && !areas[best[above]]->window()->frameGeometry().contains(middle);
        if (shown) middlesInFront.push_back(area);
    }
    return middlesInFront;
}

// The server shows the area's window in front at its middle: a raise is a request, which a window
// manager carries out in its own time.
bool middleInFront(QWidget* area) {
    const std::optional<QPoint> middle = xuser::onScreen(*area, area->rect().center());
    return middle && xuser::windowShownAt(*middle) == area->window();
}

// What the screen shows of the drawing area in `part` (its own coordinates), black elsewhere.
QImage picture(QWidget* area, const QRegion& part) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || part.isEmpty()) return {};
    const QImage whole = screen->grabWindow(area->winId()).toImage();
    QImage seen(whole.size(), QImage::Format_RGB32);
    seen.fill(Qt::black);
    QPainter painter(&seen);
    for (const QRect& rect : part) painter.drawImage(rect.topLeft(), whole, rect);
    return seen;
}

void sendKey(QObject* to, int key, bool down) {
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

// A key as the user types it: on the X server it goes to the window that has the keyboard, which
// hands it to its focus widget; off the screen, where no window has the keyboard, to `box`.
void typeKey(QWidget* box, int key, bool down) {
    if (!onXServer()) {
        sendKey(box, key, down);
        return;
    }
    if (QWindow* keyboard = QGuiApplication::focusWindow()) sendKey(keyboard, key, down);
}

// The walk waits on the views' own frames, never on the clock: a step is over once every open
// view has drawn a frame after it (asked for by a repaint, as an uncovered window would be), the
// full screen is left once it has drawn, and she answers once every open view has drawn twice in
// front. Each frame a view draws while she answers is compared with its picture before.
class ViewWalk : public QObject {
public:
    ViewWalk(uint32_t seed, int steps, std::function<void()> done)
        : QObject(qApp), random_(seed), seed_(seed), steps_(steps), done_(std::move(done)) {
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("ViewWalk", "onPoll", [this] { poll(); }); });
        poll_.start(50);
        waitFrom_.start();
    }

private:
    enum class Phase { Choose, Settle, FullScreenWelcome, FullScreenShown, FullScreenBack, Steady, Raise, Answer };

    void poll() {
        switch (phase_) {
            case Phase::Choose: choose(); return;
            case Phase::Settle:
                // An opening under way has its view drawn and the loop started by its last steps.
                if ((!viewsDrew(1) || !three_d::programOpeningSteps().idle()) && waitFrom_.elapsed() < waitMs_) return;
                settled();
                return;
            case Phase::FullScreenWelcome: {
                // OK as a user would click it: on the welcome window once it shows.
                auto* welcome = viewFormShown<FullscreenInfoWindow>();
                const bool seen = !onXServer() || !welcome || (welcome->windowHandle() && welcome->windowHandle()->isExposed());
                if (!seen && waitFrom_.elapsed() < waitMs_) return;
                if (!seen) fault("the full screen's welcome window never showed");
                if (welcome) welcome->onOkClicked();
                wait(Phase::FullScreenShown, kLongestViewWaitMs);
                return;
            }
            case Phase::FullScreenShown: {
                // Esc as a user would press it: once the full screen has drawn and the keys typed
                // reach its typed box.
                auto* full = formIfLoaded<FullscreenWindow>();
                const bool drew = !onXServer() || !full || full->view->framesPresented() != fullScreenFrames_;
                const bool typing = !onXServer() || !full || keysReach(*full->typedBox);
                if (!(drew && typing) && waitFrom_.elapsed() < waitMs_) return;
                if (!drew) fault("the full screen drew no frame");
                if (!typing) fault("the keys typed never reached the full screen");
                if (full) typeKey(full->typedBox, Qt::Key_Escape, true);
                wait(Phase::FullScreenBack, kLongestViewWaitMs);
                return;
            }
            case Phase::FullScreenBack:
                if (mainWindow().fullscreenOn() && waitFrom_.elapsed() < waitMs_) return;
                if (auto* full = formIfLoaded<FullscreenWindow>()) typeKey(full->typedBox, Qt::Key_Escape, false);
                if (mainWindow().fullscreenOn()) fault("Esc did not end the full screen");
                startSettle();
                return;
            case Phase::Steady:
                if (!steady() && waitFrom_.elapsed() < waitMs_) return;
                startRound();
                return;
            case Phase::Raise: {
                // She answers once the raised views stand in front where they were raised to and
                // have drawn there, and stay so a moment: a window shown or activated just before
                // (a dressing room opened by the step) may come over a view after its raise, which
                // is then raised again.
                const bool inFront = raised() && viewsDrew(kFramesAfterRaise);
                if (inFront) {
                    ++inFrontPolls_;
                } else if (inFrontPolls_ > 0) {
                    inFrontPolls_ = 0;
                    raiseRound();
                }
                if (inFrontPolls_ < kPollsInFront && waitFrom_.elapsed() < waitMs_) return;
                beginAnswer();
                return;
            }
            case Phase::Answer: answer(); return;
        }
    }

    void wait(Phase next, int ms) {
        phase_ = next;
        waitMs_ = ms;
        waitFrom_.start();
    }

    // Notes each open view's frame count and asks it for a frame.
    void askFrames() {
        for (int view = 0; view < kCheckedCount; ++view) {
            three_d::OgreView* area = checkedArea(view);
            framesFrom_[view] = area ? area->framesPresented() : 0;
            if (area) area->update();
        }
    }
    // Every view open now has drawn `frames` frames since askFrames (a view closed meanwhile
    // counts as drawn); a view still short of them is asked again, since a still view draws only
    // what changed. Off the screen no frame is counted, and none is waited for.
    bool viewsDrew(uint64_t frames) {
        if (!onXServer()) return true;
        bool all = true;
        for (int view = 0; view < kCheckedCount; ++view)
            if (three_d::OgreView* area = checkedArea(view); area && area->framesPresented() < framesFrom_[view] + frames) {
                area->update();
                all = false;
            }
        return all;
    }
    void faultViewsThatDrewNothing() {
        for (int view = 0; view < kCheckedCount; ++view)
            if (three_d::OgreView* area = checkedArea(view); area && area->framesPresented() == framesFrom_[view])
                fault(std::string("the ") + checkedName(view) + " drew no frame");
    }

    void startSettle() {
        askFrames();
        wait(Phase::Settle, kLongestViewWaitMs);
    }

    void choose() {
        if (step_ >= steps_) {
            finish();
            return;
        }
        ++step_;
        move_ = static_cast<Move>(std::uniform_int_distribution<int>(0, kMoveCount - 1)(random_));
        std::printf("[walk] %d %s\n", step_, moveName(move_));
        std::fflush(stdout);
        auto* full = formIfLoaded<FullscreenWindow>();
        fullScreenFrames_ = full ? full->view->framesPresented() : 0;
        make(move_);
        if (move_ == Move::FullScreenAndBack && mainWindow().fullscreenOn())
            wait(viewFormShown<FullscreenInfoWindow>() ? Phase::FullScreenWelcome : Phase::FullScreenShown, kLongestViewWaitMs);
        else startSettle();
    }

    void finish() {
        poll_.stop();
        std::printf("[walk] judged %d of %d views\n", judged_, open_);
        std::printf("[walk] seed %u: %d steps done\n", seed_, steps_);
        std::fflush(stdout);
        // A walk that judges too few views proves little however many steps it takes.
        // A walk that judged no view at all proves nothing either.
        if (open_ == 0 || 4 * judged_ < 3 * open_)
            reportFault("walk", "seed " + std::to_string(seed_) + ": judged only " + std::to_string(judged_) + " of " +
                                    std::to_string(open_) + " views");
        done_();
        deleteLater();
    }

    void make(Move move) {
        MainMenu& menu = mainMenu();
        auto* room = viewFormShown<RoomWindow>();
        switch (move) {
            case Move::OpenHead: menu.onTalkingHead3dChosen(); return;
            case Move::CloseHead:
                if (auto* head = viewFormShown<TalkingHeadWindow>()) head->close();
                return;
            case Move::OpenRoom: menu.onRoom3dChosen(); return;
            case Move::CloseRoom:
                if (room) room->close();
                return;
            case Move::OpenDream: menu.onDreamPortalChosen(); return;
            case Move::CloseDream:
                if (auto* dream = viewFormShown<DreamViewWindow>()) dream->close();
                return;
            case Move::FullScreenAndBack: menu.onFullscreenChosen(); return;
            case Move::OpenCompanionDressingRoom:
                if (room) room->companionDressingRoomItem->trigger();
                return;
            case Move::CloseCompanionDressingRoom:
                if (auto* dressing = viewFormShown<CompanionDressingRoomWindow>()) dressing->close();
                return;
            case Move::OpenUserDressingRoom:
                if (room) room->userDressingRoomItem->trigger();
                return;
            case Move::CloseUserDressingRoom:
                if (auto* dressing = viewFormShown<UserDressingRoomWindow>()) dressing->close();
                return;
            case Move::WorldEditor:
                // The keys the room reads from the engine's keyboard: F5 with F12 shows the editor, F6
                // hides it. They are let go once the room has drawn a frame, which reads them.
                if (!room || !three_d::engine3DStarted()) return;
                editorKeys_ = room->levelEditor->isVisible() ? std::vector<int>{room::kScanF6}
                                                            : std::vector<int>{room::kScanF5, room::kScanF12};
                for (int key : editorKeys_) three_d::engine3D().input().key(key, true);
                return;
        }
    }

    void settled() {
        if (!viewsDrew(1)) faultViewsThatDrewNothing();
        for (int key : editorKeys_) three_d::engine3D().input().key(key, false);
        editorKeys_.clear();
        checkLoop();
        if (step_ % kStepsPerLine == 0 || step_ >= steps_) startCheck();
        else phase_ = Phase::Choose;
    }

    // The loop runs while a view it draws shows, and only then (full screen pauses it).
    void checkLoop() {
        if (mainWindow().fullscreenOn()) return;
        const bool shown = three_d::anotherLoopViewShown(ViewRole::Full);
        if (shown && !three_d::renderLoopRunning()) fault("a 3D view shows but the render loop stopped");
        if (!shown && three_d::renderLoopRunning()) fault("no 3D view shows but the render loop runs");
    }

    // Each open view is judged in front: the views whose windows stand apart are raised together,
    // and a view whose window meets one of theirs waits for a round of its own (she answers once a
    // round), so no view is judged on a strip that another window leaves of it.
    void startCheck() {
        if (mainWindow().fullscreenOn()) {
            phase_ = Phase::Choose;
            return;
        }
        toJudge_.clear();
        for (int view = 0; view < kCheckedCount; ++view)
            if (checkedArea(view)) toJudge_.push_back(view);
        steadyPolls_ = 0;
        stacking_.clear();
        wait(Phase::Steady, kLongestViewWaitMs);
    }

    // The windows have come to rest before the views are raised: none is being placed, and the
    // server's stacking has stayed the same a moment (a window the step opened is raised and given
    // the keyboard by the window manager in its own time, which would bring it over a view raised
    // before).
    bool steady() {
        if (!onXServer()) return true;
        std::vector<uint32_t> stacking;
        for (const xuser::Stacked& s : xuser::stackedTopFirst()) stacking.push_back(s.id);
        bool placing = false;
        for (QWidget* w : QApplication::topLevelWidgets()) placing = placing || (w->isVisible() && stillPlacing(*w));
        steadyPolls_ = stacking == stacking_ && !placing ? steadyPolls_ + 1 : 0;
        stacking_ = stacking;
        return steadyPolls_ >= kPollsInFront;
    }

    void startRound() {
        round_.clear();
        std::vector<int> later;
        for (int view : toJudge_) {
            QWidget* area = checkedArea(view);
            if (!area) continue;
            const QRect frame = area->window()->frameGeometry();
            const bool meets = std::any_of(round_.begin(), round_.end(),
                                           [&](int other) { return checkedArea(other)->window()->frameGeometry().intersects(frame); });
            (meets ? later : round_).push_back(view);
        }
        toJudge_ = later;
        if (round_.empty()) {
            phase_ = Phase::Choose;
            return;
        }
        raiseRound();
        askFrames();
        inFrontPolls_ = 0;
        wait(Phase::Raise, kLongestViewWaitMs);
    }

    void raiseRound() {
        std::vector<QWidget*> areas;
        for (int view : round_)
            if (QWidget* area = checkedArea(view)) areas.push_back(area);
        middlesInFront_ = raiseInTurn(areas);
    }

    // Every raised view whose middle the raise leaves in front stands in front there (off the
    // screen, where nothing stacks, at once). A view closed meanwhile counts as in front.
    bool raised() {
        if (!onXServer()) return true;
        bool all = true;
        for (int view : round_)
            if (QWidget* area = checkedArea(view);
                area && std::find(middlesInFront_.begin(), middlesInFront_.end(), area) != middlesInFront_.end())
                all = all && middleInFront(area);
        return all;
    }

    bool inRound(int view) const { return std::find(round_.begin(), round_.end(), view) != round_.end(); }

    // She answers a line; meanwhile each view of the round must change its picture where it shows.
    void beginAnswer() {
        if (!viewsDrew(kFramesAfterRaise)) faultViewsThatDrewNothing();
        for (int view = 0; view < kCheckedCount; ++view) {
            three_d::OgreView* area = inRound(view) ? checkedArea(view) : nullptr;
            // What the server shows of the view: other windows and the view's own window's native
            // children (the room's level editor) over it are not the view.
            shown_[view] = area && onXServer() ? xuser::inSight(*area, 16) : QRegion();
            changed_[view] = false;
            before_[view] = QImage();
            if (!area) continue;
            ++open_;
            if (onXServer() && !shown_[view].intersects(whereSheMoves(view, *area))) {
                const char* where = static_cast<Checked>(view) == Checked::Room ? "stands" : "shows";
                bool onlyItsOwn = false;
                const std::string over = windowsOver(*area, whereSheMoves(view, *area), onlyItsOwn);
                if (onlyItsOwn) {
                    // No raise shows it: the view's own windows stand over it (the level editor
                    // in the room).
                    std::printf("[walk] the %s's own windows stand where she %s (%s); not counted\n", checkedName(view), where,
                                over.c_str());
                    --open_;
                } else {
                    std::printf("[walk] the %s is covered where she %s (%s); not judged\n", checkedName(view), where, over.c_str());
                }
                continue;
            }
            before_[view] = picture(area, shown_[view]);
            if (before_[view].isNull()) {
                std::printf("[walk] the %s is covered; not judged\n", checkedName(view));
                continue;
            }
            ++judged_;
            answerFrom_[view] = area->framesPresented();
            frameWatch_[view] = connect(area, &three_d::OgreView::frameShown, this, [this, view] { frameDrawn(view); });
        }
        ++answers_;
        dream::dreamTextState().dreamText = "Step " + std::to_string(step_) + " of the walk, answer " + std::to_string(answers_);
        three_d::drawViewWhenDue(ViewRole::Dream, [] { dream::drawProgramDreamFrame(); });
        mainWindow().inputBox->setPlainText(toQt(std::string("hello")));
        chat::enterTypedLine(chat::InputBox::Main);
        heardSpeech_ = false;
        wait(Phase::Answer, kLongestViewWaitMs);
    }

    // Every frame a judged view draws while she answers is looked at: her mouth may be shut again
    // by the time the walk would look on its own.
    void frameDrawn(int view) {
        if (phase_ != Phase::Answer || changed_[view]) return;
        guarded("ViewWalk", "onFrame", [&] { compare(view); });
    }
    void compare(int view) {
        three_d::OgreView* area = checkedArea(view);
        if (!area || before_[view].isNull()) return;
        const QImage now = picture(area, shown_[view]);
        changed_[view] = !now.isNull() && now != before_[view];
    }

    void answer() {
        const bool speaking = speech::speechState().speakingNow;
        heardSpeech_ = heardSpeech_ || speaking;
        const bool answered = heardSpeech_ && !speaking && !chat::chatTurn().conversation().answeringTypedLine;
        if (!answered && waitFrom_.elapsed() < waitMs_) return;
        phase_ = Phase::Choose;
        for (QMetaObject::Connection& watch : frameWatch_) disconnect(watch);

        if (!answered) fault("no answer was spoken");
        for (int view = 0; view < kCheckedCount; ++view) {
            if (before_[view].isNull() || !checkedArea(view) || changed_[view]) continue;
            compare(view);
            if (!changed_[view]) {
                // How much of the view was judged tells a still view from one judged on a strip.
                long long cells = 0;
                for (const QRect& rect : shown_[view]) cells += static_cast<long long>(rect.width()) * rect.height();
                const QWidget* area = checkedArea(view);
                const long long whole = std::max(1LL, static_cast<long long>(area->width()) * area->height());
                fault(std::string("the ") + checkedName(view) + "'s picture did not change while she answered (" +
                      std::to_string(checkedArea(view)->framesPresented() - answerFrom_[view]) + " frames drawn, " +
                      std::to_string(100 * cells / whole) + "% of it in sight)");
            }
        }
        // The views left for another round are judged next.
        if (!toJudge_.empty()) startRound();
    }

    void fault(const std::string& what) {
        reportFault("walk", "seed " + std::to_string(seed_) + " step " + std::to_string(step_) + " (" + moveName(move_) + "): " + what);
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
    std::vector<int> editorKeys_;
    std::array<uint64_t, kCheckedCount> framesFrom_{};  // each view's frame count when frames were asked
    uint64_t fullScreenFrames_ = 0;
    std::array<QRegion, kCheckedCount> shown_;  // where each view showed as she began to answer
    std::array<QImage, kCheckedCount> before_;
    std::array<bool, kCheckedCount> changed_{};
    std::array<QMetaObject::Connection, kCheckedCount> frameWatch_;
    std::array<uint64_t, kCheckedCount> answerFrom_{};  // each judged view's frame count as she began
    bool heardSpeech_ = false;
    std::vector<int> toJudge_;  // the views of this check not judged yet
    std::vector<int> round_;    // the views judged in this round
    std::vector<QWidget*> middlesInFront_;  // of their areas, those raised to stand in front at their middles
    int inFrontPolls_ = 0;                  // polls the raised views have stood in front
    int steadyPolls_ = 0;                   // polls the windows have stood still before a check
    std::vector<uint32_t> stacking_;        // the server's stacking at the last poll
    int answers_ = 0;
    int open_ = 0;    // views open at the checks, summed over the checks
    int judged_ = 0;  // of them, those whose picture was judged
};

}  // namespace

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
        sendKey(&mainWindow(), Qt::Key_Return, true);
        mainMenu().onRoom3dChosen();
        waitFrom_.start();
    }

private:
    enum class Phase { RoomBuilt, AfterStrayRelease, Answer };

    static std::size_t logSize() { return chat::chatTurn().state().chatLog.size(); }
    static void report(const std::string& line) {
        std::printf("[stray enter] %s\n", cp1252ToUtf8(line).c_str());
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
                if (!(room && room->isVisible() && room::programRoom()) || waitFrom_.elapsed() < kSettleMs) {
                    if (waitFrom_.elapsed() > kLongestViewWaitMs) {
                        reportFault("stray enter", "the room was not built");
                        finish();
                    }
                    return;
                }
                logBefore_ = logSize();
                sendKey(room->typedBox, Qt::Key_Return, false);
                phase_ = Phase::AfterStrayRelease;
                waitFrom_.start();
                return;
            case Phase::AfterStrayRelease:
                if (logSize() != logBefore_ || chat::chatTurn().conversation().answeringTypedLine) {
                    reportFault("stray enter", "a release whose press the room never had sent a line");
                } else {
                    if (waitFrom_.elapsed() < kQuietMs) return;
                    report("the release alone sent nothing");
                }
                room->typedBox->setPlainText("Ann");
                logBefore_ = logSize();
                sendKey(room->typedBox, Qt::Key_Return, true);
                sendKey(room->typedBox, Qt::Key_Return, false);
                phase_ = Phase::Answer;
                waitFrom_.start();
                return;
            case Phase::Answer: {
                const bool answered = logSize() != logBefore_ && !chat::chatTurn().conversation().answeringTypedLine &&
                                      !speech::speechState().speakingNow;
                if (!answered && waitFrom_.elapsed() < kLongestViewWaitMs) return;
                if (answered) std::printf("< %s\n", cp1252ToUtf8(chat::chatTurn().conversation().shownReply).c_str());
                else reportFault("stray enter", "the line typed in the room was not answered");
                finish();
                return;
            }
        }
    }

    static constexpr int kSettleMs = 150;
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
