/*
 * Runs one full-screen frame as a fixed series of guarded steps: input first, then the text
 * wrapping, the background, the overlays and the texts, and at last the present. The background's
 * fit yields the scale that places the overlays, so it has to come before them. Text positions,
 * wrapped texts and band textures live in FullFrameState and carry over from frame to frame. The
 * small rule functions at the end take plain numbers and touch no engine, while the drawing
 * helpers turn their results into engine calls.
 */
#include "3d/fullscreen/full_frame.h"

#include <QtCore/qnamespace.h>
#include <cmath>
#include <functional>

#include "3d/fullscreen/text_band.h"
#include "3d/shared/text_wrap.h"

namespace zv::fullscreen {

namespace {

using three_d::Engine3D;
using three_d::PixelRect;
using three_d::TextureId;

// The frame never stops on a failing statement: it is passed over and the frame goes on, so a
// fault shows at most as a missing part of one frame.
void step(const std::function<void()>& statement) {
    // A throw skips only the rest of its own statement; whatever that statement changed before the
    // throw stays changed.
    try {
        statement();
    } catch (...) {
    }
}

// Indexed by viseme number from 0, giving an index into the mouth set's seven frames, where 0 is
// frame 01. Viseme 7 arrives as visemeFrame 8, reads entry 7 and gives 6, which is frame 07.
constexpr int kMouthIndexOfViseme[22] = {0, 4, 4, 3, 3, 2, 2, 6, 6, 4, 6, 3, 3, 6, 5, 1, 6, 2, 1, 1, 2, 0};

// Gives texture 0 for no index, for one outside the table and for a frame that did not load;
// drawOverlay passes over 0, so callers need no check of their own.
TextureId entry(const FrameSet& set, std::optional<int> index) {
    if (!index || *index < 0 || *index >= static_cast<int>(set.combined.size())) return 0;
    return set.combined[static_cast<std::size_t>(*index)];
}

void drawOverlay(Engine3D& engine, const FrameSet& set, TextureId texture, double scale, bool characterMouth) {
    if (texture == 0) return;
    engine.drawPicture(texture, overlayRect(set, scale, characterMouth), three_d::TextureCorners{});
}

// The mouth's frame 01, and over it the frame the speaker's speech value gives while this mouth speaks.
void drawMouth(Engine3D& engine, const FrameSet& set, double scale, bool character, const LiveFace& live) {
    // Frame 01 is the base and is drawn whether or not anyone speaks.
    drawOverlay(engine, set, entry(set, 0), scale, character);
    if (live.speaker != (character ? Speaker::Character : Speaker::User)) return;
    const int speechInterface = character ? live.characterInterface : live.userInterface;
    // Stays empty for an interface other than 4 or 5 and for values out of range, which leaves
    // frame 01 showing alone.
    std::optional<int> index;
    if (speechInterface == 5) index = mouthIndexOfViseme(live.visemeFrame);
    else if (speechInterface == 4) index = mouthIndexOfLevel(live.mouthLevel);
    drawOverlay(engine, set, entry(set, index), scale, character);
}

// Later sets are drawn over earlier ones, so the order here is the stacking order. Each has a step
// of its own, so one failing set does not take the others with it. Misc and trigger frames count
// from 1 with 0 for none, hence the test above 0 and the index one lower.
void drawOverlays(Engine3D& engine, const FullScene& scene, double scale, const LiveFace& live) {
    const FrameSet& misc = scene.set(OverlaySet::Misc);
    const FrameSet& trigger = scene.set(OverlaySet::Trigger);
    const FrameSet& mouth = scene.set(OverlaySet::CharacterMouth);
    const FrameSet& userMouth = scene.set(OverlaySet::UserMouth);
    const FrameSet& userBlink = scene.set(OverlaySet::UserBlink);
    const FrameSet& blink = scene.set(OverlaySet::CharacterBlink);
    step([&] {
        if (misc.on && live.miscFrameShown > 0) drawOverlay(engine, misc, entry(misc, live.miscFrameShown - 1), scale, false);
    });
    step([&] {
        if (trigger.on && live.triggerFrame > 0) drawOverlay(engine, trigger, entry(trigger, live.triggerFrame - 1), scale, false);
    });
    step([&] {
        if (mouth.on) drawMouth(engine, mouth, scale, true, live);
    });
    step([&] {
        if (userMouth.on) drawMouth(engine, userMouth, scale, false, live);
    });
    step([&] {
        if (userBlink.on) drawOverlay(engine, userBlink, entry(userBlink, blinkIndexOf(live.blinkLevel[1])), scale, false);
    });
    step([&] {
        if (blink.on) drawOverlay(engine, blink, entry(blink, blinkIndexOf(live.blinkLevel[0])), scale, false);
    });
}

// Button 0 moves the reply and button 1 the typed text, by the mouse's movement rather than to its
// position; with both held, both move. The release is noticed on the first frame with neither
// button down, so the positions are saved once per drag and not on every frame.
void dragTexts(Engine3D& engine, FullFrameState& state, FrameHost& host) {
    const three_d::MouseState mouse = engine.mouseState();
    const bool replyButton = mouse.buttons[0];
    const bool typedButton = mouse.buttons[1];
    if (state.dragging && !replyButton && !typedButton) {
        state.dragging = false;
        host.saveTextPositions();
    }
    TextPositions& p = state.positions;
    if (typedButton) {
        p.typedX += static_cast<float>(mouse.dx);
        p.typedY += static_cast<float>(mouse.dy);
        state.dragging = true;
    }
    if (replyButton) {
        p.replyX += static_cast<float>(mouse.dx);
        p.replyY += static_cast<float>(mouse.dy);
        state.dragging = true;
    }
}

// A held key steps once per frame, and the tests stop it at the first and last row: with three
// scenes, Down acts on rows 0 and 1 but not on 2. The selected row is asked for again before the
// Up test, as the Down step may have changed it.
void stepScenes(Engine3D& engine, FrameHost& host) {
    if (engine.keyHeld(kNextSceneKey) && host.selectedScene() < host.sceneCount() - 1)
        host.stepToScene(host.selectedScene() + 1);
    if (engine.keyHeld(kPreviousSceneKey) && host.selectedScene() > 0) host.stepToScene(host.selectedScene() - 1);
}

// The lines of a wrapped text (its breaks are CR LF).
int lineCount(const std::string& text) {
    // Starts at 1, so an empty text counts as one line and callers can divide by the result.
    int lines = 1;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    return lines;
}

// The soft band under a text, so it reads over any picture (the band's picture is made once).
void drawBand(Engine3D& engine, FullFrameState& state, const std::string& text, float x, float y,
              const three_d::Rgba& color, three_d::FontId font) {
    if (text.empty()) return;
    const bool dark = darkBandBehind(color);
    TextureId& band = dark ? state.darkBand : state.lightBand;
    // Texture 0 means not made yet; the id is kept in the state, so later frames reuse the
    // picture.
    if (band == 0) band = engine.createTexture(bandPicture(dark), "");
    const three_d::PixelSize size = engine.textSize(text, font);
    // The pad follows the height of one line, so a long text does not get a wider border than a
    // short one.
    const float pad = bandPad(size.height / lineCount(text));
    for (const BandPiece& piece : bandPieces({x, y, x + size.width, y + size.height}, pad))
        engine.drawPicture(band, piece.rect, piece.corners);
}

void drawTexts(Engine3D& engine, FullFrameState& state) {
    TextPositions& p = state.positions;
    const three_d::FontId typedFont = engine.fontByName(kTypedFont);
    const three_d::FontId replyFont = engine.fontByName(kReplyFont);
    // The corrected corner is written back to the state, so it is also what the next drag starts
    // from and what gets saved.
    step([&] { keepOnScreen(p.typedX, p.typedY, engine.textSize(state.typedWrapped, typedFont), state.screenWidth, state.screenHeight); });
    step([&] { keepOnScreen(p.replyX, p.replyY, engine.textSize(state.replyWrapped, replyFont), state.screenWidth, state.screenHeight); });
    // Two texts over each other read as neither: the typed one steps aside while they would meet.
    float typedY = p.typedY;
    // Only the local typedY moves, so the typed text returns to its own place once the two no
    // longer meet. If measuring fails, typedY is still the text's own top.
    step([&] {
        if (state.typedWrapped.empty() || state.replyWrapped.empty()) return;
        const three_d::PixelSize typed = engine.textSize(state.typedWrapped, typedFont);
        const three_d::PixelSize reply = engine.textSize(state.replyWrapped, replyFont);
        const float gap = bandPad(typed.height / lineCount(state.typedWrapped)) + bandPad(reply.height / lineCount(state.replyWrapped));
        typedY = typedTopApart({p.typedX, p.typedY, p.typedX + typed.width, p.typedY + typed.height},
                               {p.replyX, p.replyY, p.replyX + reply.width, p.replyY + reply.height}, gap, state.screenHeight);
    });
    // Both bands go down before the text batch opens, so neither band can cover the other text's
    // words.
    step([&] { drawBand(engine, state, state.typedWrapped, p.typedX, typedY, state.colors.typed, typedFont); });
    step([&] { drawBand(engine, state, state.replyWrapped, p.replyX, p.replyY, state.colors.reply, replyFont); });
    // The draws between begin and end are guarded one by one, so a failing text still lets endText
    // close the batch.
    engine.beginText();
    step([&] { engine.drawText(state.typedWrapped, p.typedX, typedY, three_d::packColor(state.colors.typed), typedFont); });
    step([&] { engine.drawText(state.replyWrapped, p.replyX, p.replyY, three_d::packColor(state.colors.reply), replyFont); });
    engine.endText();
}

}  // namespace

int scanCodeOfKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape: return kEscapeKey;
        case Qt::Key_F2: return kBlinkOnKey;
        case Qt::Key_F3: return kBlinkOffKey;
        case Qt::Key_Up: return kPreviousSceneKey;
        case Qt::Key_Down: return kNextSceneKey;
        default: return 0;
    }
}

