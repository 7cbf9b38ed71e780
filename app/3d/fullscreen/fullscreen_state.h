// What the full-screen chat keeps for the whole run: the settings read at its set-up, the
// pictures it loaded, the scene on the full screen, the frame's state and the typed text.
#pragma once

#include <QImage>

#include "3d/fullscreen/full_frame.h"
#include "3d/fullscreen/full_scene.h"
#include "3d/fullscreen/fullscreen_settings.h"
#include "3d/fullscreen/typed_text.h"
#include "platform/handed_in.h"

namespace zv::fullscreen {

struct FullscreenState {
    bool ready = false;  // the one-time set-up has run
    FullscreenSettings settings;
    three_d::TextureId alphaMask = 0;        // "\Images\FullAlpha1.jpg"
    QImage alphaPicture;                     // the same picture, which every frame picture is combined with
    three_d::TextureId alphaBackground = 0;  // "\Images\FullAlphaBG1.jpg"
    three_d::TextureId black = 0;            // "\Images\black.jpg"
    FullScene scene;
    FullFrameState frame;
    TypedText typed;
};

// The program's full-screen state, made at first use.
FullscreenState& fullscreenState();

// One frame of the program's full-screen window (its frame timer's tick).
inline constinit zv::HandedIn<void()> drawProgramFrame{"drawProgramFrame"};
// The information window closed without starting the mode: the menu's switch goes back off.
inline constinit zv::HandedIn<void()> cancelStart{"cancelStart"};

}  // namespace zv::fullscreen
