// The full-screen chat's typed text as it is drawn: the hidden box's text with a caret "|" that
// blinks at the insertion point. Plain C++; the window feeds it the box's changes and the caret
// timer's ticks.
#pragma once

#include <string>

namespace zv::fullscreen {

class TypedText {
public:
    // The box's text changed; true when the caret timer should run (the box holds text).
    bool onBoxChanged(const std::string& boxText);
    // One blink: the caret goes, or comes back at `insertionPoint` (characters before it).
    void onCaretTick(int insertionPoint);
    // The box refused a change: `words` are drawn in place of the text, without caret, until the
    // box changes again.
    void showNotice(std::string words);

    const std::string& text() const { return text_; }
    const std::string& shown() const { return shown_; }
    bool caretShown() const { return caretShown_; }

private:
    std::string text_;
    std::string shown_;
    bool caretShown_ = false;
    bool noticeShown_ = false;
};

}  // namespace zv::fullscreen