// A screen 768 high gives 1075.2, so 1075; one 1080 high gives 1512.
int fitWidth(int screenHeight) { return static_cast<int>(std::nearbyint(screenHeight / 500.0 * 700.0)); }

// Fits by height first and falls back to the width when the picture would be too wide. A 700 by
// 500 picture on 1920 by 1080 gets scale 2.16 and a rect reaching to 1512, 1080. On 1024 by 1280
// the height scale 2.56 would need 1792 pixels, so the scale becomes 1024 / 700, about 1.46, and
// the rect ends near 731.
std::optional<BackgroundFit> fitBackground(int screenWidth, int screenHeight, int backgroundWidth, int backgroundHeight) {
    if (backgroundWidth <= 0 || backgroundHeight <= 0) return std::nullopt;
    BackgroundFit fit;
    fit.scale = static_cast<double>(screenHeight) / backgroundHeight;
    if (backgroundWidth * fit.scale > screenWidth) {
        fit.scale = static_cast<double>(screenWidth) / backgroundWidth;
        fit.rect = {1, 1, static_cast<float>(screenWidth), static_cast<float>(backgroundHeight * fit.scale)};
    } else {
        fit.rect = {1, 1, static_cast<float>(fitWidth(screenHeight)), static_cast<float>(screenHeight)};
    }
    return fit;
}

