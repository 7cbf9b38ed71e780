// A scene as the full-screen chat draws it: the background as one engine texture and six overlay
// frame sets (character mouth, character blink, user mouth, user blink, misc and trigger
// animation), each frame combined with the alpha mask into the texture the frame step draws.
// Plain C++ over Engine3D; the scene's text and the pictures' folder come from the caller.
#pragma once

#include <QImage>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "3d/engine/engine3d.h"
#include "3d/fullscreen/text_positions.h"

namespace zv::fullscreen {

enum class OverlaySet { CharacterMouth, CharacterBlink, UserMouth, UserBlink, Misc, Trigger };
inline constexpr int kOverlaySetCount = 6;
// The misc and trigger tables hold at most this many frames.
inline constexpr int kMaxAnimationFrames = 501;

struct FrameSet {
    bool on = false;  // the scene has the set; the frame step draws only sets that are on
    // Index i holds frame i + 1: as loaded, and combined with the alpha mask.
    std::vector<three_d::TextureId> frames;
    std::vector<three_d::TextureId> combined;
    // Top-left corner and frame 01's size, in pixels of the background picture.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FullScene {
    three_d::TextureId background = 0;  // engine name "FullBG"
    int backgroundWidth = 0;            // pixels of the background picture
    int backgroundHeight = 0;
    std::string backgroundPath;         // as the scene names it under "Images\"
    std::array<FrameSet, kOverlaySetCount> sets;
    int miscFrameCount = 0;  // "MF=", or what the 2D scene's loader last set

    FrameSet& set(OverlaySet which) { return sets[static_cast<int>(which)]; }
    const FrameSet& set(OverlaySet which) const { return sets[static_cast<int>(which)]; }
};

// What a load needs: the engine, where a picture the scene names under "Images\" is on disk
// (empty: a name that would leave the folder), and the alpha mask every frame is combined with.
// The scene's mask colour (light grey) stays see-through on the full screen, as it does on the
// main window where a frame is laid over frame 01.
struct SceneLoadContext {
    three_d::Engine3D& engine;
    std::function<std::string(const std::string& imagesName)> picturePath;
    QImage alphaMask;
};

// Loads the scene text's background ("BG=") and frame sets into `scene` and takes its text
// positions. A set the text lacks is switched off and keeps its textures; "BG=" missing keeps the
// background. Every picture that would not load and every value that does not read is named in
// `problems`; the load goes on without it.
void loadFullScene(SceneLoadContext& context, std::string_view sceneText, FullScene& scene,
                   TextPositions& positions, std::vector<std::string>& problems);

// The file name of frame n (from 1) of a set: the base name, "0" and n below 10, then n itself,
// and the extension ("mouth", 7, ".bmp" gives "mouth07.bmp"; 100 gives "mouth100.bmp").
std::string frameFileName(std::string_view baseName, int frame, std::string_view extension);

}  // namespace zv::fullscreen
