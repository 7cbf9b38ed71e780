/*
 * Gathers the state, timers and players of the scene animation in one object and joins them to the
 * rest of the program. Timer ticks go to the players, the heartbeat and the sound player, which
 * work on the same state; the mouse events of the news picture go to its drag. The functions at
 * the end are handed in as hooks for the scene load and the panel's switches. The hooks look the
 * object up when they are called, not when they are handed in, so static initialisation makes no
 * timers.
 */
#include "shell/scene_animation_wiring.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>

#include "balls/ball_stage.h"
#include "shell/main_window.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "scenes/animation_sets.h"
#include "scenes/frame_sets.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_sections.h"
#include "scenes/scene_sounds.h"
#include "scenes/scene_talking.h"
#include "scenes/scenes_panel.h"
#include "speech/face_timers.h"
#include "speech/sound_channels.h"
#include "zv/files.h"
#include "zv/paths.h"

namespace zv {

namespace {

constexpr const char* kSceneAnimationOwner = "SceneAnimation";
constexpr int kHeartbeatMs = 100;

struct TimerSetup {
    SceneTimer timer;
    const char* handlerName;
    int intervalMs;  // until a scene sets one; 0 never ticks
};

// The enum value of a timer is its slot in an array with as many places as this table has rows.
// The enumerators must therefore run from 0 without gaps, and a new one needs a row here, or its
// lookup finds no timer. The order of the rows does not matter.
constexpr TimerSetup kSetups[] = {
    {SceneTimer::TriggerPlayer, "onTriggerPlayerTick", 0}, {SceneTimer::MiscPlayer, "onMiscPlayerTick", 1000},
    {SceneTimer::MiscPause, "onMiscPauseTick", 1000},      {SceneTimer::MainPlayer, "onMainPlayerTick", 0},
    {SceneTimer::MainPause, "onMainPauseTick", 1000},      {SceneTimer::SoundRepeat, "onSoundRepeatTick", 1000},
};
constexpr std::size_t kTimerCount = std::size(kSetups);

std::size_t indexOf(SceneTimer timer) { return static_cast<std::size_t>(timer); }

class SceneTimerSet final : public SceneTimers {
public:
    // The timers get their names and intervals here but no work to do; ProgramSceneAnimation sets
    // the tick handlers.
    SceneTimerSet() {
        for (const TimerSetup& setup : kSetups)
            timers_[indexOf(setup.timer)] =
                std::make_unique<Timer>(nullptr, kSceneAnimationOwner, setup.handlerName, setup.intervalMs, false);
    }
    bool enabled(SceneTimer t) override { return timers_[indexOf(t)]->enabled(); }
    void setEnabled(SceneTimer t, bool on) override { timers_[indexOf(t)]->setEnabled(on); }
    int interval(SceneTimer t) override { return timers_[indexOf(t)]->interval(); }
    void setInterval(SceneTimer t, int ms) override { timers_[indexOf(t)]->setInterval(ms); }
    // Not part of SceneTimers: the players see only switches and intervals, while setting a
    // handler needs the Timer itself.
    Timer& timer(SceneTimer t) { return *timers_[indexOf(t)]; }

