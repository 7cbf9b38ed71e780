#include "unattended/window_tour.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "3d/dressing/companion_dressing_window.h"
#include "3d/dressing/dressing_rooms.h"
#include "3d/dressing/user_dressing_window.h"
#include "3d/engine/ogre_view.h"
#include "3d/head/face_editor_window.h"
#include "3d/room/room_program.h"
#include "3d/room/room_window.h"
#include "awareness/awareness_window.h"
#include "chat/chat_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "options/options_window.h"
#include "personality/mind_tuning_window.h"
#include "scenes/scenes_panel.h"
#include "web/news_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "platform/picture_area.h"
#include "platform/window_placement.h"
#include "shell/main_menu.h"
#include "unattended/faults.h"
#include "unattended/x_user.h"
#include "shell/main_window.h"
#include "shell/talking_head_window.h"
#include "shell/three_d_views_wiring.h"

namespace zv {
namespace {

std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

std::string caption(const QWidget& window) {
    const std::string title = window.windowTitle().toStdString();
    return title.empty() ? window.objectName().toStdString() : title;
}

// The caption with the window's own name, for windows of one caption (the head and the chat).
std::string named(const QWidget& window) {
    const std::string name = window.objectName().toStdString();
    return caption(window) + (name.empty() || name == caption(window) ? "" : " (" + name + ")");
}

void placeFault(const std::string& what) { reportFault("place", what); }

std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        shown.push_back(w);
    }
    return shown;
}

QRect onScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }


// The screen as the server has it.
QRect screenOf(const QWidget& window) {
    if (xuser::available()) return xuser::screenRect();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window's frame where the server shows it (the window itself while it is not shown).
QRect frameOf(const QWidget& window) { return xuser::frameOf(window).value_or(window.frameGeometry()); }

// The window stands over `under` where the two meet (at the middle of their common part), as the
// server stacks them.
bool over(const QWidget& window, const QWidget& under) {
    const QRect both = frameOf(window) & frameOf(under);
    return both.isEmpty() || xuser::frameShownAt(both.center()) != xuser::frameIdOf(under);
}

template <class W>
W* shownForm() {
    W* window = formIfLoaded<W>();
    return window && window->isVisible() ? window : nullptr;
}

template <class... W>
void closeShown() {
    for (QWidget* w : std::initializer_list<QWidget*>{static_cast<QWidget*>(shownForm<W>())...})
        if (w) w->close();
}

// Where the main window stood as the tour began.
QPoint& mainStartedAt() {
    static QPoint at;
    return at;
}

// What the hands do in a step, asked at each poll until it is done.
enum class Done { No, Yes };
struct Act {
    std::string what;
    std::function<Done()> run;
};

struct TourStep {
    std::string name;
    std::vector<Act> acts;
    // Judges the windows the step opened, once settled; false keeps them open for the next step.
    std::function<void(const std::vector<QWidget*>& opened)> judge;
    bool closeAfter = true;
    int longestWaitMs = 5000;
    // The least time the windows are left to themselves after the hands are done, before the judging:
    // what the program raises of itself after a click comes in its own time.
    int restMs = 0;
};

// The longest an act waits for what it needs (a window to show, a popup menu to open, a button to
// be in sight) before the tour reports that the user could not do it.
constexpr int kActLimitMs = 20000;
// Steps of the pointer in a drag, one each poll.
constexpr int kDragSteps = 8;

// The program's code, where no user's hand reaches (closing what a step left open, at once).
Act code(std::string what, std::function<void()> fn) {
    return {std::move(what), [fn = std::move(fn)] {
                fn();
                return Done::Yes;
            }};
}

// A click where the server shows the widget (its point in sight nearest its middle), once it shows
// and takes clicks.
Act clickOn(std::string what, std::function<QWidget*()> target) {
    return {"click " + what, [target = std::move(target)] {
                QWidget* w = target();
                if (!w || !w->isVisible() || !w->isEnabled()) return Done::No;
                const std::optional<QPoint> at = xuser::reachablePoint(*w);
                if (!at) return Done::No;
                xuser::click(*at);
                return Done::Yes;
            }};
}

// A box clicked where the server shows it and, once the keys reach it, the text typed on the keys
// (`over`: over what the box holds, chosen whole with Ctrl+A first).
Act typeInto(std::string what, std::function<QWidget*()> target, std::string text, bool over = false) {
    auto clicked = std::make_shared<bool>(false);
    return {"type into " + what, [clicked, target = std::move(target), text = std::move(text), over] {
                QWidget* box = target();
                if (!box || !box->isVisible()) return Done::No;
                if (!*clicked) {
                    const std::optional<QPoint> at = xuser::reachablePoint(*box);
                    if (!at) return Done::No;
                    xuser::click(*at);
                    *clicked = true;
                    return Done::No;
                }
                if (!keysReach(*box)) return Done::No;
                if (over) xuser::tap('a', {xuser::kControl});
                xuser::typeText(text);
                return Done::Yes;
            }};
}

// The close button the window manager draws on the window's title bar, clicked where the server
// shows it (the click gives the window the keyboard, then closes it). Where another window covers
// it, the window is brought forward first by a click on what shows of its title bar, as a user does.
Act clickCloseButton(std::string what, std::function<QWidget*()> window) {
    auto broughtForward = std::make_shared<QElapsedTimer>();
    return {"click the close button of " + what, [broughtForward, window = std::move(window)] {
                QWidget* w = window();
                if (!w || !w->isVisible()) return Done::No;
                if (const std::optional<QPoint> at = xuser::closeButtonPoint(*w)) {
                    xuser::click(*at);
                    return Done::Yes;
                }
                if (!broughtForward->isValid() || broughtForward->elapsed() > 1000) {
                    std::optional<QPoint> into = xuser::titleBarPoint(*w);
                    if (!into) into = xuser::reachablePoint(*w);
                    if (into) {
                        xuser::click(*into);
                        broughtForward->start();
                    }
                }
                return Done::No;
            }};
}

// The user typing on as `gone` goes: the text typed on the keys as soon as the window has gone and
// the window manager has handed the keyboard on, wherever it has it then (it may hold none of the
// program's windows for a moment; the keys go on after two seconds whatever has it).
Act typeOnAsItGoes(std::string what, std::function<QWidget*()> gone, std::string text) {
    auto goneSince = std::make_shared<QElapsedTimer>();
    return {"type on as " + what + " goes", [goneSince, gone = std::move(gone), text = std::move(text)] {
                QWidget* w = gone();
                if (w && w->isVisible()) return Done::No;
                if (!goneSince->isValid()) goneSince->start();
                const QWidget* keyboard = xuser::keyboardWindow();
                if ((!keyboard || !keyboard->isVisible()) && goneSince->elapsed() < 2000) return Done::No;
                xuser::typeText(text);
                return Done::Yes;
            }};
}

// The window the user types her lines in, its box and the box her replies show in: the detached
// chat while it shows, else the main window.
struct ChatInUse {
    QWidget* window;
    QPlainTextEdit* box;
    QPlainTextEdit* replies;
};
ChatInUse chatInUse() {
    if (ChatWindow* chat = shownForm<ChatWindow>()) return {chat, chat->inputBox, chat->repliesBox};
    return {&mainWindow(), mainWindow().inputBox, mainWindow().repliesBox};
}

// The notice the program shows now, in front of one of its windows; nullptr for none.
QMessageBox* noticeShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

// What the program says while a step runs, shown as a user sees it (the notices in front of its
// windows, on the screen) and kept; a box that waits is answered as the unattended run answers it.
class ShownMessages final : public MessagePresenter {
public:
    explicit ShownMessages(MessagePresenter& unattended) : unattended_(unattended) { setMessagePresenter(this); }
    ~ShownMessages() override { setMessagePresenter(&unattended_); }
    ShownMessages(const ShownMessages&) = delete;
    ShownMessages& operator=(const ShownMessages&) = delete;
    MessageResult present(const MessageRequest& request) override {
        told.push_back(request.text);
        if (request.waits) return unattended_.present(request);
        setMessagePresenter(nullptr);
        const MessageResult result = messagePresenter().present(request);
        setMessagePresenter(this);
        return result;
    }
    std::vector<std::string> told;

private:
    MessagePresenter& unattended_;
};

// The first row of a list that holds a text, clicked where the server shows it.
Act clickFirstRow(std::string what, std::function<QListWidget*()> target) {
    return {"click the first row of " + what, [target = std::move(target)] {
                QListWidget* list = target();
                if (!list || !list->isVisible()) return Done::No;
                for (int row = 0; row < list->count(); ++row) {
                    QListWidgetItem* item = list->item(row);
                    if (item->text().trimmed().isEmpty()) continue;
                    list->scrollToItem(item);
                    const std::optional<QPoint> at = xuser::onScreen(*list->viewport(), list->visualItemRect(item).center());
                    if (!at || xuser::windowShownAt(*at) != list->window()) return Done::No;
                    xuser::click(*at);
                    return Done::Yes;
                }
                return Done::No;
            }};
}

// The item of the popup menu open now, clicked where the server shows it; not yet while the menu
// is not open, not shown or the item is disabled.
Done clickPopupItem(const QString& caption) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return Done::No;
    for (QAction* action : menu->actions()) {
        if (action->text() != caption) continue;
        if (!action->isEnabled()) return Done::No;
        const std::optional<QPoint> at = xuser::onScreen(*menu, menu->actionGeometry(action).center());
        if (!at || xuser::windowShownAt(*at) != menu) return Done::No;
        xuser::click(*at);
        return Done::Yes;
    }
    return Done::No;
}