PixelRect overlayRect(const FrameSet& set, double scale, bool characterMouth) {
    // The 2 are screen pixels, added after scaling, and the bottom edge does not move with them.
    const double top = set.y * scale + (characterMouth ? 2 : 0);
    return {static_cast<float>(set.x * scale), static_cast<float>(top), static_cast<float>((set.x + set.width) * scale),
            static_cast<float>((set.y + set.height) * scale)};
}

std::optional<int> mouthIndexOfViseme(int visemeFrame) {
    // This range keeps the table index below within 0 to 21.
    if (visemeFrame < 1 || visemeFrame > 22) return std::nullopt;
    return kMouthIndexOfViseme[visemeFrame - 1];
}

std::optional<int> mouthIndexOfLevel(int mouthLevel) {
    if (mouthLevel < 0 || mouthLevel > 6) return std::nullopt;
    return mouthLevel;
}

std::optional<int> blinkIndexOf(int blinkLevel) {
    if (blinkLevel < 0 || blinkLevel > 4) return std::nullopt;
    // Levels 0 and 1 both show the first frame, and level 4 shows index 3, the last of the four.
    return blinkLevel == 0 ? 0 : blinkLevel - 1;
}

// The comparisons are strict, so boxes exactly one gap apart do not meet. With the reply from 300
// to 400, a gap of 10 and a typed height of 50, the typed top becomes 240. With the reply from 40
// to 140 there is no room above (-20), so it becomes 150 if the screen is at least 200 high.
float typedTopApart(const three_d::PixelRect& typed, const three_d::PixelRect& reply, float gap, int screenHeight) {
    const bool meet = typed.left < reply.right + gap && reply.left < typed.right + gap && typed.top < reply.bottom + gap &&
                      reply.top < typed.bottom + gap;
    if (!meet) return typed.top;
    const float height = typed.bottom - typed.top;
    if (const float above = reply.top - gap - height; above >= 0) return above;
    if (const float below = reply.bottom + gap; below + height <= static_cast<float>(screenHeight)) return below;
    return typed.top;
}

