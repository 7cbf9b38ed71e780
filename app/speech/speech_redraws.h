// The immediate frames speech draws between the passes of the render loop, so that a new mouth
// weight shows at once: the talking head, the news reader's avatar, the dream view with its text,
// and the 3D room's whole picture (sky, land, both avatars, text: only her mouth changes). Each
// frame makes its own viewport active, clears it and presents, so it never disturbs the loop's
// next pass. The 3D layer supplies the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "speech/three_d_views.h"

namespace zv::speech {

// A colour as the 3D engine packs it.
using EngineColor = int32_t;

// The engine font the dream text is written in.
inline constexpr std::string_view kDreamFontName = "dreamoutmessage";

enum class SpeechTexture {
    FaceBackground,   // behind the face avatar, in the talking head and the news panel alike
    DreamBackground,
};

// The face views' models the speech-time frames render, and the companion's parts as the room's
// avatars name them.
enum class SceneModel {
    FaceAvatar,
    FaceHair,
    CompanionSkeleton,
    CompanionBody,
    CompanionPanties,
    CompanionNecklace,
    CompanionJeans,
    CompanionSneakerRight,
    CompanionSneakerLeft,
    CompanionSweater,
    CompanionSkirt,
    CompanionMarriageRing,
    CompanionHorns,
    CompanionDress,
    CompanionBra,
    CompanionLongHair,
    CompanionBobbedHair,
    CompanionCurlyHair,
};

// The companion's garments that can be put on and taken off (both sneakers go together).
enum class Garment { Jeans, Sneakers, Sweater, Skirt, MarriageRing, Horns, Dress, Bra };

// The companion's hair types as the room stores them; any other number wears no hair.
inline constexpr int kLongHair = 1;
inline constexpr int kBobbedHair = 2;
inline constexpr int kCurlyHair = 3;

struct PixelSize {
    float width = 0;
    float height = 0;
};

struct PixelRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Texture coordinates of the top-left and the bottom-right corner.
struct TextureRect {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

struct RgbColor {
    float red = 0;
    float green = 0;
    float blue = 0;
};

// The 3D engine as the speech-time frames use it. Calls on an object the engine never made may
// throw; the frames skip such a call and go on with the next.
class SpeechRedrawEngine {
public:
    virtual ~SpeechRedrawEngine() = default;

    virtual void setActiveViewport(View3D view) = 0;
    virtual void clear(EngineColor color) = 0;
    // The size in pixels of the window area the view draws into.
    virtual PixelSize viewSize(View3D view) = 0;
    // Stretched over rect, with the four corner colours in the engine's own order.
    virtual void drawTexture(SpeechTexture texture, const PixelRect& rect, const std::array<EngineColor, 4>& corners,
                             const TextureRect& coordinates) = 0;
    virtual void render(SceneModel model) = 0;
    virtual void present() = 0;
    // The room frame's whole picture, from its own viewport's clear to its present.
    virtual void drawRoomPicture() = 0;

    virtual void beginText() = 0;
    virtual void endText() = 0;
    virtual int32_t fontByName(std::string_view engineFontName) = 0;
    virtual PixelSize textSize(std::string_view text, int32_t fontId) = 0;
    virtual void drawText(std::string_view text, float x, float y, EngineColor color, int32_t fontId) = 0;
    // Each part from 0 to 1.
    virtual EngineColor rgba(float red, float green, float blue, float alpha) = 0;
    // The text broken with CR LF between words so that every line fits maxWidth pixels in the font.
    virtual std::string wordWrap(std::string_view text, std::string_view engineFontName, int16_t maxWidth) = 0;

    // The dream view's latest output and the colour it is written in.
    virtual std::string dreamText() = 0;
    virtual RgbColor dreamFontColor() = 0;
    // The wrapped dream text and its font, shared with the render loop and the dream feed.
    virtual std::string wrappedDreamText() = 0;
    virtual void setWrappedDreamText(const std::string& text) = 0;
    virtual int32_t dreamFontId() = 0;
    virtual void setDreamFontId(int32_t fontId) = 0;
};

// One immediate frame of the view's speech-time picture.
void redrawSpeechView(View3D view, SpeechRedrawEngine& engine);

// The 3D views whose redraw is the speech-time frame drawn with the engine; the 3D layer adds the
// rest of the views' interface.
class EngineDrawnViews : public ThreeDViews {
public:
    explicit EngineDrawnViews(SpeechRedrawEngine& engine) : engine_(engine) {}
    void redraw(View3D view) override { redrawSpeechView(view, engine_); }

private:
    SpeechRedrawEngine& engine_;
};

}  // namespace zv::speech
