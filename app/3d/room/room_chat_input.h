// Typing in the 3D room: the hidden text box's line drawn over the view with a blinking caret,
// the line that floats up and fades after Enter. The send step itself is the chat turn's.
#pragma once

#include <functional>
#include <string>

#include "3d/room/room_scene.h"
#include "3d/room/room_state.h"

namespace zv::room {

// typed with "|" inserted after the first `caret` characters.
std::string withCaret(const std::string& typed, int caret);

class RoomChatInput {
public:
    // `enterPressed` hands the line to the chat turn (stop a running search, start the response
    // clocks and the send timer).
    RoomChatInput(RoomState& state, RoomControls& controls, std::function<void()> enterPressed)
        : state_(state), controls_(controls), enterPressed_(std::move(enterPressed)) {}

    void onTextChanged();
    void onKeyReleased(int keyCode);  // 13 is Enter
    void onCaretTick();               // 500 ms
    void onFadeTick();                // 75 ms

private:
    RoomState& state_;
    RoomControls& controls_;
    std::function<void()> enterPressed_;
};

}  // namespace zv::room
