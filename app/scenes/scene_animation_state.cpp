/*
 * Fetches one composed animation frame and hands it to a scene box, touching the box only on
 * success.
 */
#include "scenes/scene_animation_state.h"

#include <optional>

namespace zv {

bool showListPosition(const ImageList& list, const char* key, int position, SceneBoxes& boxes, SceneBox box) {
    const std::optional<QImage> picture = list.overlay(key, position);
    if (!picture) return false;
    boxes.setPicture(box, *picture);
    return true;
}

}  // namespace zv