// The main window's Menu button clicked where it is in sight, then the item in the menu it pops up.
Act fromTheMenu(const std::string& caption) {
    auto clicked = std::make_shared<bool>(false);
    return {"Menu, " + caption, [clicked, item = toQt(caption)] {
                if (*clicked) return clickPopupItem(item);
                if (QApplication::activePopupWidget()) return Done::No;
                const std::optional<QPoint> at = xuser::reachablePoint(*mainWindow().menuPicture);
                if (!at) return Done::No;
                xuser::click(*at);
                *clicked = true;
                return Done::No;
            }};
}

Act dragWindow(std::string what, std::function<QWidget*()> window, std::function<QPoint(const QRect& frame)> frameTo);

// Where the close button of the window the Menu opens is out of sight (the main window clicked into
// stands over it on a small screen), the window is asked for again from the Menu, which brings it in
// front, as a user does.
Act closeButtonInSight(const std::string& caption, std::function<QWidget*()> window) {
    auto menu = std::make_shared<std::optional<Act>>();
    return {"bring the close button of " + caption + " in sight", [menu, caption, window = std::move(window)] {
                if (!*menu) {
                    QWidget* w = window();
                    if (w && w->isVisible() && xuser::closeButtonPoint(*w)) return Done::Yes;
                    *menu = fromTheMenu(caption);
                }
                return (*menu)->run();
            }};
}

// The title of a window's menu bar clicked, then the item in the menu it pops up (once enabled).
Act fromMenuBar(std::function<QWidget*()> window, const QString& title, const QString& item) {
    struct State {
        bool clicked = false;
        QElapsedTimer titleClicked;  // a second click within a moment would be a double click
        std::optional<Act> aside;    // the drag of a window that stays over the menu bar
    };
    auto state = std::make_shared<State>();
    return {fromQt(title + ", " + item), [state, window = std::move(window), title, item] {
                if (state->clicked) return clickPopupItem(item);
                QWidget* w = window();
                auto* bar = w && w->isVisible() ? w->findChild<QMenuBar*>() : nullptr;
                if (!bar || QApplication::activePopupWidget()) return Done::No;
                for (QAction* action : bar->actions()) {
                    if (action->text() != title || !action->menu()) continue;
                    const QList<QAction*> items = action->menu()->actions();
                    if (std::none_of(items.begin(), items.end(), [&](QAction* a) { return a->text() == item && a->isEnabled(); }))
                        return Done::No;
                    const std::optional<QPoint> at = xuser::onScreen(*bar, bar->actionGeometry(action).center());
                    if (!at) return Done::No;
                    if (state->aside) {
                        if (state->aside->run() == Done::Yes) state->aside.reset();
                        return Done::No;
                    }
                    QWidget* over = xuser::windowShownAt(*at);
                    if (over && over != w && state->titleClicked.isValid() && state->titleClicked.elapsed() > 1000) {
                        // Still covered after the user clicked the window: the window clicked did not
                        // come in front (a dialog its window manager keeps over it), or the program
                        // raised another over its menu. The tour drags that one aside, to the screen's
                        // far side from the menu, and goes on.
                        placeFault(caption(*over) + " stands over the menu bar of " + caption(*w) + " after " + caption(*w) +
                              " was clicked; dragged aside");
                        QPointer<QWidget> moved = over;
                        const QPoint bar = *at;
                        state->aside = dragWindow(caption(*over), [moved] { return moved.data(); }, [bar](const QRect& frame) {
                            const QRect screen = xuser::screenRect();
                            return QPoint(bar.x() < screen.center().x() ? screen.right() - frame.width() + 1 : 0, frame.top());
                        });
                        state->titleClicked.invalidate();
                        return Done::No;
                    }
                    if (over != w) {
                        // Another window stands over the menu bar: a click on the title bar (or,
                        // where that is covered too, on what shows of the window) brings the window
                        // forward first.
                        if (!state->titleClicked.isValid() || state->titleClicked.elapsed() > 1000) {
                            std::optional<QPoint> into = xuser::titleBarPoint(*w);
                            if (!into) into = xuser::reachablePoint(*w);
                            if (into) {
                                xuser::click(*into);
                                state->titleClicked.start();
                            }
                        }
                        return Done::No;
                    }
                    xuser::click(*at);
                    state->clicked = true;
                }
                return Done::No;
            }};
}

// Where a user takes hold of the window to drag it: its title bar, or on a window without one (a
// skinned window, which follows a drag on its own surface) the first point from its top that is in
// sight, inside its shape and on no control.
std::optional<QPoint> gripPoint(const QWidget& window) {
    if (const std::optional<QPoint> bar = xuser::titleBarPoint(window)) return bar;
    const std::optional<QPoint> origin = xuser::originOnScreen(window);
    if (!origin) return std::nullopt;
    const QRegion shown = xuser::inSight(window, 8);
    const QRegion shape = window.mask();
    for (int y = 6; y < window.height(); y += 8)
        for (int x = 6; x < window.width(); x += 8) {
            const QPoint p(x, y);
            if (shown.contains(p) && !window.childAt(p) && (shape.isEmpty() || shape.contains(p))) return *origin + p;
        }
    return std::nullopt;
}

