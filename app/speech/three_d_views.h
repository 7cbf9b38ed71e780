// What speech and the face animation need of the 3D views: which of them are live and visible,
// the mouth and blink weights of the avatars, and one immediate frame of a view so that a new
// weight shows at once, between the passes of the render loop. The 3D layer implements it; tests
// record the calls.
#pragma once

#include <string_view>

namespace zv::speech {

enum class View3D {
    Face,   // the talking-head window
    News,   // the news reader's avatar panel
    Dream,  // the dream view
    Room,   // the 3D room window
};

// The morph targets speech moves, one open (jaw) and one pucker (lips) weight per avatar, and the
// talking head's blink.
enum class MorphTarget {
    FaceOpen,
    FacePucker,
    FaceBlink,
    CompanionOpen,
    CompanionPucker,
    UserOpen,
    UserPucker,
};

// The name the avatar's model carries for the target ("Face1Ahh", "CharAOoh", ...).
std::string_view morphTargetName(MorphTarget target);

class ThreeDViews {
public:
    virtual ~ThreeDViews() = default;
    virtual bool renderLoopOn() = 0;   // the blocking render loop draws the visible views
    virtual bool faceLipSyncOn() = 0;  // the talking head's mouth follows speech
    virtual bool faceLoaded() = 0;     // the talking head's model is loaded
    virtual bool roomStarted() = 0;    // the 3D room has been built
    virtual bool viewVisible(View3D view) = 0;
    // Weights run from 0 to 1. A model that was never made ignores the call.
    virtual void setMorphWeight(MorphTarget target, float weight) = 0;
    // One immediate frame of the view's speech-time picture.
    virtual void redraw(View3D view) = 0;
    // One frame of the 3D room as its own loop draws it, then pending events run once.
    virtual void drawRoomFrame() = 0;
};

}  // namespace zv::speech
