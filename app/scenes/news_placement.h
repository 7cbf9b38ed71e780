// Dragging the news picture with the left button, and keeping where it was dropped in the scene
// file ("NewsX=" and "NewsY=", main-window pixels), so the next load of the scene puts it there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/picture_area.h"
#include "scenes/scene_boxes.h"

namespace zv {

// The scene text with the news picture's place: each key's whole value replaced wherever the key
// stands, and a key the text lacks appended at its end as its own entry and line.
std::string withNewsPlace(std::string sceneText, int left, int top);

// Reads the scene file, puts the place in, writes it back whole (with one line end added) through a
// temporary file renamed over it, and leaves the written text, less that line end, in sceneText.
// False when the file cannot be read or written; nothing is changed then.
bool saveNewsPlace(const std::string& scenePath, int left, int top, std::string& sceneText);

class NewsDrag {
public:
    struct Parts {
        SceneBoxes& boxes;
        // The chat panel is raised above the picture, so the dragged picture passes under it.
        std::function<void()> raiseChatPanel;
        // Where the dropped place goes: the current scene file.
        std::function<void(int left, int top)> savePlace;
    };

    explicit NewsDrag(Parts parts);

    // Positions are the picture's own pixels.
    void onPressed(const PointerEvent& e);
    void onMoved(const PointerEvent& e);
    void onReleased(const PointerEvent& e);

private:
    Parts p_;
    int grabX_ = 0;
    int grabY_ = 0;
};

}  // namespace zv
