#include "3d/room/room_chat_input.h"

#include <algorithm>
#include <utility>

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
    noticeShown_ = false;
    const std::string boxText = controls_.typedBoxText();
    // The rule acts on the change the key makes, as that key goes down: at its release the keys
    // typed since would be in the box too. A box the program empties starts nothing.
    if (state_.typedTextFade < 50 && !boxText.empty()) {
        controls_.setTimer(Timer::Fade, false);
        state_.typedTextFade = 50;
        const std::string before = boxBefore_;
        if (before.empty()) controls_.clearTypedBox();
        else controls_.setTypedBoxText(before);
        state_.typedText = before;
        state_.typedTextShown = withCaret(state_.typedText, controls_.caretPosition());
        freshLine_ = true;
        return;
    }
    boxBefore_ = boxText;
    state_.typedText = boxText;
    if (!state_.typedText.empty()) controls_.setTimer(Timer::Caret, true);
}

void RoomChatInput::onKeyReleased(int keyCode) {
    // The key whose letter was refused lets go after the words went up.
    if (noticeShown_ && keyCode != KeysPressedHere::kEnterKey) return;
    if (std::exchange(freshLine_, false) || !state_.typedText.empty())
        state_.typedTextShown = withCaret(state_.typedText, controls_.caretPosition());
    else
        state_.typedTextShown.clear();
    if (keyCode != KeysPressedHere::kEnterKey) return;
    controls_.setTimer(Timer::Caret, false);
    state_.typedTextShown = withoutCaret(state_.typedTextShown);
    controls_.setTimer(Timer::Fade, true);
    if (enterPressed_) enterPressed_();
    controls_.setTimer(Timer::Caret, false);
}

void RoomChatInput::onCaretTick() {
    if (noticeShown_) return;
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
    controls_.setTimer(Timer::Fade, false);
    state_.typedTextFade = 50;
    // Enter took the line out of the box; what is there now was typed after it, and comes back
    // with its caret at the next blink.
    state_.typedTextShown = state_.typedText;
}

void RoomChatInput::showNotice(std::string words) {
    if (state_.typedTextFade < 50) {
        controls_.setTimer(Timer::Fade, false);
        state_.typedTextFade = 50;
    }
    state_.typedTextShown = std::move(words);
    state_.caretShown = false;
    noticeShown_ = true;
}

}  // namespace zv::room
