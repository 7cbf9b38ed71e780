#include "3d/fullscreen/typed_text.h"

#include <algorithm>
#include <utility>

namespace zv::fullscreen {

bool TypedText::onBoxChanged(const std::string& boxText) {
    text_ = boxText;
    noticeShown_ = false;
    // The caret is gone until the next blink.
    shown_ = boxText;
    return !boxText.empty();
}

void TypedText::onCaretTick(int insertionPoint) {
    if (noticeShown_) return;
    if (caretShown_) {
        // Every "|" goes, also those typed: they blink with the caret.
        std::erase(shown_, '|');
        caretShown_ = false;
        return;
    }
    if (text_.empty()) {
        shown_.clear();
    } else {
        const auto at = static_cast<std::size_t>(std::clamp(insertionPoint, 0, static_cast<int>(text_.size())));
        shown_ = text_.substr(0, at) + "|" + text_.substr(at);
    }
    caretShown_ = true;
}

void TypedText::showNotice(std::string words) {
    shown_ = std::move(words);
    caretShown_ = false;
    noticeShown_ = true;
}

}  // namespace zv::fullscreen
