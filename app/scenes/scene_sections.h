// The sections of a scene load that build the scene's animations: the trigger picture, the misc and
// extra animations and the main animation. The scene loader calls them in its fixed order: each
// reset among the loader's resets (before the alternate-picture switch is unticked), each section
// after the user's blink set. Their state and timers belong to the animations; the shell's scene
// animation wiring (shell/scene_animation_wiring.cpp) defines these functions over them.
#pragma once

#include <string>
#include <string_view>

#include "platform/handed_in.h"

namespace zv {

struct CurrentScene;
class FrameSetLoad;
class SceneBoxes;

// The scenes panel's controls a scene load sets.
class ScenePanelControls {
public:
    virtual ~ScenePanelControls() = default;
    // The alternate-picture switch: unticked at every load (its handler runs as for a click), then
    // enabled only for a scene with an alternate or a trigger picture.
    virtual void untickAlternatePicture() = 0;
    virtual void enableAlternatePicture(bool enabled) = 0;
    virtual void applySkin(const std::string& skinName) = 0;
    virtual void setHue(int hue) = 0;
};

// What a section of the load works with.
struct SceneSection {
    std::string_view text;      // the scene file's text
    FrameSetLoad& frames;       // the load's measures, held picture and frame-set names
    SceneBoxes& boxes;
    CurrentScene& scene;        // altPictureAvailable: a trigger picture also counts
    ScenePanelControls& panel;  // a trigger picture enables the alternate-picture switch
};

// Trigger picture: its player off, no frame shown, the next run opens.
inline constinit zv::HandedIn<void()> resetTriggerPictureForNewScene{"resetTriggerPictureForNewScene"};
inline constinit zv::HandedIn<void(const SceneSection& section)> loadTriggerPictureSection{"loadTriggerPictureSection"};

// Misc and extra animations: players off, first frame, rising, no rarity, no pause.
inline constinit zv::HandedIn<void()> resetMiscAnimationsForNewScene{"resetMiscAnimationsForNewScene"};
inline constinit zv::HandedIn<void(const SceneSection& section)> loadMiscAnimationSections{"loadMiscAnimationSections"};

// Main animation: first frame, rising.
inline constinit zv::HandedIn<void()> resetMainAnimationForNewScene{"resetMainAnimationForNewScene"};
inline constinit zv::HandedIn<void(const SceneSection& section)> loadMainAnimationSection{"loadMainAnimationSection"};

}  // namespace zv
