// The steps every frame set of a scene load shares. A frame set is a numbered series of pictures
// under the data folder's "Images" folder, named by one scene key whose value is the file of frame
// 01 ("Mouths\talk01.bmp"): frame n's file is the text before the value's last "01", then n ("01"
// to "09", then "10", "11", ...), then the set's extension.
//
// One load passes every picture through one held picture, the way the frames are measured and
// resized. A frame file that does not load (missing, unreadable, no picture) is noted, for the load
// to tell, and never drawn as another picture: a missing frame is a see-through one of the set's
// size (all mask colour, so the frame 01 under it shows), and a set without its frame 01 is shown
// as none.
//
// Sizes: the scene scale is the scene picture's width over the background's width. Frames are
// resized to scale x the set's frame-01 size (each side rounded, halves to even); an overlay box
// takes its size from the unscaled frame 01 and its place from the set's two position values (in
// background pixels), both scaled. Without a measured background nothing is scaled and the boxes
// keep their size and place.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handed_in.h"
#include "scenes/image_list.h"
#include "scenes/scene_boxes.h"

namespace zv {

// Reads a picture file (a full path); a null picture when the file is missing or no picture.
using PictureReader = std::function<QImage(const std::string& path)>;
QImage readPictureFile(const std::string& path);
// A picture of `size` all in the mask colour: drawn over another, it lets that one show whole.
// Null for an empty size.
QImage seeThroughPicture(QSize size);

// The main window's scene boxes, implemented on the main window.
inline constinit zv::HandedIn<SceneBoxes&()> programSceneBoxes{"programSceneBoxes"};

// ---------------------------------------------------------------------------------------------
// Names

// The text before the last "01" of a set's value; nothing when the value holds no "01" (it names
// no numbered frames).
std::optional<std::string> frameSetBase(std::string_view value);
// ".jpg" when the value holds ".jpg", ".bmp" when it holds ".bmp" (that wins when it holds both),
// else `previous`: the extension the load's previous set chose (empty for the first set).
std::string frameSetExtension(std::string_view value, std::string_view previous);
// "01" to "09", then "10", "11", ...
std::string frameNumberText(int frame);

struct FrameSetName {
    std::string base;
    std::string extension;
    bool numbered = true;  // false: the value held no "01", so it names no frame file at all
    // Frame n's file relative to "Images" ("Mouths\talk03.bmp"); empty for a set that is not numbered.
    std::string frameFile(int frame) const {
        return numbered ? base + frameNumberText(frame) + extension : std::string();
    }
};

// ---------------------------------------------------------------------------------------------
// Measures

// The measures a load takes once: the scene picture's place (main-window pixels) and the width of
// the background as read from its file (0 while no background was measured).
struct SceneMeasures {
    QRect scenePlace;
    int backgroundWidth = 0;

    // A background of no width (none measured), or a scene picture of none, scales nothing.
    bool scaled() const { return backgroundWidth > 0 && scenePlace.width() > 0; }
    double scale() const { return scaled() ? double(scenePlace.width()) / backgroundWidth : 1.0; }
    // Directly shown sets (trigger, misc, extra, main animation) keep their frames as loaded when the
    // scene picture is exactly as wide as the background.
    bool resizesShownSets() const { return scaled() && scenePlace.width() != backgroundWidth; }
};

// A picture's size in the units the box formula starts from, per pixel at 96 dots per inch, and
// the factor the formula divides by, as the formula writes it: the two differ slightly, and the
// boxes keep that difference, and the pixel the formula subtracts.
inline constexpr double kHimetricPerPixel = 2540.0 / 96.0;
inline constexpr double kBoxUnitsPerPixel = 26.4444;

// scale x size, each side rounded to the nearest whole pixel, halves to even; `frameSize` itself
// when nothing is scaled.
QSize scaledFrameSize(QSize frameSize, const SceneMeasures& measures);
// An overlay box's place: width and height from the unscaled frame 01 (frame / 26.4444 x scale - 1,
// the frame measured in the formula's units), left and top the position values x scale plus the
// scene picture's left and top. A missing position value keeps that side of `current`; without a
// measured background the whole of `current` stays.
QRect overlayBoxPlace(const QRect& current, QSize frame01, std::optional<double> x, std::optional<double> y,
                      const SceneMeasures& measures);
// The picture at exactly `size`, every pixel taken from its nearest source pixel, so that the mask
// colour stays exact and no grey fringe shows around a composed frame.
QImage resizedFrame(const QImage& picture, QSize size);

// ---------------------------------------------------------------------------------------------
// One load's frame sets

class FrameSetLoad {
public:
    FrameSetLoad(PictureReader readPicture, SceneMeasures measures);

