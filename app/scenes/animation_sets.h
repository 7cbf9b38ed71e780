// The scene load's sections for the animated sets: the trigger picture ("TP="), the misc and extra
// animations ("MP=", "EMA=") and the main animation ("MainAnimName=", "VThrustSpeed="), each with
// its companion keys. Every number is read and checked here, once: a value that is no number keeps
// what the previous scene left, and a frame count never exceeds the frames that were stored.
#pragma once

#include "scenes/frame_sets.h"
#include "scenes/main_animation.h"
#include "scenes/misc_animation.h"
#include "scenes/scene_animation_state.h"
#include "scenes/scene_sections.h"
#include "scenes/scene_timers.h"

namespace zv {

struct AnimationSetTargets {
    SceneAnimationState& state;
    SceneAnimationLists& lists;
    SceneTimers& timers;
    MiscAnimation& misc;
    MainAnimation& main;
};

// True when the scene has a trigger picture: the set is built, its box shown and placed, and the
// alternate-picture switch enabled. Without "TP=" the scene has no trigger frames and nothing else
// changes.
bool loadTriggerSet(const SceneSection& section, const AnimationSetTargets& to);
// The misc set (its box shown at frame 01, its player started) and the extra set after it.
void loadMiscSets(const SceneSection& section, const AnimationSetTargets& to);
// The main animation: its frames stored and its player started; the mouths hide while it plays
// unless the scene keeps them.
void loadMainSet(const SceneSection& section, const AnimationSetTargets& to);

}  // namespace zv