// The window held where a user holds it and dragged so that its frame's top left comes to
// `frameTo(frame)`, the pointer moved in steps, one each poll, and let go.
Act dragWindow(std::string what, std::function<QWidget*()> window, std::function<QPoint(const QRect& frame)> frameTo) {
    struct Drag {
        int step = -1;
        QPoint from, to;
    };
    auto drag = std::make_shared<Drag>();
    return {"drag " + what, [drag, window = std::move(window), frameTo = std::move(frameTo)] {
                if (drag->step < 0) {
                    QWidget* w = window();
                    const std::optional<QRect> frame = w && w->isVisible() ? xuser::frameOf(*w) : std::nullopt;
                    const std::optional<QPoint> grip = frame ? gripPoint(*w) : std::nullopt;
                    if (!grip) return Done::No;
                    const QRect screen = xuser::screenRect();
                    drag->from = *grip;
                    drag->to = *grip + (frameTo(*frame) - frame->topLeft());
                    drag->to = QPoint(std::clamp(drag->to.x(), screen.left(), screen.right()), std::clamp(drag->to.y(), screen.top(), screen.bottom()));
                    xuser::moveTo(drag->from);
                    xuser::press();
                    drag->step = 0;
                    return Done::No;
                }
                if (drag->step < kDragSteps) {
                    ++drag->step;
                    xuser::moveTo(drag->from + (drag->to - drag->from) * drag->step / kDragSteps);
                    return Done::No;
                }
                xuser::release();
                return Done::Yes;
            }};
}

// A click into the main window where a user clicks to bring it forward: on its surface, clear of
// its controls, where it is in sight.
Act clickIntoTheMainWindow() {
    return {"click into the main window", [] {
                const std::optional<QPoint> at = gripPoint(mainWindow());
                if (!at) return Done::No;
                xuser::click(*at);
                return Done::Yes;
            }};
}

// Where a user takes hold of the main window's chat panel: a point of its own surface in sight, on
// none of its boxes and buttons.
std::optional<QPoint> chatPanelGrip() {
    const QWidget& panel = *mainWindow().chatPanel;
    const std::optional<QPoint> origin = xuser::originOnScreen(panel);
    if (!origin || !panel.isVisible()) return std::nullopt;
    const QRegion shown = xuser::inSight(panel, 4);
    for (int y = 2; y < panel.height(); y += 4)
        for (int x = 2; x < panel.width(); x += 4)
            if (const QPoint p(x, y); shown.contains(p) && !panel.childAt(p)) return *origin + p;
    return std::nullopt;
}

// The chat panel held where a user holds it and dragged by `away` (the pointer kept on the screen),
// in steps, one each poll, and let go; `away` of none drags it back to where `startedAt` says it
// stood in the window first.
Act dragChatPanel(std::string what, std::optional<QPoint> away, std::shared_ptr<QPoint> startedAt) {
    struct Drag {
        int step = -1;
        QPoint from, to;
    };
    auto drag = std::make_shared<Drag>();
    return {"drag the chat panel " + what, [drag, away, startedAt] {
                // Where the chat starts detached (a tall screen) the main window shows no panel.
                if (drag->step < 0 && !mainWindow().chatPanel->isVisibleTo(&mainWindow())) return Done::Yes;
                if (drag->step < 0) {
                    const std::optional<QPoint> grip = chatPanelGrip();
                    if (!grip) return Done::No;
                    const QPoint at = mainWindow().chatPanel->pos();
                    if (startedAt->isNull()) *startedAt = at;
                    const QRect screen = xuser::screenRect();
                    drag->from = *grip;
                    drag->to = *grip + (away ? *away : *startedAt - at);
                    drag->to = QPoint(std::clamp(drag->to.x(), screen.left(), screen.right()), std::clamp(drag->to.y(), screen.top(), screen.bottom()));
                    xuser::moveTo(drag->from);
                    xuser::press();
                    drag->step = 0;
                    return Done::No;
                }
                if (drag->step < kDragSteps) {
                    ++drag->step;
                    xuser::moveTo(drag->from + (drag->to - drag->from) * drag->step / kDragSteps);
                    return Done::No;
                }
                xuser::release();
                return Done::Yes;
            }};
}

// Where the scenes panel stood before the tour dragged it.
QPoint& panelStartedAt() {
    static QPoint at;
    return at;
}

// The windows of the main menu's list (all but the full screen, which covers the screen on purpose,
// and Help, which opens the browser), in an order drawn from `seed`: the same seed, the same order.
std::vector<std::string> menuWindowsInOrder(uint32_t seed) {
    std::vector<std::string> order;
    for (const MainMenu::Item& item : MainMenu::menuItems())
        if (std::string(item.caption) != "Go Fullscreen" && std::string(item.caption) != "Help") order.push_back(item.caption);
    std::mt19937 random(seed);
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random() % i]);
    return order;
}

class WindowTour : public QObject {
public:
    // The tour, or with `orderSeed` every window of the menu's list in the order drawn from it.
    WindowTour(std::function<void()> done, std::optional<uint32_t> orderSeed) : QObject(qApp), done_(std::move(done)) {
        if (orderSeed) makeOrderSteps(*orderSeed);
        else makeSteps();
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("WindowTour", "onPoll", [this] { poll(); }); });
        poll_.start(50);
    }

