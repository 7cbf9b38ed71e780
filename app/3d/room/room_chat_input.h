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

    // A key that changes the box while the last line still fades starts a fresh line: that one
    // change is undone and the fade ends; every key after it stays.
    void onTextChanged();
    void onKeyReleased(int keyCode);  // 13 is Enter
    void onCaretTick();               // 500 ms
    // The fade's end takes the faded line off the screen; the box keeps what was typed since Enter.
    void onFadeTick();                // 75 ms
    // A letter the files have no place for was taken back out of the box: `words` stand where the
    // typed line is drawn (the line that still fades gives way to them) until the box changes again.
    void showNotice(std::string words);

private:
    RoomState& state_;
    RoomControls& controls_;
    std::function<void()> enterPressed_;
    // The box's text as of its last change, which a change during the fade goes back to.
    std::string boxBefore_;
    // A fresh line was started since the last key release, which then shows the caret alone.
    bool freshLine_ = false;
    bool noticeShown_ = false;
};

}  // namespace zv::room
