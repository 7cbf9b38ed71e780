// The program's 3D views: the start and frames of view_start.h over the program's engine, its
// windows and its settings, the frame pump that replaces a busy render loop, and the 3D side of
// speech (mouth, blink, immediate frames).
#pragma once

#include <functional>

#include "3d/head/view_start.h"
#include "3d/shared/view_context.h"
#include "3d/shared/view_hooks.h"
#include "speech/three_d_views.h"

namespace zv::three_d {

// Each 3D window's hooks (view_hooks.h) are registered before the first 3D view starts (the face
// window and the news panel by this wiring itself).
// The talking head window's hooks: registered with the views' own, and by the window as it loads,
// so another view's close knows whether the head still shows.
void registerFaceWindow();
// The room's build-up and frame, and the dream view's frame, as their owners provide them.
void setRoomHooks(std::function<void()> buildRoom, std::function<void()> drawRoomFrame);
void setDreamFrameHook(std::function<void()> drawDreamFrame);

// The program's engine (started at its first use) and 3D state, which the 3D windows are made with.
const ViewContext& programViews();

// The program's context, made at first use (engine3D(), the windows above, the settings in use).
ThreeDContext& programThreeD();
// Starts the view threeDState().viewToStart names: what the menu's and the news window's 3D items
// call after showing their window. The opening's steps are queued on the program's opening steps
// and run one at a time as the program handles its events; the view shows once they are done.
void load3DScene();
// The program's queue of opening steps (the engine's set-up, the head's and the room's builds).
OpeningSteps& programOpeningSteps();
// Every opening step still waiting, now (what must have a view built before it goes on).
void finishOpeningsNow();
// What the first openings of the talking head and the room read is read and decoded on a thread of
// its own from now on, and a moment later, while the program idles after its start, the renderer
// starts: the openings then find both ready and the windows keep drawing. An opening before that
// reads what is not ready itself, as without preparation.
void prepareThreeDViewsAhead();
// From now on prepareThreeDViewsAhead does nothing (an unattended run that lists what it uses).
void readNothingAhead();

// The face profile "LastRun" from the head as it stands (every close of a face view).
void saveThreeDLook();
// The avatars' appearance file, when the room was built in this run (the exit's step).
void saveAvatarsLook();

// The news window is going: the viewport of its avatar panel goes first.
void releaseNewsViewport();

// The room's answers to speech: whether it was built, the morphs of its avatars' mouths, and its
// speech-time frame (the room's whole picture, presented).
struct RoomSpeechHooks {
    std::function<bool()> started;
    std::function<void(zv::speech::MorphTarget target, float weight)> setMorphWeight;
    std::function<void()> drawPicture;
};
void setRoomSpeechHooks(RoomSpeechHooks hooks);

// The 3D views as speech moves and redraws them: each speech event asks for a frame, which is
// drawn when the view's frame cap allows (frame_pacing.h).
zv::speech::ThreeDViews& programSpeechViews();

// A frame of the role's view asked for outside the frame pump (the dream feed's new sentence):
// drawn now when the view's cap allows, else as soon as it does; nothing while it is off screen.
void drawViewWhenDue(ViewRole role, std::function<void()> draw);

// The render loop is on and its frames come (what a view that shows relies on).
bool renderLoopRunning();

// Whether the program's talking head (face_avatar.h) was made (asking never makes it).
bool faceAvatarMade();
// Forgets the program's head, so the next use makes a new one (tests).
void resetFaceAvatarForTests();

}  // namespace zv::three_d

// Starts drawing the visible 3D windows once a frame while renderLoopOn holds, and returns at
// once: the frames come from a Qt timer, so events run between them. Clearing renderLoopOn ends
// the drawing at the next frame; a start while it runs changes nothing.
void runRenderLoop();
// Raises the render loop and starts it when any view it draws shows (after the full screen or the
// main menu paused it); with none shown it stays as it is.
void resumeRenderLoopForShownViews();

// Back to the state of a program that never opened a 3D view, its head made afresh (tests).
void resetThreeDStateForTests();
