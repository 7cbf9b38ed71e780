// What the 3D room shares with the rest of the program: the flags and counters that the room's
// frame, its timers, the chat turn and speech all read and write. One instance, roomState(); the
// room's own rules take it by reference so tests build their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zv::chat {
enum class RoomMoment;
}

namespace zv::room {

// The avatars' postures. Only the first is ever reached; the talk reaction and the neck turn test
// for the others as well.
inline constexpr std::string_view kStandingIdling = "Standing+Idling";
inline constexpr std::string_view kStandingTalking = "Standing+Talking";
inline constexpr std::string_view kWalking = "Walking";
inline constexpr std::string_view kSitting = "Sitting";

// What the orbit camera aims at.
inline constexpr std::string_view kTargetCompanion = "CharA";
inline constexpr std::string_view kTargetPlacedObject = "Model";

// The companion's smile: rises to full, stays until a timer lowers it.
struct SmileRamp {
    bool active = false;
    float weight = 0;  // 0 to 1000: the smile morph weight times 1000
    bool full = false;
    bool lowering = false;
};

// The companion's right eyebrow, raised after a quiet while.
struct BrowIdle {
    bool counting = false;
    int16_t waitSeconds = 0;  // seconds since the last reply, stops at 15
    bool raising = false;
    int16_t heldSeconds = 0;  // seconds counted once waitSeconds is 15
    bool up = false;
    bool lowering = false;
    int16_t weight = 0;  // 0 to 1000
};

// The mouse as the camera step read it last: position, the three buttons, the wheel's position.
struct RoomMouse {
    int x = 0;
    int y = 0;
    bool buttons[3] = {false, false, false};  // left, right, middle
    int32_t wheel = 0;
};

struct RoomState {
    bool loading = false;  // the build-up runs
    bool started = false;  // the room has been built once; never cleared

    // Chat overlay.
    std::string replyText;  // the reply being or last spoken; empty until the first
    int16_t replyTextFade = 25;
    float replyTextHeight = 0;  // pixels, measured by the last frame
    std::string typedText;      // the hidden text box as of its last change
    std::string typedTextShown;  // typedText as drawn, with the caret "|" while it shows
    int16_t typedTextFade = 50;  // 50 at rest; counts down while a sent line fades
    bool caretShown = false;     // shared with the full-screen chat's caret

    // Camera.
    int32_t cameraHeightOffset = 100;
    bool editModeOn = false;
    std::string cameraTarget{kTargetCompanion};
    RoomMouse mouse;
    int32_t previousWheel = 0;
    int32_t selectedObject = 0;  // the level editor's selection, for a "Model" target

    // Avatars.
    bool companionTalkRequest = false;
    bool userTalkRequest = false;
    std::string companionPosture{kStandingIdling};
    std::string userPosture{kStandingIdling};
    SmileRamp smile;
    BrowIdle brow;
    int16_t blinkStep = 0;
    int16_t blinkDirection = 1;  // 1 closing, 0 opening
};

RoomState& roomState();

// ---- What the chat turn and speech tell the room (each acts on roomState()).

// The chat turn's moments: a turn begins (a raised brow comes down), ends (the quiet count starts
// again), its reply starts to be spoken (the companion's talk request) and has been shown (the
// reply overlay at rest, the typed text emptied).
void followChatTurn(chat::RoomMoment moment);
// Speech starts a reply: the overlay shows it from the next frame.
void setRoomReplyText(const std::string& text);
// Speech starts the user's own line: the user's avatar talks.
void requestUserAvatarTalk();

}  // namespace zv::room
