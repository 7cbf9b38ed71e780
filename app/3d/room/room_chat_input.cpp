#include "3d/room/room_chat_input.h"

#include <algorithm>

#include "controls/keys_pressed_here.h"

namespace zv::room {
namespace {

using Timer = RoomControls::Timer;

std::string withoutCaret(std::string text) {
    std::erase(text, '|');
    return text;
}

}  // namespace

std::string withCaret(const std::string& typed, int caret) {
    const std::size_t p = static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(typed.size())));
    return typed.substr(0, p) + "|" + typed.substr(p);
}

void RoomChatInput::onTextChanged() {
    state_.typedText = controls_.typedBoxText();
    if (!state_.typedText.empty()) controls_.setTimer(Timer::Caret, true);
}

void RoomChatInput::onKeyReleased(int keyCode) {
    if (!state_.typedText.empty()) {
        if (state_.typedTextFade < 50) {
            // A key while the last line still fades starts a fresh line: that key's character goes.
            controls_.clearTypedBox();
            state_.typedText.clear();
            controls_.setTimer(Timer::Fade, false);
            state_.typedTextFade = 50;
            controls_.setCaretPosition(std::min(controls_.caretPosition() + 1, static_cast<int>(state_.typedText.size())));
        }
        state_.typedTextShown = withCaret(state_.typedText, controls_.caretPosition());
    } else {
        state_.typedTextShown.clear();
    }
    if (keyCode != KeysPressedHere::kEnterKey) return;
    controls_.setTimer(Timer::Caret, false);
    state_.typedTextShown = withoutCaret(state_.typedTextShown);
    controls_.setTimer(Timer::Fade, true);
    if (enterPressed_) enterPressed_();
    controls_.setTimer(Timer::Caret, false);
}

void RoomChatInput::onCaretTick() {
    if (state_.caretShown) {
        state_.typedTextShown = withoutCaret(state_.typedTextShown);
        state_.caretShown = false;
        return;
    }
    state_.typedTextShown = state_.typedText.empty() ? std::string() : withCaret(state_.typedText, controls_.caretPosition());
    state_.caretShown = true;
}

void RoomChatInput::onFadeTick() {
    --state_.typedTextFade;
    if (state_.typedTextFade > 0) return;
    controls_.clearTypedBox();
    state_.typedText.clear();
    state_.typedTextShown.clear();
    controls_.setTimer(Timer::Fade, false);
    state_.typedTextFade = 50;
}

}  // namespace zv::room
