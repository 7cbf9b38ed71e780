// The room overlay's line breaking: a text that fits the width comes back as it is; otherwise its
// words, each keeping the blank after it, are laid into lines joined by CR LF, each line as long
// as still fits. A too-wide text without a blank comes back empty (the caller empties the typed
// box); a single too-wide word among others gets a line of its own.
#pragma once

#include <string>

#include "3d/engine/engine3d.h"

namespace zv::room {

std::string wrapToWidth(three_d::Engine3D& engine, const std::string& text, const std::string& fontName, int width);

}  // namespace zv::room