    SceneMeasures& measures() { return measures_; }
    const SceneMeasures& measures() const { return measures_; }

    // The name of the set a value gives, choosing its extension by the rule above (and keeping it
    // for the next set). A value without "01" gives a set whose every frame is a missing one.
    FrameSetName nameOf(std::string_view value);

    // The picture held last.
    const QImage& held() const { return held_; }
    // Another step's picture becomes the one held (the background, once scaled).
    void hold(const QImage& picture) { held_ = picture; }
    // Loads a file under "Images" into the held picture. A file that does not load (or an empty
    // name, or one that would leave the folder) leaves nothing held, and a named file that does not
    // load is noted. True when it loaded.
    bool loadImage(std::string_view imagesName);
    bool loadFrame(const FrameSetName& set, int frame) { return loadImage(set.frameFile(frame)); }
    // The held picture's size becomes the frame size of the set being loaded, and the frame size
    // measured last in this load (sets that measure none use it).
    QSize measureHeld();
    QSize lastFrameSize() const { return lastFrameSize_; }
    // Resizes the held picture to `size` when the load scales and the size is not empty; with
    // nothing held, a see-through picture of `size` is held.
    const QImage& resizeHeld(QSize size);
    // The held picture, or a see-through one of `size` when nothing is held.
    const QImage& heldOrSeeThrough(QSize size);
    // The pictures of this load that did not load (full paths, each once, in the order met).
    void noteUnread(const std::string& path);
    const std::vector<std::string>& unreadFiles() const { return unread_; }

private:
    PictureReader readPicture_;
    SceneMeasures measures_;
    QImage held_;
    std::string extension_;
    QSize lastFrameSize_;
    std::vector<std::string> unread_;
};

// ---------------------------------------------------------------------------------------------
// Building a set's list

// Composed sets (mouths, blinks): frames first..last of the set into `scratch` at their own
// positions, each resized to `scaledSize`; frame 01 carries `key`.
void loadScratchFrames(FrameSetLoad& load, const FrameSetName& set, int first, int last, QSize scaledSize,
                       const std::string& key, ImageList& scratch);
// Position firstPosition + i of `target` receives scratch frame table[i] drawn over the scratch
// frame keyed `key`; the first of them carries `firstKey` (empty: none). An add past the list's
// end, or of a frame the scratch list lacks, is skipped.
void composeFrames(const ImageList& scratch, const std::string& key, std::span<const int> table, int firstPosition,
                   const std::string& firstKey, ImageList& target);

// Directly shown sets: `list` is emptied; the held picture (the set's frame 01, already loaded)
// goes in at position 1 with `key`, then frames 1 to count at positions 2 to count + 1. Every
// picture is resized to scale x frameSize when the measures resize shown sets, and stored as loaded
// otherwise. Returns how many frames follow position 1, which is `count` unless no picture was
// held at all.
int loadShownFrames(FrameSetLoad& load, const FrameSetName& set, int count, QSize frameSize, const std::string& key,
                    ImageList& list);

// ---------------------------------------------------------------------------------------------
// A composed set with an overlay box, from its key to its composed list

struct BoxedSetRule {
    std::string_view key;   // "ZM="
    std::string_view xKey;  // "ZMx="
    std::string_view yKey;  // "ZMy="
    SceneBox box;
    std::string listKey;    // "ZMT": frame 01 in the scratch list, position 1 in the target
    int frameCount;         // frames 01 to frameCount
    std::span<const int> table;  // F(p) for positions 1, 2, ...
};

// When the text holds the rule's key: the target and scratch lists are emptied, frame 01 is loaded
// and measured, the box gets the unscaled frame 01 and its size and place, then the resized frame
// 01; the other frames follow, and positions 1.. of the target are composed from the table. The
// box is shown. Returns the frames' scaled size; nothing (and no change) without the key.
std::optional<QSize> loadBoxedSet(std::string_view sceneText, const BoxedSetRule& rule, FrameSetLoad& load,
                                  SceneBoxes& boxes, ImageList& target, ImageList& scratch);

}  // namespace zv
