// One frame of the full-screen chat, every 10 ms: the mouse drags the texts, the keys leave the
// mode, switch the character's blink and step through the scenes, the background is fitted to the
// screen, the overlays follow the live mouth, blink and animation state, and the two texts are
// wrapped, kept on the screen and drawn. Plain C++ over Engine3D and the host interface below, so
// tests run whole frames on the recording back-end.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "3d/engine/engine3d.h"
#include "3d/fullscreen/full_scene.h"
#include "3d/fullscreen/text_positions.h"
#include "program/speaker.h"

namespace zv::fullscreen {

// The engine keyboard's scan codes the frame tests.
inline constexpr int kEscapeKey = 1;
inline constexpr int kBlinkOnKey = 60;   // F2
inline constexpr int kBlinkOffKey = 61;  // F3
inline constexpr int kPreviousSceneKey = 200;  // Up arrow
inline constexpr int kNextSceneKey = 208;      // Down arrow
// The scan code the frame tests for a key of the window's keyboard (Qt::Key), 0 for the others.
int scanCodeOfKey(int qtKey);

inline constexpr const char* kReplyFont = "fulloutmessage";
inline constexpr const char* kTypedFont = "fullinmessage";
// The texts wrap at this width in pixels.
inline constexpr int kWrapWidth = 400;

// The live state of the main window the overlays follow.
struct LiveFace {
    Speaker speaker = Speaker::Nobody;  // whose mouth moves
    int visemeFrame = 0;            // the latest viseme + 1 (1 to 22)
    int mouthLevel = 0;             // the latest mouth level (0 to 6)
    int characterInterface = 5;     // speech interface of the character's voice, 4 or 5
    int userInterface = 5;          // the user's
    std::array<int, 2> blinkLevel{};  // the character's and the user's blink frame - 1
    int miscFrameShown = 0;         // the misc or extra animation's frame on show (from 1), 0: none
    int triggerFrame = 0;           // the trigger picture's frame on show (from 1), 0: none
};

struct TextColors {
    three_d::Rgba typed{1, 1, 1, 1};
    three_d::Rgba reply{1, 1, 1, 1};
};

// What the frame keeps and moves.
struct FullFrameState {
    int screenWidth = 0;   // pixels
    int screenHeight = 0;
    TextPositions positions;
    bool dragging = false;
    std::string typedWrapped;
    std::string replyWrapped;
    TextColors colors;
    // The soft bands behind the texts, made at the first frame that needs each.
    three_d::TextureId darkBand = 0;
    three_d::TextureId lightBand = 0;
};

// What the frame needs of the program around it.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    virtual three_d::ViewportId viewport() = 0;
    virtual bool typedBoxEnabled() = 0;
    virtual void focusTypedBox() = 0;
    virtual void clearTypedBox() = 0;
    virtual void saveTextPositions() = 0;
    virtual bool fullscreenOn() = 0;
    // Leaving: the frame timer stops, the box empties, the window hides and the mode is off; the
    // other 3D views' frames resume when one of them is open.
    virtual void leave() = 0;
    virtual int sceneCount() = 0;
    virtual int selectedScene() = 0;
    // The scene at that row of the scenes list becomes the selected and current one and is loaded,
    // on the main window and then on the full screen.
    virtual void stepToScene(int row) = 0;
    virtual LiveFace liveFace() = 0;
    virtual std::string typedTextShown() = 0;
    virtual std::string reply() = 0;
};

// One frame.
void drawFullscreenFrame(three_d::Engine3D& engine, FullFrameState& state, FullScene& scene, FrameHost& host);

// ---- the frame's rules, apart
// The width of a 7:5 picture as high as the screen (the height-fit width), halves to even.
int fitWidth(int screenHeight);
struct BackgroundFit {
    double scale = 1;       // what the overlays are scaled by
    three_d::PixelRect rect;  // where the background is drawn
};
// Nothing without a background size.
std::optional<BackgroundFit> fitBackground(int screenWidth, int screenHeight, int backgroundWidth, int backgroundHeight);
// Where an overlay of the set goes on the screen; the character's mouth sits 2 pixels lower at its top.
three_d::PixelRect overlayRect(const FrameSet& set, double scale, bool characterMouth);
// The mouth frame (index from 0) the viseme interface's frame number shows over frame 01; none
// outside 1 to 22.
std::optional<int> mouthIndexOfViseme(int visemeFrame);
// The mouth-shape interface's level 0 to 6 is the index itself; none outside.
std::optional<int> mouthIndexOfLevel(int mouthLevel);
// The blink frame (index from 0) of a blink level; none outside 0 to 4.
std::optional<int> blinkIndexOf(int blinkLevel);
// The text's corner moved back onto the screen: its right and bottom sides not past the edges,
// then its left and top not below 0.
void keepOnScreen(float& x, float& y, three_d::PixelSize textSize, int screenWidth, int screenHeight);
// The top at which the typed text (or the words of a refusal drawn in its place) is drawn so that
// it never covers her reply: its own top when the two boxes, each with `gap` round it, stand apart;
// else just above the reply, or just below it when there is no room above; its own top when the
// screen has room for neither. The place the user gave is not changed.
float typedTopApart(const three_d::PixelRect& typed, const three_d::PixelRect& reply, float gap, int screenHeight);

}  // namespace zv::fullscreen
