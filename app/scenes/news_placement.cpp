#include "scenes/news_placement.h"

#include <algorithm>
#include <utility>

#include "scenes/scene_file.h"
#include "zv/files.h"
#include "zv/numbers.h"

namespace zv {

namespace {

constexpr std::string_view kNewsLeftKey = "NewsX=";
constexpr std::string_view kNewsTopKey = "NewsY=";
constexpr std::string_view kLineEnd = "\r\n";

// Replaces the value of every entry of key (up to its ";", or to the end of a text that has none);
// false when no entry has the key. A key's letters inside another entry's value are left alone.
bool replaceValues(std::string& text, std::string_view key, const std::string& value) {
    bool found = false;
    for (std::size_t at = findSceneEntry(text, key); at != std::string::npos; at = findSceneEntry(text, key, at)) {
        found = true;
        const std::size_t start = at + key.size();
        const std::size_t end = std::min(text.find(';', start), text.size());
        text.replace(start, end - start, value);
        at = start + value.size();
    }
    return found;
}

void putPlace(std::string& text, std::string_view key, int place) {
    const std::string value = plainNumberText(int32_t(place));
    if (!replaceValues(text, key, value)) text.append(key).append(value).append(";").append(kLineEnd);
}

}  // namespace

std::string withNewsPlace(std::string sceneText, int left, int top) {
    putPlace(sceneText, kNewsLeftKey, left);
    putPlace(sceneText, kNewsTopKey, top);
    return sceneText;
}

bool saveNewsPlace(const std::string& scenePath, int left, int top, std::string& sceneText) {
    std::string text;
    if (scenePath.empty() || !readTextFile(scenePath, text)) return false;
    text = withNewsPlace(std::move(text), left, top);
    if (!writeSceneText(scenePath, text)) return false;
    sceneText = std::move(text);
    return true;
}

NewsDrag::NewsDrag(Parts parts) : p_(std::move(parts)) {}

void NewsDrag::onPressed(const PointerEvent& e) {
    if (e.buttons != kLeftButton) return;
    grabX_ = e.x;
    grabY_ = e.y;
    if (p_.raiseChatPanel) p_.raiseChatPanel();
}

void NewsDrag::onMoved(const PointerEvent& e) {
    if (e.buttons != kLeftButton) return;
    // The grabbed point stays under the pointer.
    QRect place = p_.boxes.place(SceneBox::News);
    place.moveTo(place.left() + e.x - grabX_, place.top() + e.y - grabY_);
    p_.boxes.setPlace(SceneBox::News, place);
}

void NewsDrag::onReleased(const PointerEvent& e) {
    if (e.buttons != kLeftButton) return;
    const QRect place = p_.boxes.place(SceneBox::News);
    p_.savePlace(place.left(), place.top());
}

}  // namespace zv
