#include "unattended/window_tour.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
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
#include "personality/mind_tuning_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/window_placement.h"
#include "shell/main_menu.h"
#include "unattended/faults.h"
#include "shell/main_window.h"
#include "shell/talking_head_window.h"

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

void fault(const std::string& what) { reportFault("place", what); }

std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        shown.push_back(w);
    }
    return shown;
}

QRect onScreen(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }


QRect screenOf(const QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window stands over `under` where the two meet (at the middle of their common part).
bool over(const QWidget& window, const QWidget& under) {
    const QRect both = window.frameGeometry() & under.frameGeometry();
    return both.isEmpty() || QGuiApplication::topLevelAt(both.center()) != under.windowHandle();
}

template <class W>
W* shownForm() {
    W* window = formIfLoaded<W>();
    return window && window->isVisible() ? window : nullptr;
}

struct Step {
    const char* name;
    std::function<void()> open;
    // Judges the windows the step opened, once settled; false keeps them open for the next step.
    std::function<void(const std::vector<QWidget*>& opened)> judge;
    bool closeAfter = true;
    int longestWaitMs = 5000;
};

class WindowTour : public QObject {
public:
    explicit WindowTour(std::function<void()> done) : QObject(qApp), done_(std::move(done)) {
        makeSteps();
        connect(&poll_, &QTimer::timeout, this, [this] { guarded("WindowTour", "onPoll", [this] { poll(); }); });
        poll_.start(50);
    }

private:
    void makeSteps() {
        MainMenu& menu = mainMenu();
        const auto toolWindow = [this](const char* name, std::function<void()> open) {
            steps_.push_back({name, std::move(open), [this](const std::vector<QWidget*>& opened) { offTheMenuRow(opened); }});
        };
        // The head opened first, before any window has been framed, and again last, after all the others.
        const auto head = [this, &menu](const char* name, bool closeAfter) {
            steps_.push_back({name, [&menu] { menu.onTalkingHead3dChosen(); },
                              [this](const std::vector<QWidget*>& opened) {
                                  offTheMenuRow(opened);
                                  headBesideItsEditor();
                              },
                              closeAfter, 60000});
        };
        head("Heads 3D first", true);
        toolWindow("Main Options", [&menu] { menu.onOptionsChosen(); });
        toolWindow("PRO", [&menu] { menu.onMindTuningChosen(); });
        const std::pair<const char*, void (MindTuningWindow::*)()> tuningButtons[] = {
            {"Mind Tuning: related words", &MindTuningWindow::onRelatedWordsClicked},
            {"Mind Tuning: word pictures", &MindTuningWindow::onWordPicturesClicked},
            {"Mind Tuning: word weights", &MindTuningWindow::onWordWeightsClicked},
            {"Mind Tuning: trivial words", &MindTuningWindow::onTrivialWordsClicked},
            {"Mind Tuning: default replies", &MindTuningWindow::onDefaultRepliesClicked},
            {"Mind Tuning: relation types", &MindTuningWindow::onRelationTypesClicked},
            {"Mind Tuning: analyzer", &MindTuningWindow::onAnalyzerClicked},
        };
        // Each editor opened as a user opens it, from Mind Tuning on the screen: it leaves Mind
        // Tuning's buttons free.
        for (const auto& [name, button] : tuningButtons)
            steps_.push_back({name,
                              [&menu, button] {
                                  menu.onMindTuningChosen();
                                  (mindTuningWindow().*button)();
                              },
                              [this](const std::vector<QWidget*>& opened) {
                                  offTheMenuRow(opened);
                                  offTheOpenersButtons(opened, mindTuningWindow());
                              }});
        toolWindow("Awareness", [&menu] { menu.onAwarenessChosen(); });
        toolWindow("Awareness: sequencer", [] { awarenessWindow().onSequencerClicked(); });
        toolWindow("News", [&menu] { menu.onNewsChosen(); });
        toolWindow("Virirad Eviv", [&menu] { menu.onAddOnWordDataChosen(); });
        toolWindow("Choose Personality", [&menu] { menu.onChoosePersonalityChosen(); });
        toolWindow("New Personality", [&menu] { menu.onNewPersonalityChosen(); });
        toolWindow("Dream Portal", [&menu] { menu.onDreamPortalChosen(); });
        toolWindow("Detach Chat Window", [&menu] { menu.onDetachChatChosen(); });
        toolWindow("Magic Ball", [&menu] { menu.onMagicBallChosen(); });
        toolWindow("I Say You Say", [&menu] { menu.onReplyRulesChosen(); });
        toolWindow("SpellChecker", [&menu] { menu.onSpellCheckerChosen(); });
        toolWindow("Read Text File", [&menu] { menu.onReadTextFileChosen(); });
        toolWindow("Chat Log", [&menu] { menu.onChatLogChosen(); });
        toolWindow("Scene Manager", [&menu] { menu.onScenesPanelChosen(); });

        steps_.push_back({"Zuva 3D", [&menu] { menu.onRoom3dChosen(); },
                          [this](const std::vector<QWidget*>& opened) { offTheMenuRow(opened); }, false, 60000});
        steps_.push_back({"Dressing Room Zuva",
                          [] {
                              if (auto* room = shownForm<RoomWindow>()) room->companionDressingRoomItem->trigger();
                          },
                          [](const std::vector<QWidget*>&) {}, false});
        // The user clicks the room's menu to open the second: the click brings the room forward.
        steps_.push_back({"Dressing Room User",
                          [] {
                              auto* room = shownForm<RoomWindow>();
                              if (!room) return;
                              room->raise();
                              room->activateWindow();
                              room->userDressingRoomItem->trigger();
                          },
                          [this](const std::vector<QWidget*>&) { dressingRoomsApart(); }, false});
        steps_.push_back({"close the room", [] {
                              for (QWidget* w : std::initializer_list<QWidget*>{shownForm<CompanionDressingRoomWindow>(),
                                                                                shownForm<UserDressingRoomWindow>(),
                                                                                shownForm<RoomWindow>()})
                                  if (w) w->close();
                          },
                          [](const std::vector<QWidget*>&) {}});
        head("Heads 3D", false);
        // The head's menu opens tool windows too, with the head and its editor taking room.
        toolWindow("Main Options from the head", [] {
            if (auto* head = shownForm<TalkingHeadWindow>()) head->onMainOptionsChosen();
        });
        toolWindow("Awareness from the head", [] {
            if (auto* head = shownForm<TalkingHeadWindow>()) head->onAwarenessChosen();
        });
        steps_.push_back({"close the head", [] {
                              for (QWidget* w : std::initializer_list<QWidget*>{shownForm<FaceEditorWindow>(),
                                                                                shownForm<TalkingHeadWindow>()})
                                  if (w) w->close();
                          },
                          [](const std::vector<QWidget*>&) {}});
    }

    void poll() {
        if (!mainWindow().isVisible()) return;
        if (!opening_) {
            if (next_ >= steps_.size()) {
                poll_.stop();
                std::printf("[place] %d windows placed\n", placed_);
                std::fflush(stdout);
                done_();
                deleteLater();
                return;
            }
            const Step& step = steps_[next_];
            before_.clear();
            for (QWidget* w : shownWindows()) before_.push_back(w);
            std::printf("[place] open %s\n", step.name);
            std::fflush(stdout);
            step.open();
            opening_ = true;
            frames_.clear();
            steady_ = 0;
            since_.start();
            return;
        }
        const Step& step = steps_[next_];
        std::vector<QWidget*> opened;
        for (QWidget* w : shownWindows())
            if (std::find(before_.begin(), before_.end(), w) == before_.end()) opened.push_back(w);
        // Settled: the same frames for a quarter of a second, the window manager done framing them
        // and their placing done watching them.
        std::map<QWidget*, QRect> frames;
        for (QWidget* w : opened) frames[w] = w->frameGeometry();
        const bool placing = std::any_of(opened.begin(), opened.end(), [](QWidget* w) { return zv::stillPlacing(*w); });
        steady_ = frames == frames_ && !placing ? steady_ + 1 : 0;
        frames_ = frames;
        if (steady_ < 5 && since_.elapsed() < step.longestWaitMs) return;
        if (opened.empty() && std::string(step.name).rfind("close the ", 0) != 0)
            std::printf("[place] %s opened no window\n", step.name);
        for (QWidget* w : opened) {
            std::printf("[place] %s at %s\n", caption(*w).c_str(), text(w->frameGeometry()).c_str());
            ++placed_;
        }
        std::fflush(stdout);
        step.judge(opened);
        if (step.closeAfter)
            for (QWidget* w : opened)
                if (QPointer<QWidget> alive = w; alive && alive->isVisible()) alive->close();
        opening_ = false;
        ++next_;
    }

    // Every window shown, those just opened and those open before (which an opening may have moved),
    // stands whole on the screen and off the main window's Menu row where the screen has room.
    void offTheMenuRow(const std::vector<QWidget*>&) {
        const QRect menuRow = mainWindow().menuRowOnScreen();
        for (QWidget* w : shownWindows()) {
            if (w == &mainWindow()) continue;
            // The frame it has, or the one the window manager is still to put round it.
            const QRect frame = zv::frameOnScreen(*w), screen = screenOf(*w);
            if (!screen.contains(frame) && frame.width() <= screen.width() && frame.height() <= screen.height())
                fault(caption(*w) + " at " + text(frame) + " stands partly off the screen " + text(screen));
            if (!frame.intersects(menuRow)) continue;
            if (zv::screenHasRoomFor(frame.size(), screen, {menuRow}))
                fault(caption(*w) + " at " + text(frame) + " stands on the main window's Menu row " + text(menuRow));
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
            const QRect frame = zv::frameOnScreen(*w), screen = screenOf(*w);
            for (const QRect& block : buttons) {
                if (!frame.intersects(block)) continue;
                std::vector<QRect> avoid{menuRow};
                avoid.insert(avoid.end(), buttons.begin(), buttons.end());
                if (zv::screenHasRoomFor(frame.size(), screen, avoid))
                    fault(caption(*w) + " at " + text(frame) + " stands over the buttons of " + caption(opener) + " " + text(block));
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
            fault("the room and both dressing rooms do not show");
            return;
        }
        const QRect her = hers->frameGeometry(), user = his->frameGeometry();
        std::printf("[place] room at %s, its view at %s, its level editor at %s\n", text(room->frameGeometry()).c_str(),
                    text(onScreen(*room->view)).c_str(),
                    room->levelEditor->isVisible() ? text(onScreen(*room->levelEditor)).c_str() : "(hidden)");
        const QRect screen = screenOf(*room);
        if (her.intersects(user)) {
            if (zv::screenHasRoomFor(user.size(), screen, {her}))
                fault("the dressing rooms stand over each other: " + text(her) + " and " + text(user));
            else
                std::printf("[place] the screen has no room for the dressing rooms apart\n");
        }
        const std::optional<QRect> herAvatar = dressing::avatarOnScreen(*room, true);
        const std::optional<QRect> userAvatar = dressing::avatarOnScreen(*room, false);
        if (!herAvatar || !userAvatar) {
            fault("the avatars are not in the room's view");
            return;
        }
        for (const auto& [name, avatar] : {std::pair{"her", herAvatar}, std::pair{"the user's", userAvatar}})
            std::printf("[place] %s avatar at %s\n", name, text(*avatar).c_str());
        // Hers opened first, beside nothing of the user's: she keeps off her avatar; the user's keeps off
        // hers and then off his avatar where the screen leaves room for both.
        if (her.intersects(*herAvatar)) {
            if (zv::screenHasRoomFor(her.size(), screen, {*herAvatar}))
                fault("her dressing room " + text(her) + " hides her avatar " + text(*herAvatar));
            else
                std::printf("[place] the screen has no room for her dressing room off her avatar\n");
        }
        if (user.intersects(*userAvatar)) {
            if (zv::screenHasRoomFor(user.size(), screen, {her, *userAvatar}))
                fault("the user's dressing room " + text(user) + " hides his avatar " + text(*userAvatar));
            else
                std::printf("[place] beside hers the screen has no room for the user's dressing room off his avatar\n");
        }
        if (!over(*hers, *room)) fault("the room stands over her dressing room after it was clicked");
        if (!over(*his, *room)) fault("the room stands over the user's dressing room");
        std::fflush(stdout);
    }

    // The head off its editor, where the screen leaves room for it off the editor and the Menu row.
    void headBesideItsEditor() {
        auto* head = shownForm<TalkingHeadWindow>();
        auto* editor = shownForm<FaceEditorWindow>();
        if (!head || !editor) {
            fault("the head and its editor do not show");
            return;
        }
        const QRect frame = zv::frameOnScreen(*head), editorFrame = zv::frameOnScreen(*editor);
        if (!frame.intersects(editorFrame)) return;
        if (zv::screenHasRoomFor(frame.size(), screenOf(*head), {editorFrame, mainWindow().menuRowOnScreen()}))
            fault("the head " + text(frame) + " stands over its editor " + text(editorFrame));
        else
            std::printf("[place] the screen has no room for the head off its editor and the Menu row\n");
    }

    std::function<void()> done_;
    QTimer poll_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool opening_ = false;
    std::vector<QWidget*> before_;
    std::map<QWidget*, QRect> frames_;
    int steady_ = 0;
    int placed_ = 0;
    QElapsedTimer since_;
};

}  // namespace

void startWindowTour(std::function<void()> done) { new WindowTour(std::move(done)); }

}  // namespace zv