    // Every timer off, at its interval from before any scene.
    void resetAll() {
        for (const TimerSetup& setup : kSetups) {
            Timer& t = timer(setup.timer);
            // Switched off before the interval changes, so that no timer runs on at the new one.
            t.setEnabled(false);
            t.setInterval(setup.intervalMs);
        }
    }

private:
    std::array<std::unique_ptr<Timer>, kTimerCount> timers_;
};

// The first sound's endless loop, on a mixer channel of its own that no named channel takes.
class MixerLoop final : public BackgroundLoop {
public:
    void start(const std::string& path) override {
        // Only one channel is remembered, so an earlier loop has to be halted first; otherwise it
        // would play on with nothing left to stop it. If the new file does not load, the result is
        // silence.
        stop();
        if (sound::ClipPtr clip = sound::loadWaveFile(path)) channel_ = sound::play(clip, -1, -1);
    }
    void stop() override {
        if (channel_ >= 0) sound::halt(channel_);
        // Forgetting the channel makes a second stop() harmless: it cannot halt a sound that was
        // given the same channel later.
        channel_ = -1;
    }

private:
    int channel_ = -1;
};

// From 0 up to but not including 1.
double randomUnit() { return QRandomGenerator::global()->generateDouble(); }

bool sceneUserMouthPresent() { return currentScene().userMouthPresent; }

// Limits the value instead of letting it wrap: 40000 becomes 32767, where a plain cast would give
// -25536.
int16_t whole16(int pixels) { return static_cast<int16_t>(std::clamp(pixels, -32768, 32767)); }

// The loader's scaled background or alternate picture, when the scene gave one.
void showScenePicture(const QImage& picture) {
    if (!picture.isNull()) programSceneBoxes().setPicture(SceneBox::Scene, picture);
}

// The order of the members matters, since C++ initialises them as declared: the state, lists,
// timers and loop come before the players that are given them, and the players before the
// heartbeat and the talking scene. Moving one up could let a constructor use a member that does
// not exist yet.
struct ProgramSceneAnimation {
    SceneAnimationState state;
    SceneAnimationLists lists;
    SceneTimerSet timers;
    MixerLoop loop;
    TriggerPicture trigger{state.trigger, lists.trigger, programSceneBoxes(), timers};
    MiscAnimation misc{state.misc, lists, programSceneBoxes(), timers};
    MainAnimation main{state, lists, programSceneBoxes(), timers};
    SceneSoundPlayer sounds{sceneSounds(), state.sounds, soundChannels(), loop, timers, randomUnit};
    // The sound setting is passed as a function, not as a value, because this object outlives many
    // changes of it. The mouth test of the talking scene below is a function for the same reason,
    // as scenes change.
    Heartbeat heartbeat{{state, programSceneBoxes(), timers, speech::faceTimers(), sounds, misc, main, programBallSpirals(),
                         [] { return programState().sceneSoundsOn; }, randomUnit, steadyMs}};
    SceneTalking talking{state.main, main, sounds, sceneUserMouthPresent};
    Timer heartbeatTimer{nullptr, kSceneAnimationOwner, "onHeartbeatTick", kHeartbeatMs, false};
    NewsDrag newsDrag{{programSceneBoxes(), [] {
                           if (MainWindow* window = formIfLoaded<MainWindow>()) window->chatPanel->raise();
                       },
                       saveNewsPlaceToCurrentScene}};

    // The handlers keep this object's address, so it must never be copied or moved.
    ProgramSceneAnimation() {
        timers.timer(SceneTimer::TriggerPlayer).setTickHandler([this] { trigger.onPlayerTick(); });
        timers.timer(SceneTimer::MiscPlayer).setTickHandler([this] { misc.onPlayerTick(); });
        timers.timer(SceneTimer::MiscPause).setTickHandler([this] { misc.onPauseTick(); });
        timers.timer(SceneTimer::MainPlayer).setTickHandler([this] { main.onPlayerTick(); });
        timers.timer(SceneTimer::MainPause).setTickHandler([this] { main.onPauseTick(); });
        timers.timer(SceneTimer::SoundRepeat).setTickHandler([this] { sounds.onRepeatTick(programState().sceneSoundsOn); });
        heartbeatTimer.setTickHandler([this] { heartbeat.onTick(); });
    }

    // The file comes first and the scene in memory second: newsX and newsY change only when the
    // save succeeded, so both keep the old place after a failure.
    static void saveNewsPlaceToCurrentScene(int left, int top) {
        const std::string& name = programState().currentSceneName;
        // A name that is not a plain file name gives an empty path, which the failure branch tells
        // apart from a file that cannot be read or written.
        const std::string path = isSafeFileName(name) ? dataPath("Scenes\\" + name + ".scn") : std::string();
        CurrentScene& scene = currentScene();
        if (!saveNewsPlace(path, left, top, scene.text)) {
            // The picture stays where it was dropped for this run; the user is told why the scene keeps its old place.
            std::string ignored;
            // The reason is found by reading the file again: if that fails, reading is reported as
            // the trouble; if it works, the writing must have failed.
            const std::string why = path.empty() ? "The scene " + name + " has no file in the Scenes folder."
                                    : readTextFileChecked(path, ignored) != FileRead::Done ? fileNotReadMessage(path)
                                                                                            : fileNotWrittenMessage(path);
            showMessage(why + " The news picture's place was not saved.");
            return;
        }
        scene.newsX = whole16(left);
        scene.newsY = whole16(top);
    }