private:
    void push(std::string name, std::vector<Act> acts, std::function<void(const std::vector<QWidget*>&)> judge, bool closeAfter = true,
              int longestWaitMs = 5000, int restMs = 0) {
        steps_.push_back({std::move(name), std::move(acts), std::move(judge), closeAfter, longestWaitMs, restMs});
    }
    static void nothing(const std::vector<QWidget*>&) {}

    void makeSteps() {
        constexpr int k3dWaitMs = 60000;
        constexpr int kRestMs = 1500;
        const auto toolWindow = [this](const std::string& name, std::vector<Act> acts) {
            push(name, std::move(acts), [this](const std::vector<QWidget*>& opened) {
                offTheMenuRow(opened);
                inFront(opened);
            });
        };
        const auto main = [] { return static_cast<QWidget*>(&mainWindow()); };
        // What stays usable at the start: the scenes panel's slider in front, the Menu button in sight.
        push("the start", {}, [this](const std::vector<QWidget*>&) { usableInSight("at the start"); });
        // The chat panel inside the main window dragged far each way (about 440 left and 275 down
        // first), as a user drags it: the box the user types into stays in the window's shape.
        {
            auto startedAt = std::make_shared<QPoint>();
            for (const QPoint away : {QPoint(-440, 275), QPoint(700, 0), QPoint(0, -600), QPoint(0, 500), QPoint(-700, -400), QPoint(440, -275)}) {
                const std::string by = "by " + std::to_string(away.x()) + "," + std::to_string(away.y());
                push("drag the chat panel " + by, {dragChatPanel(by, away, startedAt)},
                     [this, by](const std::vector<QWidget*>&) { chatBoxInTheMainWindow("after the chat panel was dragged " + by); });
            }
            push("drag the chat panel back", {dragChatPanel("back", std::nullopt, startedAt)}, nothing);
        }
        // The head opened first, before any window has been framed.
        push("Heads 3D first", {fromTheMenu("Heads 3D")},
             [this](const std::vector<QWidget*>& opened) {
                 offTheMenuRow(opened);
                 inFront(opened);
                 headBesideItsEditor();
             },
             true, k3dWaitMs);
        // Every window of the main menu's list, as the menu lists them (a window added to it later is
        // toured too); the full screen covers the screen on purpose and Help opens the browser, and
        // the 3D views come in steps of their own below.
        for (const MainMenu::Item& item : MainMenu::menuItems()) {
            const std::string caption = item.caption;
            if (caption == "Go Fullscreen" || caption == "Help" || caption == "Heads 3D" || caption == "Zuva 3D") continue;
            toolWindow(caption, {fromTheMenu(caption)});
        }
        // Options closed by its close button with a Seconds Between Comments it does not take, while
        // the user types in the chat: the keys typed on as it goes reach the chat's box, none the
        // refusal, which stands beside the chat, off it where the screen has room, and goes with a
        // click on its OK, the keyboard staying in the chat. Run with the chat where it is (in the
        // main window where the screen has room for it) and in the detached chat.
        const auto refusedWhileTyping = [this, kRestMs](const std::string& where) {
            const auto options = [] { return static_cast<QWidget*>(shownForm<OptionsWindow>()); };
            push("Main Options refused at its close while the user types " + where,
                 {code("show what is told", [this] { messages_ = std::make_unique<ShownMessages>(messagePresenter()); }),
                  fromTheMenu("Main Options"),
                  typeInto("Seconds Between Comments", [] {
                      OptionsWindow* w = shownForm<OptionsWindow>();
                      return w ? static_cast<QWidget*>(w->secondsBetweenCommentsBox) : nullptr;
                  }, "99999", true),
                  typeInto("the chat's box", [] { return static_cast<QWidget*>(chatInUse().box); }, kTypedBeforeTheClose),
                  closeButtonInSight("Main Options", options), clickCloseButton("Options", options), typeOnAsItGoes("Options", options, kTypedAfterTheClose)},
                 [this](const std::vector<QWidget*>&) { refusalLeftTheKeysToTheChat(); }, false, 5000, kRestMs);
            push("click the refusal's OK " + where,
                 {clickOn("the refusal's OK", [] {
                      QMessageBox* notice = noticeShown();
                      return notice ? static_cast<QWidget*>(notice->button(QMessageBox::Ok)) : nullptr;
                  }),
                  typeOnAsItGoes("the refusal", [] { return static_cast<QWidget*>(noticeShown()); }, kTypedAfterTheOk)},
                 [this](const std::vector<QWidget*>&) { keysStayedInTheChatPastTheOk(); }, true, 5000, kRestMs);
        };
        refusedWhileTyping("in the chat where it is");
        // Opened again after the main window was dragged into the screen's corner, each stands beside
        // it where it stands now, off its Menu row, with the panel's slider still in front.
        push("drag the main window to the screen's corner",
             {dragWindow("the main window", main,
                         [](const QRect& frame) { return frame.topLeft() + (xuser::screenRect().bottomRight() - frame.bottomRight()); })},
             [this](const std::vector<QWidget*>&) { usableInSight("after the main window moved"); }, true, 5000, kRestMs);
        toolWindow("Main Options again", {fromTheMenu("Main Options")});
        toolWindow("PRO again", {fromTheMenu("PRO")});
        push("drag the main window back", {dragWindow("the main window", main, [](const QRect&) { return mainStartedAt(); })}, nothing,
             true, 5000, kRestMs);
        // The head opened with Main Options and PRO open: the chat it detaches leaves it in sight.
        push("Main Options kept open", {fromTheMenu("Main Options")}, [this](const std::vector<QWidget*>& o) { inFront(o); }, false);
        push("PRO kept open", {fromTheMenu("PRO")}, [this](const std::vector<QWidget*>& o) { inFront(o); }, false);
        push("Heads 3D over Main Options and PRO", {fromTheMenu("Heads 3D")},
             [this](const std::vector<QWidget*>& opened) {
                 offTheMenuRow(opened);
                 headInSight();
             },
             false, k3dWaitMs);
        push("close the head, Main Options and PRO",
             {code("close them", [] { closeShown<FaceEditorWindow, TalkingHeadWindow, OptionsWindow, MindTuningWindow>(); })}, nothing);
        // Each editor opened as a user opens it, from Mind Tuning on the screen: it leaves Mind
        // Tuning's buttons free.
        const std::pair<const char*, zv::PictureArea* MindTuningWindow::*> tuningButtons[] = {
            {"related words", &MindTuningWindow::relatedWordsButton},   {"word pictures", &MindTuningWindow::wordPicturesButton},
            {"word weights", &MindTuningWindow::wordWeightsButton},     {"trivial words", &MindTuningWindow::trivialWordsButton},
            {"default replies", &MindTuningWindow::defaultRepliesButton}, {"relation types", &MindTuningWindow::relationTypesButton},
            {"analyzer", &MindTuningWindow::analyzerButton},
        };
        for (const auto& [name, button] : tuningButtons)
            push(std::string("Mind Tuning: ") + name,
                 {fromTheMenu("PRO"), clickOn(std::string("Mind Tuning's ") + name + " button",
                                              [button] {
                                                  MindTuningWindow* w = shownForm<MindTuningWindow>();
                                                  return w ? static_cast<QWidget*>(w->*button) : nullptr;
                                              })},
                 [this](const std::vector<QWidget*>& opened) {
                     offTheMenuRow(opened);
                     inFront(opened, shownForm<MindTuningWindow>());
                     if (MindTuningWindow* tuning = shownForm<MindTuningWindow>()) offTheOpenersButtons(opened, *tuning);
                 });
        toolWindow("Awareness: sequencer", {fromTheMenu("Awareness"), clickOn("the Sequencer button", [] {
                                                AwarenessWindow* w = shownForm<AwarenessWindow>();
                                                return w ? static_cast<QWidget*>(w->sequencerButton) : nullptr;
                                            })});
        // The two Edit windows, each opened from its list with a row chosen, the row saved first.
        const auto editWindow = [this](const std::string& name, std::vector<Act> acts, const QWidget* (*list)()) {
            push(name, std::move(acts), [this, list](const std::vector<QWidget*>& opened) {
                offTheMenuRow(opened);
                inFront(opened);
                for (QWidget* w : opened)
                    if (w != list()) centredOnTheScreen(*w);
            });
        };
        const auto replyRules = [] { return shownForm<ReplyRulesWindow>(); };
        editWindow("I Say You Say: Edit",
                   {fromTheMenu("I Say You Say"),
                    typeInto("the phrase box", [replyRules] { return replyRules() ? replyRules()->phraseBoxes[0] : nullptr; }, "good night"),
                    typeInto("the answer box", [replyRules] { return replyRules() ? replyRules()->answerBoxes[0] : nullptr; }, "sleep well"),
                    clickOn("I Say You Say's Save button", [replyRules] { return replyRules() ? replyRules()->saveButton : nullptr; }),
                    clickFirstRow("the phrases", [replyRules] { return replyRules() ? replyRules()->phraseList : nullptr; }),
                    clickOn("I Say You Say's Edit button", [replyRules] { return replyRules() ? replyRules()->editButton : nullptr; })},
                   [] { return static_cast<const QWidget*>(shownForm<ReplyRulesWindow>()); });
        const auto spelling = [] { return shownForm<SpellingCorrectionsWindow>(); };
        editWindow("SpellChecker: Edit",
                   {fromTheMenu("SpellChecker"),
                    typeInto("the misspelling box", [spelling] { return spelling() ? spelling()->misspellingBox : nullptr; }, "teh"),
                    typeInto("the correction box", [spelling] { return spelling() ? spelling()->correctionBox : nullptr; }, "the"),
                    clickOn("SpellChecker's Save button", [spelling] { return spelling() ? spelling()->saveButton : nullptr; }),
                    clickFirstRow("the misspellings", [spelling] { return spelling() ? spelling()->misspellingList : nullptr; }),
                    clickOn("SpellChecker's Edit button", [spelling] { return spelling() ? spelling()->editButton : nullptr; })},
                   [] { return static_cast<const QWidget*>(shownForm<SpellingCorrectionsWindow>()); });

        // The scenes panel dragged over the main window's Menu button, then the main window clicked
        // where the panel leaves it: the panel is not raised over its buttons again.
        push("drag the scenes panel over the Menu button",
             {code("show the panel", [] {
                  if (!shownForm<ScenesPanel>()) scenesPanel().show();
              }),
              dragWindow("the scenes panel", [] { return static_cast<QWidget*>(shownForm<ScenesPanel>()); },
                         [](const QRect& frame) {
                             panelStartedAt() = frame.topLeft();
                             const std::optional<QPoint> menu = xuser::originOnScreen(*mainWindow().menuPicture);
                             return menu ? *menu - QPoint(24, 24) : frame.topLeft();
                         })},
             [](const std::vector<QWidget*>&) {
                 const ScenesPanel* panel = shownForm<ScenesPanel>();
                 const QPoint menu = mainWindow().menuPicture->rect().center();
                 const std::optional<QPoint> at = xuser::onScreen(*mainWindow().menuPicture, menu);
                 std::printf("[place] the scenes panel %s over the Menu button\n",
                             panel && at && xuser::windowShownAt(*at) == panel ? "stands" : "does not stand");
             },
             true, 5000, kRestMs);
        push("click into the main window beside the panel", {clickIntoTheMainWindow()},
             [this](const std::vector<QWidget*>&) { mainButtonsInSight("after a click into it beside the scenes panel over its Menu"); },
             true, 5000, kRestMs);
        push("drag the scenes panel back",
             {dragWindow("the scenes panel", [] { return static_cast<QWidget*>(shownForm<ScenesPanel>()); },
                         [](const QRect&) { return panelStartedAt(); })},
             nothing, true, 5000, kRestMs);

        // The room opened over the detached chat: a click into the main window brings the chat in
        // front; then both dressing rooms from the room's menu.
        push("Detach Chat Window kept open", {fromTheMenu("Detach Chat Window")}, [this](const std::vector<QWidget*>& o) { inFront(o); }, false);
        refusedWhileTyping("in the detached chat");
        push("Zuva 3D", {fromTheMenu("Zuva 3D")},
             [this](const std::vector<QWidget*>& opened) {
                 offTheMenuRow(opened);
                 inFront(opened);
             },
             false, k3dWaitMs);
        push("click into the main window with the room over the chat", {clickIntoTheMainWindow()},
             [this](const std::vector<QWidget*>&) { chatInSight("after a click into the main window with the room open"); }, false, 5000,
             kRestMs);
        const auto room = [] { return static_cast<QWidget*>(shownForm<RoomWindow>()); };
        push("Dressing Room Zuva", {fromMenuBar(room, "Menu", "Dressing Room Zuva")}, [this](const std::vector<QWidget*>& o) { inFront(o); },
             false);
        push("Dressing Room User", {fromMenuBar(room, "Menu", "Dressing Room User")},
             [this](const std::vector<QWidget*>& opened) {
                 inFront(opened);
                 dressingRoomsApart();
             },
             false);
        // The room clicked with both dressing rooms open: it comes in front of them, its Menu in
        // reach, and nothing the program raises of itself covers the Menu again.
        push("click into the room with the dressing rooms open",
             {{"click into the room", [] {
                   RoomWindow* w = shownForm<RoomWindow>();
                   // Its view where it shows, else its title bar (the level editor and the
                   // dressing rooms may leave nothing of the view in sight).
                   std::optional<QPoint> at = w ? xuser::reachablePoint(*w->view) : std::nullopt;
                   if (w && !at) at = xuser::titleBarPoint(*w);
                   if (!at) return Done::No;
                   xuser::click(*at);
                   return Done::Yes;
               }}},
             [this](const std::vector<QWidget*>&) { roomInFrontOfItsDressingRooms(); }, false, 5000, kRestMs);
        push("close the room and the chat",
             {code("close them", [] { closeShown<CompanionDressingRoomWindow, UserDressingRoomWindow, RoomWindow, ChatWindow>(); })}, nothing);

        // The head again last, and tool windows from its menu, with the head and its editor taking room.
        push("Heads 3D", {fromTheMenu("Heads 3D")},
             [this](const std::vector<QWidget*>& opened) {
                 offTheMenuRow(opened);
                 inFront(opened);
                 headBesideItsEditor();
             },
             false, k3dWaitMs);
        const auto head = [] { return static_cast<QWidget*>(shownForm<TalkingHeadWindow>()); };
        toolWindow("Main Options from the head", {fromMenuBar(head, "Menu", "Main Options")});
        toolWindow("Awareness from the head", {fromMenuBar(head, "Menu", "Awareness")});
        // News read a while, dragged to the screen's right edge, then widened for its 3D panel: it
        // stays whole on the screen.
        push("News kept open", {fromTheMenu("News")}, [this](const std::vector<QWidget*>& o) { inFront(o); }, false);
        push("drag News to the screen's right edge",
             {dragWindow("News", [] { return static_cast<QWidget*>(shownForm<NewsWindow>()); },
                         [](const QRect& frame) { return QPoint(xuser::screenRect().right() - frame.width() + 1, frame.top()); })},
             nothing, false, 5000, kRestMs);
        push("News 3D by the screen's right edge", {clickOn("News's 3D button", [] {
                                                        NewsWindow* w = shownForm<NewsWindow>();
                                                        return w ? static_cast<QWidget*>(w->avatarPanelButton) : nullptr;
                                                    })},
             [this](const std::vector<QWidget*>& opened) { offTheMenuRow(opened); }, false, 5000, kRestMs);
        push("close News and the head", {code("close them", [] { closeShown<NewsWindow, FaceEditorWindow, TalkingHeadWindow>(); })}, nothing);
    }

    // Every window of the menu's list opened from the Menu, in the order drawn from the seed, each
    // left open as the next opens: each just opened stands in front of the others, whole on the
    // screen and off the Menu row, and the Menu stays in reach for the next.
    void makeOrderSteps(uint32_t seed) {
        const std::vector<std::string> order = menuWindowsInOrder(seed);
        std::string list;
        for (const std::string& caption : order) list += (list.empty() ? "" : ", ") + caption;
        std::printf("[place] the menu's windows in the order of seed %u: %s\n", seed, list.c_str());
        std::fflush(stdout);
        push("the start", {}, [this](const std::vector<QWidget*>&) { usableInSight("at the start"); });
        for (const std::string& caption : order) {
            const bool view3d = caption == "Heads 3D" || caption == "Zuva 3D" || caption == "Dream Portal";
            push(caption + " kept open", {fromTheMenu(caption)},
                 [this, caption](const std::vector<QWidget*>& opened) {
                     offTheMenuRow(opened);
                     inFront(opened);
                     if (caption == "Heads 3D") headBesideItsEditor();
                 },
                 false, view3d ? 60000 : 5000);
        }
        push("close them", {code("close them", [] {
                 for (QWidget* w : shownWindows())
                     if (w != &mainWindow() && w != formIfLoaded<ScenesPanel>()) w->close();
             })},
             nothing);
    }

    void poll() {
        if (!mainWindow().isVisible()) return;
        if (next_ == 0 && phase_ == Phase::Begin) {
            mainStartedAt() = xuser::frameOf(mainWindow()).value_or(mainWindow().frameGeometry()).topLeft();
            if (!xuser::available()) placeFault("the tour needs an X server with its test extension, where the pointer and keys reach the program");
            if (!xuser::available()) next_ = steps_.size();
        }
        if (phase_ == Phase::Begin) {
            if (next_ >= steps_.size()) {
                poll_.stop();
                std::printf("[place] %d windows placed\n", placed_);
                std::fflush(stdout);
                done_();
                deleteLater();
                return;
            }
            const TourStep& step = steps_[next_];
            before_ = shownWindows();
            std::printf("[place] open %s\n", step.name.c_str());
            std::fflush(stdout);
            act_ = 0;
            phase_ = Phase::Acts;
            since_.start();
        }
        const TourStep& step = steps_[next_];
        if (phase_ == Phase::Acts) {
            // The hands act in turn; each waits for what it needs, at most kActLimitMs.
            while (act_ < step.acts.size() && step.acts[act_].run() == Done::Yes) {
                ++act_;
                since_.start();
            }
            if (act_ < step.acts.size()) {
                if (since_.elapsed() < kActLimitMs) return;
                placeFault(step.name + ": the user could not " + step.acts[act_].what + " (" + whatShows() + ")");
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            }
            phase_ = Phase::Settle;
            frames_.clear();
            stacking_.clear();
            steady_ = 0;
            inputMark_ = xuser::markInput();
            since_.start();
            return;
        }
        // Nothing is judged before the program has read the clicks and keys of the step: on a busy
        // machine they may wait to be read while the windows stand still as they stood before.
        if (!xuser::inputRead(inputMark_) && since_.elapsed() < kActLimitMs) return;
        std::vector<QWidget*> opened;
        for (QWidget* w : shownWindows())
            if (std::find(before_.begin(), before_.end(), w) == before_.end()) opened.push_back(w);
        // Settled: the same frames and the same stacking on the server for a quarter of a second,
        // the window manager done framing them and their placing done watching them.
        std::map<QWidget*, QRect> frames;
        for (QWidget* w : opened) frames[w] = xuser::frameOf(*w).value_or(QRect());
        std::vector<uint32_t> stacking;
        for (const xuser::Stacked& s : xuser::stackedTopFirst()) stacking.push_back(s.id);
        // A 3D view still opening in steps may yet load windows of its own.
        const bool placing = std::any_of(opened.begin(), opened.end(), [](QWidget* w) { return zv::stillPlacing(*w); }) ||
                             !zv::three_d::programOpeningSteps().idle();
        steady_ = frames == frames_ && stacking == stacking_ && !placing ? steady_ + 1 : 0;
        frames_ = frames;
        stacking_ = stacking;
        if ((steady_ < 5 || since_.elapsed() < step.restMs) && since_.elapsed() < step.longestWaitMs) return;
        const std::string& name = step.name;
        if (opened.empty() && step.closeAfter && name.rfind("close ", 0) != 0 && name.rfind("drag ", 0) != 0 &&
            name.rfind("click ", 0) != 0 && name != "the start")
            std::printf("[place] %s opened no window\n", name.c_str());
        for (QWidget* w : opened) {
            std::printf("[place] %s at %s\n", caption(*w).c_str(), text(frameOf(*w)).c_str());
            ++placed_;
        }
        std::fflush(stdout);
        step.judge(opened);
        if (step.closeAfter)
            for (QWidget* w : opened)
                if (QPointer<QWidget> alive = w; alive && alive->isVisible()) alive->close();
        phase_ = Phase::Begin;
        ++next_;
    }

    // Every key typed reached the chat's box, the refusal was told and stands shown beside the chat,
    // off its boxes where the screen has room, and the keyboard is in the chat.
    void refusalLeftTheKeysToTheChat() {
        const ChatInUse chat = chatInUse();
        const std::string typed = std::string(kTypedBeforeTheClose) + kTypedAfterTheClose;
        const std::string held = fromQt(chat.box->toPlainText());
        if (held != typed)
            placeFault("typed \"" + typed + "\" into the chat as Options went, its box holds \"" + held + "\" (" + whatShows() + ")");
        const std::vector<std::string> told = messages_ ? messages_->told : std::vector<std::string>{};
        if (told.size() != 1 || told.front().find("\"99999\"") == std::string::npos)
            placeFault("Options' close told " + std::to_string(told.size()) + " messages, not its refusal of \"99999\"");
        keyboardInTheChat("as Options went");
        QMessageBox* notice = noticeShown();
        if (!notice) {
            placeFault("the refusal does not show");
            return;
        }
        const QRect frame = frameOf(*notice);
        std::printf("[place] the refusal at %s, beside %s\n", text(frame).c_str(), caption(*chat.window).c_str());
        std::fflush(stdout);
        for (const auto& [box, name] : {std::pair{static_cast<QWidget*>(chat.box), "box"}, std::pair{static_cast<QWidget*>(chat.replies), "replies"}}) {
            if (xuser::inSight(*box, 8) == QRegion(box->rect())) continue;
            if (zv::screenHasRoomFor(frame.size(), screenOf(*notice), {frameOf(*chat.window), mainWindow().menuRowOnScreen()}))
                placeFault("the refusal at " + text(frame) + " covers the chat's " + name + " though the screen has room for it off the chat (" +
                      whatShows() + ")");
            else
                std::printf("[place] the screen has no room for the refusal off the chat\n");
        }
    }

    // The OK clicked took the refusal away, and what was typed next reached the chat's box.
    void keysStayedInTheChatPastTheOk() {
        const ChatInUse chat = chatInUse();
        const std::string typed = std::string(kTypedBeforeTheClose) + kTypedAfterTheClose + kTypedAfterTheOk;
        const std::string held = fromQt(chat.box->toPlainText());
        if (noticeShown()) placeFault("the refusal still shows after its OK was clicked");
        if (held != typed) placeFault("typed on after the refusal's OK, the chat's box holds \"" + held + "\", not \"" + typed + "\"");
        keyboardInTheChat("after the refusal's OK was clicked");
        messages_.reset();
        chat.box->clear();
    }

    void keyboardInTheChat(const std::string& when) {
        const ChatInUse chat = chatInUse();
        QWidget* keyboard = xuser::keyboardWindow();
        if (keyboard != chat.window)
            placeFault("the keyboard is in " + (keyboard ? named(*keyboard) : std::string("none of the program's windows")) + ", not the chat, " +
                  when);
    }

    // The program's windows the server shows, top first, with their frames: what a fault names.
    static std::string whatShows() {
        std::string list;
        for (const xuser::Stacked& s : xuser::stackedTopFirst())
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && xuser::frameIdOf(*w) == s.id) list += (list.empty() ? "" : "; ") + named(*w) + " at " + text(s.rect);
        return "shown, top first: " + list;
    }

    // Each window the step opened stands in front of the program's other windows wherever it
    // stands on the screen, as the server shows it (asked on a 16-pixel grid over its frame): the
    // window the user opened last is covered by nothing the program raised of itself. Windows
    // opened together (the head and its editor) may cover one another, a popup or tooltip may
    // cover anything, and `opener` (the window whose button opened it) may stand over it where the
    // screen has no room for it off the opener's buttons.
    void inFront(const std::vector<QWidget*>& opened, const QWidget* opener = nullptr) {
        std::map<uint32_t, QWidget*> byFrame;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                if (const uint32_t id = xuser::frameIdOf(*w)) byFrame[id] = w;
        const QRect screen = xuser::screenRect();
        for (QWidget* w : opened) {
            const uint32_t own = xuser::frameIdOf(*w);
            const std::optional<QRect> frame = xuser::frameOf(*w);
            const std::optional<QPoint> client = xuser::originOnScreen(*w);
            if (!own || !frame || !client) continue;
            const QRect seen = *frame & screen;
            const QRegion shape = w->mask();
            std::vector<QPoint> points;
            for (int y = seen.top() + 4; y <= seen.bottom(); y += 16)
                for (int x = seen.left() + 4; x <= seen.right(); x += 16) {
                    const QPoint local = QPoint(x, y) - *client;
                    if (!shape.isEmpty() && w->rect().contains(local) && !shape.contains(local)) continue;
                    points.emplace_back(x, y);
                }
            const std::vector<uint32_t> shown = xuser::framesShownAt(points);
            std::map<std::string, int> over;
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (shown[i] == own) continue;
                const auto found = byFrame.find(shown[i]);
                QWidget* other = found == byFrame.end() ? nullptr : found->second;
                if (other && (std::find(opened.begin(), opened.end(), other) != opened.end() || other == opener ||
                              other->windowType() == Qt::Popup || other->windowType() == Qt::ToolTip))
                    continue;
                ++over[other ? named(*other) : "a window of no one"];
            }
            for (const auto& [name, count] : over)
                placeFault(named(*w) + " just opened at " + text(*frame) + " stands under " + name + " (at " + std::to_string(count) + " of " +
                      std::to_string(points.size()) + " points)");
        }
    }

    // A window that opens in the middle of the screen stands there, where that leaves the main
    // window's Menu row free (a pixel either way for the halving).
    void centredOnTheScreen(const QWidget& window) {
        const QRect frame = frameOf(window), screen = screenOf(window);
        QRect middle(QPoint(), frame.size());
        middle.moveCenter(screen.center());
        if (middle.intersects(mainWindow().menuRowOnScreen())) {
            std::printf("[place] %s: the middle of the screen is on the Menu row\n", caption(window).c_str());
            return;
        }
        const QPoint off = frame.topLeft() - middle.topLeft();
        if (std::abs(off.x()) > 1 || std::abs(off.y()) > 1)
            placeFault(caption(window) + " at " + text(frame) + " does not stand in the middle of the screen " + text(screen) + " (at " + text(middle) + ")");
    }

    // The main window's Menu, minimise and close buttons are in sight, whole.
    void mainButtonsInSight(const std::string& when) {
        MainWindow& main = mainWindow();
        for (const auto& [button, name] : {std::pair{main.menuPicture, "Menu"}, std::pair{main.minimisePicture, "minimise"},
                                           std::pair{main.closePicture, "close"}}) {
            if (!button->isVisible()) continue;
            if (xuser::inSight(*button, 4) == QRegion(button->rect())) continue;
            const std::optional<QPoint> middle = xuser::onScreen(*button, button->rect().center());
            QWidget* over = middle ? xuser::windowShownAt(*middle) : nullptr;
            placeFault(std::string("the main window's ") + name + " button is covered " + when + (over ? " by " + named(*over) : std::string()) +
                  " (" + whatShows() + ")");
        }
    }

    // The main window's box the user types into stands whole in the window's shape as the server
    // shows it: at each point of a 4-pixel grid over it the server shows the main window, or one of
    // the program's windows stacked over the main window (which the user may move away); a point
    // where the window's shape leaves the screen or what lies under the window is a fault.
    void chatBoxInTheMainWindow(const std::string& when) {
        MainWindow& main = mainWindow();
        if (!main.chatPanel->isVisibleTo(&main)) {
            std::printf("[place] the chat is detached: the main window shows no chat panel %s\n", when.c_str());
            return;
        }
        const QWidget& box = *main.inputBox;
        const std::optional<QPoint> origin = xuser::originOnScreen(box);
        if (!main.chatPanel->isVisible() || !box.isVisible() || !origin) {
            placeFault("the chat's box does not show " + when);
            return;
        }
        std::vector<QPoint> points;
        for (int y = 1; y < box.height() - 1; y += 4)
            for (int x = 1; x < box.width() - 1; x += 4) points.push_back(*origin + QPoint(x, y));
        points.push_back(*origin + QPoint(box.width() - 2, box.height() - 2));
        std::vector<uint32_t> aboveTheMain;
        for (const xuser::Stacked& s : xuser::stackedTopFirst()) {
            if (s.id == xuser::frameIdOf(main)) break;
            aboveTheMain.push_back(s.id);
        }
        const std::vector<uint32_t> frames = xuser::framesShownAt(points);
        const std::vector<QWidget*> windows = xuser::windowsShownAt(points);
        int out = 0;
        std::optional<QPoint> firstOut;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (windows[i] == &main) continue;
            if (windows[i] && std::find(aboveTheMain.begin(), aboveTheMain.end(), frames[i]) != aboveTheMain.end()) continue;
            if (!firstOut) firstOut = points[i];
            ++out;
        }
        const QRect onScreen(*origin, box.size());
        std::printf("[place] the chat's box at %s %s\n", text(onScreen).c_str(), when.c_str());
        std::fflush(stdout);
        if (out > 0)
            placeFault("the chat's box at " + text(onScreen) + " stands out of the main window " + text(frameOf(main)) + " " + when + " (at " +
                  std::to_string(out) + " of " + std::to_string(points.size()) + " points, first at " + std::to_string(firstOut->x()) + "," +
                  std::to_string(firstOut->y()) + ")");
    }

    // The detached chat's box the user types into is in sight, whole.
    void chatInSight(const std::string& when) {
        ChatWindow* chat = shownForm<ChatWindow>();
        if (!chat) {
            placeFault("the detached chat does not show " + when);
            return;
        }
        if (xuser::inSight(*chat->inputBox, 4) == QRegion(chat->inputBox->rect())) return;
        const std::optional<QPoint> middle = xuser::onScreen(*chat->inputBox, chat->inputBox->rect().center());
        QWidget* over = middle ? xuser::windowShownAt(*middle) : nullptr;
        placeFault("the detached chat's box is covered " + when + (over ? " by " + named(*over) : std::string()) + " (" + whatShows() + ")");
    }

    // Every window shown, those just opened and those open before (which an opening may have moved),
    // stands whole on the screen and off the main window's Menu row where the screen has room.
    void offTheMenuRow(const std::vector<QWidget*>&) {
        const QRect menuRow = mainWindow().menuRowOnScreen();
        for (QWidget* w : shownWindows()) {
            if (w == &mainWindow()) continue;
            // The frame it has, or the one the window manager is still to put round it.
            const QRect frame = frameOf(*w), screen = screenOf(*w);
            if (frame.width() > screen.width() || frame.height() > screen.height())
                placeFault(caption(*w) + " at " + text(frame) + " is larger than the screen " + text(screen));
            else if (!screen.contains(frame))
                placeFault(caption(*w) + " at " + text(frame) + " stands partly off the screen " + text(screen));
            if (!frame.intersects(menuRow)) continue;
            if (zv::screenHasRoomFor(frame.size(), screen, {menuRow}))
                placeFault(caption(*w) + " at " + text(frame) + " stands on the main window's Menu row " + text(menuRow));
            else
                std::printf("[place] %s: the screen has no room for it off the Menu row\n", caption(*w).c_str());
        }
    }

    // The windows opened from `opener` stand off the buttons it opens them with, where the screen has
    // room for that.
    void offTheOpenersButtons(const std::vector<QWidget*>& opened, const QWidget& opener) {
        const std::vector<QRect> buttons = zv::keptClearAreas(opener);
        const QRect menuRow = mainWindow().menuRowOnScreen();
        for (QWidget* w : opened) {
            if (w == &opener || !w->isVisible()) continue;
            const QRect frame = frameOf(*w), screen = screenOf(*w);
            for (const QRect& block : buttons) {
                if (!frame.intersects(block)) continue;
                std::vector<QRect> avoid{menuRow};
                avoid.insert(avoid.end(), buttons.begin(), buttons.end());
                if (zv::screenHasRoomFor(frame.size(), screen, avoid))
                    placeFault(caption(*w) + " at " + text(frame) + " stands over the buttons of " + caption(opener) + " " + text(block));
                else
                    std::printf("[place] %s: the screen has no room for it off the buttons of %s\n", caption(*w).c_str(), caption(opener).c_str());
            }
        }
    }

    // Both dressing rooms in front of the room, over neither each other nor the avatar each dresses.
    void dressingRoomsApart() {
        auto* room = shownForm<RoomWindow>();
        auto* hers = shownForm<CompanionDressingRoomWindow>();
        auto* his = shownForm<UserDressingRoomWindow>();
        if (!room || !hers || !his) {
            placeFault("the room and both dressing rooms do not show");
            return;
        }
        const QRect her = frameOf(*hers), user = frameOf(*his);
        std::printf("[place] room at %s, its view at %s, its level editor at %s\n", text(room->frameGeometry()).c_str(),
                    text(onScreen(*room->view)).c_str(),
                    room->levelEditor->isVisible() ? text(onScreen(*room->levelEditor)).c_str() : "(hidden)");
        const QRect screen = screenOf(*room);
        if (her.intersects(user)) {
            if (zv::screenHasRoomFor(user.size(), screen, {her}))
                placeFault("the dressing rooms stand over each other: " + text(her) + " and " + text(user));
            else
                std::printf("[place] the screen has no room for the dressing rooms apart\n");
        }
        const std::optional<QRect> herAvatar = dressing::avatarOnScreen(*room, true);
        const std::optional<QRect> userAvatar = dressing::avatarOnScreen(*room, false);
        if (!herAvatar || !userAvatar) {
            placeFault("the avatars are not in the room's view");
            return;
        }
        for (const auto& [name, avatar] : {std::pair{"her", herAvatar}, std::pair{"the user's", userAvatar}})
            std::printf("[place] %s avatar at %s\n", name, text(*avatar).c_str());
        // Hers opened first, beside nothing of the user's: she keeps off her avatar; the user's keeps off
        // hers and then off his avatar where the screen leaves room for both.
        if (her.intersects(*herAvatar)) {
            if (zv::screenHasRoomFor(her.size(), screen, {*herAvatar}))
                placeFault("her dressing room " + text(her) + " hides her avatar " + text(*herAvatar));
            else
                std::printf("[place] the screen has no room for her dressing room off her avatar\n");
        }
        if (user.intersects(*userAvatar)) {
            if (zv::screenHasRoomFor(user.size(), screen, {her, *userAvatar}))
                placeFault("the user's dressing room " + text(user) + " hides his avatar " + text(*userAvatar));
            else
                std::printf("[place] beside hers the screen has no room for the user's dressing room off his avatar\n");
        }
        if (!over(*his, *room)) placeFault("the room stands over the user's dressing room, just opened");
        std::fflush(stdout);
    }

    // The room, clicked, stands in front of both dressing rooms where they meet, its menu bar's
    // Menu in sight.
    void roomInFrontOfItsDressingRooms() {
        auto* room = shownForm<RoomWindow>();
        if (!room) {
            placeFault("the room does not show");
            return;
        }
        for (QWidget* dressing : std::initializer_list<QWidget*>{shownForm<CompanionDressingRoomWindow>(), shownForm<UserDressingRoomWindow>()})
            if (dressing && !over(*room, *dressing))
                placeFault(caption(*dressing) + " stands over the room after the room was clicked (" + whatShows() + ")");
        if (!menuTitleInSight(*room, "Menu"))
            placeFault("the room's Menu is covered after the room was clicked (" + whatShows() + ")");
    }

    // The title of the window's menu bar shows whole: its middle and its corners (2 pixels in) are
    // the window's as the server shows them.
    static bool menuTitleInSight(QWidget& window, const QString& title) {
        auto* bar = window.findChild<QMenuBar*>();
        if (!bar) return false;
        for (QAction* action : bar->actions()) {
            if (action->text() != title) continue;
            const QRect r = bar->actionGeometry(action).adjusted(2, 2, -2, -2);
            std::vector<QPoint> points;
            for (const QPoint& p : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                if (const std::optional<QPoint> at = xuser::onScreen(*bar, p)) points.push_back(*at);
            const std::vector<QWidget*> shown = xuser::windowsShownAt(points);
            return points.size() == 5 && std::all_of(shown.begin(), shown.end(), [&](QWidget* w) { return w == &window; });
        }
        return false;
    }

    // What must stay usable stands in front and in sight: the scenes panel's Window size slider and
    // the main window's Menu button.
    void usableInSight(const char* when) {
        const auto inSight = [when](const QWidget& widget, const std::string& what) {
            if (!widget.isVisible()) return;
            const QRegion shown = xuser::inSight(widget, 16);
            if (shown != QRegion(widget.rect()))
                placeFault(what + " is covered " + when + ": " + std::to_string(shown.boundingRect().width()) + "x" +
                      std::to_string(shown.boundingRect().height()) + " of it shows");
        };
        if (const ScenesPanel* panel = shownForm<ScenesPanel>()) inSight(*panel->windowSizeSlider, "the scenes panel's Window size slider");
        inSight(*mainWindow().menuPicture, "the main window's Menu button");
        std::printf("[place] %s the main window at %s\n", when, text(mainWindow().frameGeometry()).c_str());
        std::fflush(stdout);
    }

    // The head in sight: in front at its view's middle and its menu's, whatever opened with it.
    void headInSight() {
        auto* head = shownForm<TalkingHeadWindow>();
        if (!head) {
            placeFault("the head does not show");
            return;
        }
        for (const QWidget* part : {static_cast<const QWidget*>(head->menuBar), static_cast<const QWidget*>(head->headView)}) {
            const QPoint middle = xuser::onScreen(*part, part->rect().center()).value_or(part->mapToGlobal(part->rect().center()));
            if (xuser::windowShownAt(middle) != head)
                placeFault("the head " + text(head->frameGeometry()) + " is covered at " + std::to_string(middle.x()) + "," +
                      std::to_string(middle.y()));
        }
    }

    // The head off its editor, where the screen leaves room for it off the editor and the Menu row.
    void headBesideItsEditor() {
        auto* head = shownForm<TalkingHeadWindow>();
        auto* editor = shownForm<FaceEditorWindow>();
        if (!head || !editor) {
            placeFault("the head and its editor do not show");
            return;
        }
        const QRect frame = frameOf(*head), editorFrame = frameOf(*editor);
        if (!frame.intersects(editorFrame)) return;
        if (zv::screenHasRoomFor(frame.size(), screenOf(*head), {editorFrame, mainWindow().menuRowOnScreen()}))
            placeFault("the head " + text(frame) + " stands over its editor " + text(editorFrame));
        else
            std::printf("[place] the screen has no room for the head off its editor and the Menu row\n");
    }

    static constexpr const char* kTypedBeforeTheClose = "pack my box with";
    static constexpr const char* kTypedAfterTheClose = " five dozen liquor jugs";
    static constexpr const char* kTypedAfterTheOk = " again";

    std::function<void()> done_;
    QTimer poll_;
    std::vector<TourStep> steps_;
    std::unique_ptr<ShownMessages> messages_;
    enum class Phase { Begin, Acts, Settle };
    Phase phase_ = Phase::Begin;
    std::size_t next_ = 0;
    std::size_t act_ = 0;
    std::vector<QWidget*> before_;
    std::map<QWidget*, QRect> frames_;
    std::vector<uint32_t> stacking_;
    int steady_ = 0;
    uint32_t inputMark_ = 0;
    int placed_ = 0;
    QElapsedTimer since_;
};

}  // namespace

void startWindowTour(std::function<void()> done) { new WindowTour(std::move(done), std::nullopt); }

void startWindowOrder(uint32_t seed, std::function<void()> done) { new WindowTour(std::move(done), seed); }

}  // namespace zv
