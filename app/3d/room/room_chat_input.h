// Typing in the 3D room: the hidden text box's line drawn over the view with a blinking caret,
// and the line Return sends floating up and fading. The send step itself is the chat turn's.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "3d/room/room_scene.h"
#include "3d/room/room_state.h"

namespace zv::room {

// typed with "|" inserted after the first `caret` characters.
std::string withCaret(const std::string& typed, int caret);

class RoomChatInput {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // How long a sent line takes to fade, and the step its height and alpha move by.
    static constexpr std::chrono::milliseconds kFadeStep{75};
    static constexpr int16_t kFadeSteps = 50;

    // `lineEntered` hands a line to the chat turn (which stops a running search, starts the response
    // clocks and the send timer); false when it may not go, and it then stays in the box.
    RoomChatInput(RoomState& state, RoomControls& controls, std::function<bool(const std::string& line)> lineEntered,
                  Clock clock = {})
        : state_(state), controls_(controls), lineEntered_(std::move(lineEntered)), clock_(std::move(clock)) {}

    // Return went down: the box's line goes to the chat turn at once, before any key typed after
    // it reaches the box, and its copy fades; the box is emptied for what follows.
    void onReturnPressed();
    // A key typed while the last line fades ends the fade: the line it starts is drawn instead.
    void onTextChanged();
    void onKeyReleased(int keyCode);
    void onCaretTick();  // 500 ms
    // The fade follows the clock from Return on, however late its ticks come; at its end the faded
    // line leaves the screen.
    void onFadeTick();  // 75 ms
    // A letter the files have no place for was taken back out of the box: `words` stand where the
    // typed line is drawn (the line that still fades gives way to them) until the box changes again.
    void showNotice(std::string words);

    bool fading() const { return fading_; }
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    std::chrono::steady_clock::time_point now() const;
    void endFade();

    RoomState& state_;
    RoomControls& controls_;
    std::function<bool(const std::string& line)> lineEntered_;
    Clock clock_;
    bool fading_ = false;
    std::chrono::steady_clock::time_point fadeStart_{};
    bool noticeShown_ = false;
};

}  // namespace zv::room
