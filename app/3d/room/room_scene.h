// The neighbours the 3D room builds on, as the room calls them: the level it stands in (the world
// builder's, a plain ground and sky until the level loader comes), the two avatars' bodies,
// garments and hair, and the room window's controls. The room's rules speak only these and the
// 3D engine, so every rule runs in tests on the recording back-end.
#pragma once

#include <optional>

#include "3d/engine/engine3d.h"

namespace zv::room {

using three_d::ObjectId;
using three_d::Vec3;

// The level: sky, landscape, grass, placed objects and the level editor's per-frame step.
class RoomLevel {
public:
    virtual ~RoomLevel() = default;
    // The build-up's steps, in the order it calls them.
    virtual void loadMaterials() = 0;
    virtual void loadLevel() = 0;      // the level file and its placed objects
    virtual void loadLandscape() = 0;  // sky and landscape
    virtual bool grassOn() = 0;
    virtual void placeGrass() = 0;
    virtual void populateEditor() = 0;  // the editor's lists and data
    // Ground height under (x, z).
    virtual float groundHeight(float x, float z) = 0;
    // Drawing, in the frame's order.
    virtual void renderSky() = 0;
    virtual void renderLandscape() = 0;
    virtual void renderGrass() = 0;
    virtual void renderPlacedObjects() = 0;  // objects loaded as actors are passed over
    // The world position of the placed object at an index, when it has a mesh.
    virtual std::optional<Vec3> placedObjectPosition(int index) = 0;
    // The editor's per-frame work while edit mode is on (guide lines, moving the selection).
    virtual void editorFrameStep(bool editModeOn) = 0;
};

// The two avatars' bodies, hair and garments, bound to the skeletons the room makes.
struct RoomSkeletons {
    ObjectId companion = 0;
    ObjectId user = 0;
};

class RoomAvatars {
public:
    virtual ~RoomAvatars() = default;
    // The build-up's steps, in the order it calls them. The materials come before the
    // skeletons (which wear the invisible shadow material); bodies, hair and garments after.
    virtual void loadMaterials() = 0;
    // The invisible material the skeleton actors wear ("Shadow1"); 0 when there is none.
    virtual three_d::MaterialId shadowMaterial() = 0;
    virtual void loadBodies(const RoomSkeletons& skeletons) = 0;
    virtual void loadHair(const RoomSkeletons& skeletons) = 0;
    virtual void loadTextures() = 0;
    virtual void loadClothes(const RoomSkeletons& skeletons) = 0;
    virtual void loadAppearance() = 0;  // the stored appearance of both avatars
    // Renders both bodies, the user's eyes, and every garment and hair worn, in the room's order.
    virtual void renderAvatars() = 0;
    // The companion's body, whose morph targets speech, the blink and the face move.
    virtual ObjectId companionBody() = 0;
    virtual ObjectId userBody() = 0;
    // For speech's frame of the companion: the engine object of a speech::SceneModel (0: none),
    // whether she wears a speech::Garment, and her hair type.
    virtual ObjectId companionModel(int sceneModel) { (void)sceneModel; return 0; }
    virtual bool companionWears(int garment) { (void)garment; return false; }
    virtual int companionHairType() { return 0; }
};

// The room window's controls that the rules reach.
class RoomControls {
public:
    virtual ~RoomControls() = default;
    virtual float innerWidth() = 0;  // pixels
    virtual void showLevelEditor(bool shown) = 0;
    // How far the shown level editor reaches over the view from its left edge (0 while hidden), so
    // that the room's texts start where they can be read.
    virtual float coveredLeft() = 0;  // pixels
    // The hidden text box the user types into.
    virtual std::string typedBoxText() = 0;
    virtual void clearTypedBox() = 0;
    virtual int caretPosition() = 0;  // characters from the start
    virtual void setCaretPosition(int position) = 0;
    // The room's timers.
    enum class Timer { Activity, Expression, Blink, Send, Fade, Caret };
    virtual void setTimer(Timer timer, bool on) = 0;
    virtual bool timerOn(Timer timer) = 0;
};

}  // namespace zv::room
