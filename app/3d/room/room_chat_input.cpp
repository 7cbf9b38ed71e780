#include "3d/room/room_chat_input.h"

#include <algorithm>
#include <utility>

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

std::chrono::steady_clock::time_point RoomChatInput::now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void RoomChatInput::onReturnPressed() {
    const std::string line = controls_.typedBoxText();
    if (lineEntered_ && !lineEntered_(line)) return;
    // The fade draws the line as it went; the box is free for the next at once.
    controls_.setTimer(Timer::Caret, false);
    endFade();
    controls_.clearTypedBox();
    state_.typedText.clear();
    state_.typedTextShown = withoutCaret(line);
    noticeShown_ = false;
    fading_ = true;
    fadeStart_ = now();
    controls_.setTimer(Timer::Fade, true);
}

void RoomChatInput::onTextChanged() {
    noticeShown_ = false;
    state_.typedText = controls_.typedBoxText();
    if (state_.typedText.empty()) {
        // The line that fades stays as it went; a line erased goes at once.
        if (!fading_) state_.typedTextShown.clear();
        return;
    }
    // The key is the next line's first: the faded line gives way to it. What the box holds is drawn
    // at once, also while she answers, not at the key's release.
    if (fading_) endFade();
    state_.typedTextShown = withCaret(state_.typedText, controls_.caretPosition());
    state_.caretShown = true;
    controls_.setTimer(Timer::Caret, true);
}

void RoomChatInput::onKeyReleased(int keyCode) {
    (void)keyCode;
    // The line that fades stays as it went (the box is empty while it fades); the words about a
    // refused letter stay until the box changes.
    if (fading_ || noticeShown_) return;
    state_.typedTextShown = state_.typedText.empty() ? std::string() : withCaret(state_.typedText, controls_.caretPosition());
}

void RoomChatInput::onCaretTick() {
    if (noticeShown_ || fading_) return;
    if (state_.caretShown) {
        state_.typedTextShown = withoutCaret(state_.typedTextShown);
        state_.caretShown = false;
        return;
    }
    state_.typedTextShown = state_.typedText.empty() ? std::string() : withCaret(state_.typedText, controls_.caretPosition());
    state_.caretShown = true;
}

void RoomChatInput::onFadeTick() {
    if (!fading_) {
        controls_.setTimer(Timer::Fade, false);
        return;
    }
    const auto steps = (now() - fadeStart_) / kFadeStep;
    state_.typedTextFade = static_cast<int16_t>(std::clamp<decltype(steps)>(kFadeSteps - steps, 0, kFadeSteps));
    if (state_.typedTextFade > 0) return;
    endFade();
    state_.typedTextShown = state_.typedText.empty() ? std::string() : withCaret(state_.typedText, controls_.caretPosition());
}

void RoomChatInput::endFade() {
    fading_ = false;
    controls_.setTimer(Timer::Fade, false);
    state_.typedTextFade = kFadeSteps;
}

void RoomChatInput::showNotice(std::string words) {
    if (fading_) endFade();
    state_.typedTextShown = std::move(words);
    state_.caretShown = false;
    noticeShown_ = true;
}

}  // namespace zv::room