// The left and top tests come last so that they win when the text is larger than the screen: 900
// wide on 800 gives -100, then 0, and the start of the text stays readable.
void keepOnScreen(float& x, float& y, three_d::PixelSize textSize, int screenWidth, int screenHeight) {
    if (screenWidth - textSize.width < x) x = screenWidth - textSize.width;
    if (screenHeight - textSize.height < y) y = screenHeight - textSize.height;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}

void drawFullscreenFrame(Engine3D& engine, FullFrameState& state, FullScene& scene, FrameHost& host) {
    step([&] { engine.setActiveViewport(host.viewport()); });
    step([&] { dragTexts(engine, state, host); });
    step([&] {
        if (host.typedBoxEnabled()) host.focusTypedBox();
    });
    step([&] { engine.clear(0); });
    step([&] {
        // Leaving does not return from here; the remaining steps of this frame still run.
        if (engine.keyHeld(kEscapeKey) && host.fullscreenOn()) host.leave();
    });
    step([&] {
        if (engine.keyHeld(kBlinkOnKey)) scene.set(OverlaySet::CharacterBlink).on = true;
        if (engine.keyHeld(kBlinkOffKey)) scene.set(OverlaySet::CharacterBlink).on = false;
    });
    // Scenes change before the background and overlays are drawn, as those read the scene
    // afterwards.
    step([&] { stepScenes(engine, host); });
    step([&] {
        // With the box disabled the last wrapped texts stay in the state and go on being drawn.
        if (!host.typedBoxEnabled()) return;
        three_d::WrappedText typed = three_d::wordWrapText(engine, host.typedTextShown(), kTypedFont, kWrapWidth);
        state.typedWrapped = typed.text;
        if (typed.clearTextBox) host.clearTypedBox();
        three_d::WrappedText reply = three_d::wordWrapText(engine, host.reply(), kReplyFont, kWrapWidth);
        state.replyWrapped = reply.text;
        if (reply.clearTextBox) host.clearTypedBox();
    });
    // Stays 1 when the scene has no background size; the overlays are then drawn at their own size
    // and place.
    double scale = 1;
    step([&] {
        const std::optional<BackgroundFit> fit =
            fitBackground(state.screenWidth, state.screenHeight, scene.backgroundWidth, scene.backgroundHeight);
        if (!fit) return;
        scale = fit->scale;
        engine.drawPicture(scene.background, fit->rect, three_d::TextureCorners{});
    });
    // Taken once, so all overlays of this frame follow the same moment.
    const LiveFace live = host.liveFace();
    drawOverlays(engine, scene, scale, live);
    step([&] { drawTexts(engine, state); });
    step([&] { engine.present(); });
}

}  // namespace zv::fullscreen
