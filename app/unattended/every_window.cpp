/*
 * Works through a queue of steps from a 50 ms timer, each step opening something and then waiting
 * until the set of visible windows stops changing. begin records what was visible, poll waits and
 * gets the full screen out of the way, and end compares the two sets to find what the step opened.
 * From that, end puts follow-up steps at the front of the queue, so a window's menu items run
 * while it is open and its closing comes last.
 */
#include "unattended/every_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "3d/fullscreen/fullscreen_window.h"
#include "awareness/awareness_window.h"
#include "personality/mind_tuning_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/qttext.h"
#include "scenes/scenes_panel.h"
#include "shell/fullscreen_wiring.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "unattended/faults.h"

namespace zv {
namespace {

// Help opens the user's browser on the help page, which is no window of the program.
constexpr std::string_view kHelpCaption = "Help";
// A step is over once the windows shown stay the same for this many polls of 50 ms.
constexpr int kSteadyPolls = 4;
// A step whose windows never settle (a 3D view building on a busy machine) is ended here.
constexpr int kLongestStepMs = 120000;

// Popups and tooltips are left out because they come and go by themselves and would upset the
// steady count.
std::vector<QWidget*> windowsShown() {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip) shown.push_back(w);
    return shown;
}

// Null stands for both not loaded and loaded but hidden, so callers need a single test.
template <class W>
W* formShown() {
    W* window = formIfLoaded<W>();
    return window && window->isVisible() ? window : nullptr;
}

// The items of a window's menu bar that do something, in menu order, its submenus' included.
void leafActions(const QList<QAction*>& actions, std::vector<QAction*>& out) {
    for (QAction* action : actions) {
        // A hidden submenu is skipped with everything in it. A disabled item is kept, since
        // whether it can run is tested only when its step opens.
        if (action->isSeparator() || !action->isVisible()) continue;
        if (QMenu* sub = action->menu()) leafActions(sub->actions(), out);
        else out.push_back(action);
    }
}

std::string captionOf(const QWidget& window) {
    const std::string title = fromQt(window.windowTitle());
    return title.empty() ? fromQt(window.objectName()) : title;
}

struct WindowStep {
    // The windows a main-menu item opens have their menu bars' items opened in turn; what any
    // other step opens is only closed again, and closing opens nothing.
    enum class Kind { MenuItem, Opening, Closing };
    std::string name;
    std::function<void()> open;
    Kind kind = Kind::Opening;
};

class EveryWindow : public QObject {
public:
    explicit EveryWindow(std::function<void()> done) : QObject(qApp), done_(std::move(done)) {
        makeSteps();
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("EveryWindow", "onPoll", [this] { poll(); }); });
        poll_.start(50);
    }