    AnimationSetTargets targets() { return {state, lists, timers, misc, main}; }
};

// The first call builds all the parts, so nothing their constructors reach may call back into this
// function: entering a static's initialiser again is undefined behaviour.
ProgramSceneAnimation& sceneAnimationParts() {
    // Never destroyed: its timers must not outlive the application object at exit.
    static ProgramSceneAnimation* animation = new ProgramSceneAnimation;
    return *animation;
}

}  // namespace

// References from these accessors stay valid for the whole run; even the reset for tests assigns
// new values in place.
SceneAnimationState& sceneAnimationState() { return sceneAnimationParts().state; }
SceneAnimationLists& sceneAnimationLists() { return sceneAnimationParts().lists; }
SceneTimers& sceneTimers() { return sceneAnimationParts().timers; }
TriggerPicture& programTriggerPicture() { return sceneAnimationParts().trigger; }
MiscAnimation& programMiscAnimation() { return sceneAnimationParts().misc; }
MainAnimation& programMainAnimation() { return sceneAnimationParts().main; }
SceneSoundPlayer& programSceneSoundPlayer() { return sceneAnimationParts().sounds; }
Heartbeat& programHeartbeat() { return sceneAnimationParts().heartbeat; }
speech::TalkingScene& programSceneTalking() { return sceneAnimationParts().talking; }

void attachSceneAnimation(MainWindow& main) {
    constexpr const char* kWindow = "MainWindow";
    // The three handlers hold this reference, which is sound because the parts are never
    // destroyed.
    NewsDrag& drag = sceneAnimationParts().newsDrag;
    main.newsPicture->onPressed =
        guardedSlot(kWindow, "onNewsPicturePressed", [&drag](const PointerEvent& e) { drag.onPressed(e); });
    main.newsPicture->onMoved =
        guardedSlot(kWindow, "onNewsPictureDragged", [&drag](const PointerEvent& e) { drag.onMoved(e); });
    main.newsPicture->onReleased =
        guardedSlot(kWindow, "onNewsPictureReleased", [&drag](const PointerEvent& e) { drag.onReleased(e); });
    sceneAnimationParts().heartbeatTimer.setEnabled(true);
}

// Without a trigger picture the still picture is swapped at once, and a scene that lacks the
// wanted picture keeps the one on show. With one, the switch only requests the opening or closing.
[[maybe_unused]] const bool alternatePictureSwitchedHandedIn = alternatePictureSwitched.handIn([](bool on) {
    TriggerPicture& trigger = sceneAnimationParts().trigger;
    if (!trigger.present()) return showScenePicture(on ? currentScene().alternate : currentScene().background);
    if (on) trigger.requestOpen();
    else trigger.requestClose();
});

[[maybe_unused]] const bool sceneSoundsSwitchedOffHandedIn = sceneSoundsSwitchedOff.handIn([]() { sceneAnimationParts().sounds.soundsSwitchedOff(); });

void showAlternateBackground() { showScenePicture(currentScene().alternate); }

void setSensorBoardOn(bool on) { sceneAnimationParts().state.sensor.on = on; }

void resetSceneAnimationForTests() {
    ProgramSceneAnimation& p = sceneAnimationParts();
    p.timers.resetAll();
    // The heartbeat is not one of the SceneTimers, so resetAll() does not reach it. All timers are
    // off before the state and lists are emptied.
    p.heartbeatTimer.setEnabled(false);
    p.loop.stop();
    p.state = {};
    p.lists = {};
}

// ---- The scene load's sections of the animations ----

[[maybe_unused]] const bool resetTriggerPictureForNewSceneHandedIn = resetTriggerPictureForNewScene.handIn([]() { sceneAnimationParts().trigger.resetForSceneLoad(); });
// The flag is only ever raised here; a section that loads no trigger set leaves it as it was.
[[maybe_unused]] const bool loadTriggerPictureSectionHandedIn = loadTriggerPictureSection.handIn([](const SceneSection& section) {
    if (loadTriggerSet(section, sceneAnimationParts().targets())) section.scene.altPictureAvailable = true;
});
int triggerFrameCount() { return sceneAnimationParts().state.trigger.frameCount; }

[[maybe_unused]] const bool resetMiscAnimationsForNewSceneHandedIn = resetMiscAnimationsForNewScene.handIn([]() { sceneAnimationParts().misc.resetForSceneLoad(); });
[[maybe_unused]] const bool loadMiscAnimationSectionsHandedIn = loadMiscAnimationSections.handIn([](const SceneSection& section) { loadMiscSets(section, sceneAnimationParts().targets()); });

[[maybe_unused]] const bool resetMainAnimationForNewSceneHandedIn = resetMainAnimationForNewScene.handIn([]() { sceneAnimationParts().main.resetForSceneLoad(); });
[[maybe_unused]] const bool loadMainAnimationSectionHandedIn = loadMainAnimationSection.handIn([](const SceneSection& section) { loadMainSet(section, sceneAnimationParts().targets()); });

[[maybe_unused]] const bool stopBackgroundLoopHandedIn = stopBackgroundLoop.handIn([]() { sceneAnimationParts().sounds.stopBackgroundLoop(); });
[[maybe_unused]] const bool resetSoundPlayForNewSceneHandedIn = resetSoundPlayForNewScene.handIn([]() { sceneAnimationParts().sounds.resetForSceneLoad(); });

}  // namespace zv
