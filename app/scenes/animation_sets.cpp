#include "scenes/animation_sets.h"

#include <algorithm>
#include <optional>
#include <string>

#include "scenes/scene_file.h"

namespace zv {

namespace {

// The keys that name each set.
constexpr std::string_view kTriggerSetKey = "TP=";
constexpr std::string_view kMiscSetKey = "MP=";
constexpr std::string_view kExtraSetKey = "EMA=";
constexpr std::string_view kMainSetKey = "MainAnimName=";

// A thrust speed of 10 is a factor of 1.
constexpr double kThrustSpeedUnit = 10.0;

// Takes the key's whole number when the scene gives one.
void takeWhole(std::string_view text, std::string_view key, int& target) {
    if (std::optional<int16_t> value = sceneWhole16Of(text, key)) target = *value;
}

std::optional<CycleSide> cycleSideOf(std::string_view text, std::string_view key) {
    std::optional<std::string> value = sceneValue(text, key);
    if (!value) return std::nullopt;
    if (*value == "Start") return CycleSide::Start;
    if (*value == "End") return CycleSide::End;
    return CycleSide::None;
}

MiscLoopMode miscModeOf(std::string_view text) {
    // An empty or missing mode plays back and forth; a mode the player does not know plays nothing.
    const std::string value = sceneValue(text, "MPL=").value_or(std::string());
    if (value == "Loop") return MiscLoopMode::Loop;
    if (value.empty() || value == "Pong") return MiscLoopMode::PingPong;
    return MiscLoopMode::Still;
}

MainLoopMode mainModeOf(std::string_view text) {
    const std::optional<std::string> value = sceneValue(text, "MainAnimLoop=");
    if (value == "Loop") return MainLoopMode::Loop;
    if (value == "Pong") return MainLoopMode::PingPong;
    return MainLoopMode::Still;
}

// A step interval from the scene; one below 0 never ticks, as 0 does.
void takeInterval(std::string_view text, std::string_view key, SceneTimers& timers, SceneTimer timer) {
    if (std::optional<int16_t> ms = sceneWhole16Of(text, key)) timers.setInterval(timer, std::max<int>(*ms, 0));
}

// Frame 01 is held and measured; the shown list is built from it and the count cut to what it holds.
int storeShownSet(FrameSetLoad& frames, const FrameSetName& set, int count, QSize frameSize, ImageList& list) {
    const int stored = loadShownFrames(frames, set, std::max(count, 0), frameSize, kAnimationListKey, list);
    return std::min(count, stored);
}

struct BoxedFrame01 {
    FrameSetName name;
    QSize size;
};

// Frame 01 of a set shown directly in an overlay box: the box gets it unscaled, and its size and
// place from it and the set's position keys.
BoxedFrame01 loadBoxedFrame01(const SceneSection& section, std::string_view value, std::string_view xKey,
                              std::string_view yKey, SceneBox box) {
    FrameSetLoad& frames = section.frames;
    BoxedFrame01 first{frames.nameOf(value), {}};
    const std::optional<double> x = sceneNumberOf(section.text, xKey);
    const std::optional<double> y = sceneNumberOf(section.text, yKey);
    const bool loaded = frames.loadFrame(first.name, 1);
    first.size = frames.measureHeld();
    // Without its frame 01 the box shows nothing, where it stood.
    section.boxes.setPicture(box, frames.held());
    if (loaded)
        section.boxes.setPlace(box, overlayBoxPlace(section.boxes.place(box), first.size, x, y, frames.measures()));
    return first;
}

}  // namespace

bool loadTriggerSet(const SceneSection& section, const AnimationSetTargets& to) {
    TriggerPictureState& trigger = to.state.trigger;
    const std::optional<std::string> value = sceneValue(section.text, kTriggerSetKey);
    if (!value) {
        trigger.frameCount = -1;
        return false;
    }
    section.panel.enableAlternatePicture(true);
    const BoxedFrame01 first = loadBoxedFrame01(section, *value, "TPx=", "TPy=", SceneBox::Trigger);
    takeInterval(section.text, "TS=", to.timers, SceneTimer::TriggerPlayer);
    takeWhole(section.text, "TF=", trigger.frameCount);
    // -1 stands for "no trigger picture": no count goes below it.
    trigger.frameCount = std::max(trigger.frameCount, -1);
    ImageList& list = to.lists.trigger;
    const int stored = loadShownFrames(section.frames, first.name, std::max(trigger.frameCount, 0), first.size,
                                       kTriggerListKey, list);
    trigger.frameCount = std::min(trigger.frameCount, stored);
    if (section.frames.measures().resizesShownSets()) {
        if (std::optional<QImage> resized = list.at(1)) section.boxes.setPicture(SceneBox::Trigger, *resized);
    }
    section.boxes.setVisible(SceneBox::Trigger, true);
    return true;
}

void loadMiscSets(const SceneSection& section, const AnimationSetTargets& to) {
    MiscAnimationState& misc = to.state.misc;
    const std::string_view text = section.text;
    if (const std::optional<std::string> value = sceneValue(text, kMiscSetKey)) {
        const BoxedFrame01 first = loadBoxedFrame01(section, *value, "MPx=", "MPy=", SceneBox::Misc);
        takeWhole(text, "MR=", misc.rarity);
        takeWhole(text, "MD=", misc.delaySeconds);
        misc.delayAfterFrame = -1;
        takeWhole(text, "MDA=", misc.delayAfterFrame);
        misc.mode = miscModeOf(text);
        misc.pauseAt = cycleSideOf(text, "MPLT=").value_or(CycleSide::None);
        takeWhole(text, "MF=", misc.frameCount);
        takeInterval(text, "MS=", to.timers, SceneTimer::MiscPlayer);
        misc.frameCount = storeShownSet(section.frames, first.name, misc.frameCount, first.size, to.lists.misc);
        showListPosition(to.lists.misc, kAnimationListKey, 1, section.boxes, SceneBox::Misc);
        section.boxes.setVisible(SceneBox::Misc, true);
        to.misc.start();
    }

    const std::optional<std::string> extra = sceneValue(text, kExtraSetKey);
    if (!extra) {
        // Without an extra animation a cycle never pauses at its start or end either.
        misc.extraAt = CycleSide::None;
        misc.pauseAt = CycleSide::None;
        to.lists.extra.clear();
        return;
    }
    const FrameSetName name = section.frames.nameOf(*extra);
    takeWhole(text, "EMAF=", misc.extraFrameCount);
    takeWhole(text, "EMAR=", misc.extraRarity);
    if (std::optional<CycleSide> at = cycleSideOf(text, "EMAFl=")) misc.extraAt = *at;
    // The extra frames take the size measured last, the misc set's frame 01 when the scene has one.
    section.frames.loadFrame(name, 1);
    misc.extraFrameCount =
        storeShownSet(section.frames, name, misc.extraFrameCount, section.frames.lastFrameSize(), to.lists.extra);
}

void loadMainSet(const SceneSection& section, const AnimationSetTargets& to) {
    MainAnimationState& main = to.state.main;
    const std::string_view text = section.text;
    const std::optional<std::string> value = sceneValue(text, kMainSetKey);
    if (!value) {
        main.loaded = false;
        main.talkAt = CycleSide::None;
        to.main.stop();
        to.main.stopPause();
        return;
    }
    const FrameSetName name = section.frames.nameOf(*value);
    takeWhole(text, "MainAnimF=", main.frameCount);
    takeWhole(text, "MainAnimD=", main.delaySeconds);
    if (std::optional<CycleSide> at = cycleSideOf(text, "MainAnimDS=")) main.pauseAt = *at;
    takeWhole(text, "MainAnimR=", main.rarity);
    takeInterval(text, "MainAnimS=", to.timers, SceneTimer::MainPlayer);
    takeWhole(text, "MainAnimRS=", main.speedRarity);
    takeWhole(text, "MainAnimRSSMin=", main.speedMinMs);
    takeWhole(text, "MainAnimRSSMax=", main.speedMaxMs);
    main.talkAt = cycleSideOf(text, "MainAnimTalk=").value_or(CycleSide::None);
    main.mode = mainModeOf(text);
    main.mouthsPause = sceneValue(text, "MainAnimMPause=") != "No";
    if (!sceneHas(text, "VThrustSpeed=")) main.thrustSpeedFactor = 1.0;
    else if (std::optional<int16_t> thrust = sceneWhole16Of(text, "VThrustSpeed="))
        main.thrustSpeedFactor = *thrust / kThrustSpeedUnit;

    section.frames.loadFrame(name, 1);
    const QSize frameSize = section.frames.measureHeld();
    main.frameCount = storeShownSet(section.frames, name, main.frameCount, frameSize, to.lists.main);
    main.loaded = true;
    to.main.start();
    if (main.mouthsPause) {
        section.boxes.setVisible(SceneBox::CharacterMouth, false);
        section.boxes.setVisible(SceneBox::UserMouth, false);
    }
}

}  // namespace zv