private:
    void makeSteps() {
        for (const MainMenu::Item& item : MainMenu::menuItems()) {
            const std::string caption = item.caption;
            if (caption == kHelpCaption) continue;
            steps_.push_back({caption, [caption] { mainMenu().runItem(caption); }, WindowStep::Kind::MenuItem});
        }
        // The windows other windows' buttons open, each with the window its button is on.
        const std::pair<const char*, void (MindTuningWindow::*)()> tuningButtons[] = {
            {"PRO: related words", &MindTuningWindow::onRelatedWordsClicked},
            {"PRO: word pictures", &MindTuningWindow::onWordPicturesClicked},
            {"PRO: word weights", &MindTuningWindow::onWordWeightsClicked},
            {"PRO: trivial words", &MindTuningWindow::onTrivialWordsClicked},
            {"PRO: default replies", &MindTuningWindow::onDefaultRepliesClicked},
            {"PRO: relation types", &MindTuningWindow::onRelationTypesClicked},
            {"PRO: analyzer", &MindTuningWindow::onAnalyzerClicked},
        };
        // Each step brings up the tuning window again, because the closing step before it has
        // closed what was opened. Both windows then belong to one step and are closed together.
        for (const auto& [name, button] : tuningButtons)
            steps_.push_back({name, [button] {
                                  mainMenu().onMindTuningChosen();
                                  (mindTuningWindow().*button)();
                              }});
        steps_.push_back({"Awareness: sequencer", [] {
                              mainMenu().onAwarenessChosen();
                              awarenessWindow().onSequencerClicked();
                          }});
        steps_.push_back({"Scene Manager: properties", [] { scenesPanel().onPropertiesClicked(); }});
    }

    void poll() {
        if (!mainWindow().isVisible()) return;
        if (!running_) {
            if (steps_.empty()) {
                poll_.stop();
                std::printf("[every window] %d steps done\n", doneSteps_);
                std::fflush(stdout);
                done_();
                // Deletion is left to the event loop because this code runs inside a call from the
                // object's own timer.
                deleteLater();
                return;
            }
            begin(steps_.front());
            return;
        }
        const std::vector<QWidget*> shown = windowsShown();
        // After restartWait the first poll compares with an empty list and gives 0; four equal
        // polls then give 1, 2, 3, 4. A step therefore settles on the fifth poll, after about 250
        // ms, and a change on the way starts the count again.
        steady_ = shown == lastShown_ ? steady_ + 1 : 0;
        lastShown_ = shown;
        if (steady_ < kSteadyPolls && since_.elapsed() < kLongestStepMs) return;
        // A step that ran out of time is reported but still ended normally, so its windows are
        // closed and the run goes on.
        if (steady_ < kSteadyPolls) reportFault("every window", current_.name + ": its windows never settled");
        // The full screen starts from its welcome window's OK and is left with Esc, as a user does.
        if (auto* welcome = formShown<FullscreenInfoWindow>()) {
            welcome->onOkClicked();
            restartWait();
            return;
        }
        // Esc is sent once per step. If the full screen is still on after the next wait, the flag
        // lets control fall through to the fault below instead of trying for ever.
        if (mainWindow().fullscreenOn() && !escapePressed_) {
            escapePressed_ = true;
            QPlainTextEdit* box = fullscreen::fullscreenWindow().typedBox;
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &key);
            }
            restartWait();
            return;
        }
        if (mainWindow().fullscreenOn()) reportFault("every window", current_.name + ": Esc did not end the full screen");
        end(shown);
    }

    // Taken by value: the caller passes the queue's front element, which pop_front destroys.
    void begin(WindowStep step) {
        steps_.pop_front();
        current_ = std::move(step);
        // Has to be taken before open runs, or the new windows would count as old and never be
        // closed.
        before_ = windowsShown();
        escapePressed_ = false;
        running_ = true;
        std::printf("[every window] open %s\n", current_.name.c_str());
        std::fflush(stdout);
        restartWait();
        current_.open();
    }

    void restartWait() {
        steady_ = 0;
        lastShown_.clear();
        // Each restart grants the full time limit again, so the welcome's OK and Esc each get a
        // wait of their own.
        since_.start();
    }

    // The step's windows are settled: the items of their menu bars come next (for a main-menu
    // item's), then they are closed.
    void end(const std::vector<QWidget*>& shown) {
        running_ = false;
        ++doneSteps_;
        // Closing steps queue nothing further, which lets the queue run empty.
        if (current_.kind == WindowStep::Kind::Closing) return;
        // Guarded pointers, because a window may be deleted before its closing step runs.
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* w : shown)
            if (w != &mainWindow() && std::find(before_.begin(), before_.end(), w) == before_.end()) opened.emplace_back(w);
        std::deque<WindowStep> next;
        if (current_.kind == WindowStep::Kind::MenuItem)
            for (const QPointer<QWidget>& window : opened) {
                auto* bar = window->findChild<QMenuBar*>();
                if (!bar) continue;
                std::vector<QAction*> actions;
                leafActions(bar->actions(), actions);
                for (QAction* action : actions) {
                    const std::string caption = fromQt(action->text());
                    if (caption == kHelpCaption) continue;
                    // The action can vanish with its window before its turn; the step then does
                    // nothing.
                    QPointer<QAction> item(action);
                    next.push_back({captionOf(*window) + ": " + caption, [item] {
                                        if (item && item->isEnabled()) item->trigger();
                                    }});
                }
            }
        next.push_back({"close what " + current_.name + " opened", [opened] {
                            for (const QPointer<QWidget>& w : opened)
                                if (w && w->isVisible()) w->close();
                        },
                        WindowStep::Kind::Closing});
        // Inserted in front so that they run before the next main-menu item. For a window with
        // items A and B the order is A, close A, B, close B, close the window.
        steps_.insert(steps_.begin(), next.begin(), next.end());
    }

    std::function<void()> done_;
    QTimer poll_;
    std::deque<WindowStep> steps_;
    WindowStep current_;
    bool running_ = false;
    bool escapePressed_ = false;
    // Compared by address only and never dereferenced, as these windows may be gone by then.
    std::vector<QWidget*> before_;
    std::vector<QWidget*> lastShown_;
    int steady_ = 0;
    // Counts closing steps too: a main-menu item whose window has two menu items adds six.
    int doneSteps_ = 0;
    QElapsedTimer since_;
};

}  // namespace

// Returns at once; the object belongs to qApp, deletes itself after the last step and needs a
// running event loop.
void startEveryWindow(std::function<void()> done) { new EveryWindow(std::move(done)); }

}  // namespace zv
