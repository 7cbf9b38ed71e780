// The 3D room: its build-up, one frame, and the handlers of its window's timers and keys. The
// level, the avatars and the window come in through room_scene.h, so the whole room runs on the
// recording back-end in tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "3d/engine/engine3d.h"
#include "3d/shared/opening_steps.h"
#include "3d/shared/text_wrap.h"
#include "3d/room/avatar_behaviour.h"
#include "3d/room/face_follow.h"
#include "3d/room/orbit_camera.h"
#include "3d/room/room_chat_input.h"
#include "3d/room/room_input.h"
#include "3d/room/room_scene.h"
#include "3d/room/room_state.h"

namespace zv::room {

// The overlay fonts: "inmessage" for the typed line, "outmessage" for the reply.
inline constexpr const char* kTypedFontName = "inmessage";
inline constexpr const char* kReplyFontName = "outmessage";

// Keyboard scan codes of the edit-mode keys.
inline constexpr int kScanF5 = 63;
inline constexpr int kScanF6 = 64;
inline constexpr int kScanF12 = 88;

class Room {
public:
    struct Parts {
        three_d::Engine3D& engine;
        three_d::ViewportId viewport;
        RoomState& state;
        RoomLevel& level;
        RoomAvatars& avatars;
        RoomControls& controls;
        std::function<double()> random;  // uniform, 0 <= x < 1
        // Lets pending window events and timers run (the frame's yield).
        std::function<void()> pumpEvents;
        // The lines broken to fit a width in a font (text_wrap.h); a line without a blank that is
        // too wide comes back empty, asking for the typed box to be emptied.
        std::function<three_d::WrappedText(const std::string& text, const std::string& font, int16_t width)> wordWrap;
        std::function<void(int& x, int& y)> cursor;  // the pointer on the screen
        // Hands a typed line to the chat turn; false when it may not go yet.
        std::function<bool(const std::string& line)> lineEntered;
    };
    explicit Room(Parts parts);
    ~Room();

    // Builds the room (each step runs on when one before it fails). It does not draw.
    void build();
    // The same build as a list of short steps, to run in order; the room is built once the last
    // has run (state.loading is up from the first until then). The steps work on this room.
    three_d::OpeningStepList buildSteps();
    // The window shown again after a close, which stopped its timers: the avatars live on as the
    // build-up left them.
    void resume();
    void loadFonts();
    // Stands the companion on the ground under her and the user 7 units above it.
    void standCharactersOnLand();
    // One frame: draw, let events run, move the camera and the avatars.
    void frame();
    // The frame's picture, presented: sky, land, grass, skeletons, both avatars, placed objects,
    // the level editor's step and the text. Speech draws it between frames so that a new mouth
    // weight shows at once while the rest of the room stays as it was.
    void draw();

    RoomSkeletons skeletons() const { return skeletons_; }
    // The part of the room's view where an avatar stands, as shares of the view's width and height
    // from its top left, from the camera's pose and the bones of its skeleton as they stand; none
    // when it is not built or not before the camera.
    struct ViewArea {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    std::optional<ViewArea> avatarArea(bool companion);
    three_d::ViewportId viewport() const { return viewport_; }
    // The room window was made again with a new viewport: the camera moves over to it.
    void setViewport(three_d::ViewportId viewport);
    OrbitCamera& camera() { return camera_; }
    CameraControl& cameraControl() { return *cameraControl_; }
    AvatarBehaviour& behaviour() { return behaviour_; }
    RoomChatInput& chatInput() { return chatInput_; }

private:
    void editModeKeys();
    void drawOverlay();
    void step(const char* method, const std::function<void()>& statement);

    Parts p_;
    three_d::ViewportId viewport_;
    RoomSkeletons skeletons_;
    OrbitCamera camera_;
    RoomMousePoll poll_;
    std::unique_ptr<CameraControl> cameraControl_;
    AvatarBehaviour behaviour_;
    FaceFollow face_;
    RoomChatInput chatInput_;
};

}  // namespace zv::room
