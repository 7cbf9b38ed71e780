// Setting the 3D engine up once a run, starting a 3D view (talking head, news avatar, dream view,
// room) and drawing one pass of the render loop. Plain C++ over Engine3D and the windows'
// interface below, so tests run it on the recording back-end with recorded windows.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "3d/engine/engine3d.h"
#include "3d/engine/prepared_files.h"
#include "3d/head/face_avatar.h"
#include "3d/head/face_profiles.h"
#include "3d/shared/frame_pacing.h"
#include "3d/shared/opening_steps.h"
#include "3d/shared/three_d_state.h"
#include "program/settings_file.h"

namespace zv::three_d {

// What the 3D views need of the windows around them. The program's answers come from its
// windows; tests record.
class ThreeDWindows {
public:
    virtual ~ThreeDWindows() = default;
    // The drawing area the role's viewport binds to, loading its window hidden when need be;
    // nullptr when the program has no such window.
    virtual RenderHost* viewHost(ViewRole role) = 0;
    // The role's window is on screen: shown and not minimised (the news role: the news window,
    // whose panel may be covered).
    virtual bool viewShown(ViewRole role) = 0;
    // The keyboard focus is in the role's drawing area (the head turns only then).
    virtual bool viewHasFocus(ViewRole role) = 0;
    // The full-screen window covers the whole screen.
    virtual void placeFullScreenWindow() = 0;
    // The news window uncovers its avatar panel.
    virtual void widenNewsWindow() = 0;
    // The head is built: the face window's caption says so.
    virtual void showFaceLoaded() = 0;
    // Builds the 3D room (its first start).
    virtual void buildRoom() = 0;
    // One frame of the room into its viewport; one frame of the dream view into its viewport.
    virtual void drawRoomFrame() = 0;
    virtual void drawDreamFrame() = 0;
    // A message for the user (a profile or texture set that did not load).
    virtual void tell(const std::string& message) = 0;
};

// What a start reads of the settings.
struct ThreeDSettings {
    std::string dataFolder;  // on disk, ending in "/"
    DreamFontSpec dreamFont;
    std::string dreamBackgroundPath;  // as the settings store it
};

// Everything a start and a pass work on.
struct ThreeDContext {
    Engine3D& engine;
    ThreeDWindows& windows;
    ThreeDState& state;
    FaceAvatar& face;
    FaceSliders& sliders;
    ThreeDSettings settings;
};

// Creates the engine's shared objects (viewports on the five windows, the dream font, three
// lights, the materials "hair1", "red" and "mat2") and raises renderLoopOn and engineReady. Steps
// that fail are passed over; the flags rise anyway. Nothing once engineReady is up.
void setUpEngine(ThreeDContext& context);
// The same set-up as steps (the windows' drawing areas, each viewport, the rest); each passes over
// once engineReady is up.
OpeningStepList engineSetUpSteps(ThreeDContext& context);

// Binds a viewport to the role's window when it has none (a window loaded again after it went),
// sized as the set-up sizes them. 0 when the program has no such window.
ViewportId ensureViewport(ThreeDContext& context, ViewRole role);

// Builds the talking head once a run: the start texture set's pictures, the face, the hair, the
// profile "LastRun" (missing at a first start: the defaults stay, silently), the captions.
void buildTalkingHead(ThreeDContext& context);
// The same build as steps (the start set's pictures, the background, the face, the hair, "LastRun"
// and the captions); faceLoaded rises with the last and lowers faceBuilding.
OpeningStepList talkingHeadBuildSteps(ThreeDContext& context);

// What the talking head's first opening reads, in the order it reads it, to be read ahead: the
// start set's pictures, the background, the face and its targets, the hair, what "LastRun" names
// (its background, hair and texture set) and the dream picture every start of a face view loads.
PreparationList talkingHeadFilesToPrepare(const ThreeDSettings& settings);

// Starts the view state.viewToStart names (None starts as Head does). `runLoop` starts the render
// loop (for every view but the dream view, which the running loop draws).
void startThreeDView(ThreeDContext& context, const std::function<void()>& runLoop);
// The same start as steps, the view read from state.viewToStart now. Set-up steps come only while
// the engine is not set up, the head's build only while the head is neither built nor being built
// (faceBuilding rises here); viewStarted rises here for every view but the room, whose build is
// the windows' (buildRoom, which may put its own steps next).
OpeningStepList threeDViewOpeningSteps(ThreeDContext& context, std::function<void()> runLoop);

// ---- the render loop's pass
// How a drag with the left button turns the head: pitch (x) up and down within ±45, yaw (y)
// wrapping at ±180, and the look weight of the side for a yaw within 30 degrees.
struct HeadTurn {
    Vec3 rotation;
    std::optional<float> lookLeft;   // "Face1LookLeft"
    std::optional<float> lookRight;  // "Face1LookRight"
};
// Nothing when the left button is up.
std::optional<HeadTurn> turnHead(const Vec3& rotation, const MouseState& mouse);

// The order a pass draws the views in.
inline constexpr ViewRole kPassOrder[] = {ViewRole::Face, ViewRole::News, ViewRole::Dream, ViewRole::Room};
// One pass: the face window, the news panel (each while shown and the head is built), the dream
// view, the room. False (nothing drawn) when renderLoopOn is off.
bool renderPass(ThreeDContext& context);
// The same pass as the frame pump draws it: only the views that are due (frame_pacing.h); a view
// that is not shown, or the head before it is built, is off screen for the pacing.
bool pacedPass(ThreeDContext& context, FramePacing& pacing, int64_t nowMs);
// How long until a view the pass draws is due with nothing changing: 0 when one is due now, -1
// when only a change brings one (or none is on screen).
int64_t msUntilNextPass(ThreeDContext& context, const FramePacing& pacing, int64_t nowMs);
// Whether a pass draws the role's view now (shown, and for the head views the head built), and its
// frame as a pass draws it.
bool passDraws(ThreeDContext& context, ViewRole role);
void drawPassFrame(ThreeDContext& context, ViewRole role);
// One frame of the head into the role's viewport (face or news), head turning included.
void drawHeadFrame(ThreeDContext& context, ViewRole role);

}  // namespace zv::three_d
