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
#include "options/options_window.h"
#include "personality/mind_tuning_window.h"
#include "scenes/scenes_panel.h"
#include "web/news_window.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/window_placement.h"
#include "shell/main_menu.h"
#include "unattended/faults.h"
#include "unattended/x_user.h"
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
        // What stays usable at the start: the scenes panel's slider in front, the Menu button in sight.
        steps_.push_back({"the start", [] {}, [this](const std::vector<QWidget*>&) { usableInSight("at the start"); }});
        head("Heads 3D first", true);
        toolWindow("Main Options", [&menu] { menu.onOptionsChosen(); });
        toolWindow("PRO", [&menu] { menu.onMindTuningChosen(); });
        // Opened again after the main window moved into the screen's corner (a user's drag: a click
        // brings it forward first), each stands beside it where it stands now, off its Menu row, with
        // the panel's slider still in front.
        steps_.push_back({"move the main window to the screen's corner",
                          [] {
                              MainWindow& main = mainWindow();
                              main.raise();
                              main.activateWindow();
                              const QRect screen = screenOf(main), frame = main.frameGeometry();
                              main.move(main.pos() + (screen.bottomRight() - frame.bottomRight()));
                          },
                          [this](const std::vector<QWidget*>&) { usableInSight("after the main window moved"); }});
        toolWindow("Main Options again", [&menu] { menu.onOptionsChosen(); });
        toolWindow("PRO again", [&menu] { menu.onMindTuningChosen(); });
        steps_.push_back({"move the main window back", [] { mainWindow().move(mainStartedAt()); }, [](const std::vector<QWidget*>&) {}});
        // The head opened with Main Options and PRO open: the chat it detaches leaves it in sight.
        steps_.push_back({"Main Options kept open", [&menu] { menu.onOptionsChosen(); }, [](const std::vector<QWidget*>&) {}, false});
        steps_.push_back({"PRO kept open", [&menu] { menu.onMindTuningChosen(); }, [](const std::vector<QWidget*>&) {}, false});
        steps_.push_back({"Heads 3D over Main Options and PRO", [&menu] { menu.onTalkingHead3dChosen(); },
                          [this](const std::vector<QWidget*>& opened) {
                              offTheMenuRow(opened);
                              headInSight();
                          },
                          false, 60000});
        steps_.push_back({"close the head, Main Options and PRO", [] { closeShown<FaceEditorWindow, TalkingHeadWindow, OptionsWindow, MindTuningWindow>(); },
                          [](const std::vector<QWidget*>&) {}});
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
        // News widened for its 3D panel where it stands by the screen's right edge stays whole on it.
        steps_.push_back({"News 3D by the screen's right edge",
                          [] {
                              NewsWindow& news = newsWindow();
                              bringForward(news);
                              const QRect screen = screenOf(news), frame = news.frameGeometry();
                              news.move(news.pos() + QPoint(screen.right() - frame.right(), 0));
                              news.onAvatarPanelClicked();
                          },
                          [this](const std::vector<QWidget*>& opened) { offTheMenuRow(opened); }});
        steps_.push_back({"close the head", [] {
                              for (QWidget* w : std::initializer_list<QWidget*>{shownForm<FaceEditorWindow>(),
                                                                                shownForm<TalkingHeadWindow>()})
                                  if (w) w->close();
                          },
                          [](const std::vector<QWidget*>&) {}});
    }

    void poll() {
        if (!mainWindow().isVisible()) return;
        if (next_ == 0 && !opening_) mainStartedAt() = mainWindow().pos();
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
        const std::string name = step.name;
        if (opened.empty() && name.rfind("close the ", 0) != 0 && name.rfind("move the ", 0) != 0 && name != "the start")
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
            if (frame.width() > screen.width() || frame.height() > screen.height())
                fault(caption(*w) + " at " + text(frame) + " is larger than the screen " + text(screen));
            else if (!screen.contains(frame))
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

    // What must stay usable stands in front and in sight: the scenes panel's Window size slider and
    // the main window's Menu button.
    void usableInSight(const char* when) {
        const auto inSight = [when](const QWidget& widget, const std::string& what) {
            if (!widget.isVisible()) return;
            const QRegion shown = xuser::inSight(widget, 16);
            if (shown != QRegion(widget.rect()))
                fault(what + " is covered " + when + ": " + std::to_string(shown.boundingRect().width()) + "x" +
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
            fault("the head does not show");
            return;
        }
        for (const QWidget* part : {static_cast<const QWidget*>(head->menuBar), static_cast<const QWidget*>(head->headView)}) {
            const QPoint middle = part->mapToGlobal(part->rect().center());
            if (QGuiApplication::topLevelAt(middle) != head->windowHandle())
                fault("the head " + text(head->frameGeometry()) + " is covered at " + std::to_string(middle.x()) + "," +
                      std::to_string(middle.y()));
        }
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
