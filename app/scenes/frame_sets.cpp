/*
 * Turns the picture names in a scene's text into numbered lists of frames and sizes the overlay
 * boxes to match. FrameSetLoad carries the state of one load: the picture held, the size measured
 * last, the extension in use and the paths that did not load. Loading replaces the held picture;
 * measuring, resizing and storing then work on it, so the order of these calls matters. Face sets
 * go through a scratch list and are composed over their frame 01, while shown sets are stored
 * frame by frame.
 */
#include "scenes/frame_sets.h"

#include <algorithm>
#include <cmath>

#include "platform/imaging.h"
#include "scenes/scene_file.h"

namespace zv {

namespace {

int nearestPixel(double v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even

// One side of an overlay box from the frame's pixels, by the formula's units and its lost pixel.
double boxSide(int framePixels, double scale) {
    // The pixel comes off after scaling, so it is one pixel at every scale.
    return framePixels * kHimetricPerPixel / kBoxUnitsPerPixel * scale - 1;
}

void addPicture(ImageList& list, int position, const QImage& picture, const std::string& key) {
    if (!picture.isNull()) list.add(position, picture, key);
}

}  // namespace

QImage readPictureFile(const std::string& path) {
    if (path.empty()) return {};
    // Decoded whole: a picture cut short is no picture rather than one half drawn.
    return wholePicture(path);
}

QImage seeThroughPicture(QSize size) {
    if (size.isEmpty()) return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kMaskColour);
    return picture;
}

std::optional<std::string> frameSetBase(std::string_view value) {
    // The last "01" counts, so "set01/face01.bmp" gives "set01/face" and digits in a folder name
    // do no harm.
    const std::size_t at = value.rfind("01");
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(value.substr(0, at));
}

std::string frameSetExtension(std::string_view value, std::string_view previous) {
    // A value with neither extension keeps the previous one; with both, ".bmp" wins because it is
    // tested last. The test minds letter case.
    std::string extension(previous);
    if (value.find(".jpg") != std::string_view::npos) extension = ".jpg";
    if (value.find(".bmp") != std::string_view::npos) extension = ".bmp";
    return extension;
}

std::string frameNumberText(int frame) {
    std::string digits = std::to_string(frame);
    return frame >= 0 && frame < 10 ? "0" + digits : digits;
}

QSize scaledFrameSize(QSize frameSize, const SceneMeasures& measures) {
    if (!measures.scaled()) return frameSize;
    const double scale = measures.scale();
    // Each side rounds on its own: at scale 1.5 a frame of 31 by 33 gives 46.5 and 49.5, stored as
    // 46 by 50.
    return {nearestPixel(scale * frameSize.width()), nearestPixel(scale * frameSize.height())};
}

QRect overlayBoxPlace(const QRect& current, QSize frame01, std::optional<double> x, std::optional<double> y,
                      const SceneMeasures& measures) {
    // Without scaling the box stays exactly where it is, and x and y are not used.
    if (!measures.scaled()) return current;
    const double scale = measures.scale();
    QRect place = current;
    place.setWidth(nearestPixel(boxSide(frame01.width(), scale)));
    place.setHeight(nearestPixel(boxSide(frame01.height(), scale)));
    // The size is set first because moving a QRect keeps its size. The scene's offset is added
    // unscaled: x = 10 at scale 1.5 with the scene's left at 100 gives 115. A missing coordinate
    // keeps the old edge.
    if (x) place.moveLeft(nearestPixel(*x * scale + measures.scenePlace.left()));
    if (y) place.moveTop(nearestPixel(*y * scale + measures.scenePlace.top()));
    return place;
}

QImage resizedFrame(const QImage& picture, QSize size) {
    if (picture.isNull() || size.isEmpty()) return picture;
    if (picture.size() == size) return picture;
    // Fast scaling copies existing pixels instead of blending them, so mask-coloured pixels keep
    // the exact mask colour.
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

FrameSetLoad::FrameSetLoad(PictureReader readPicture, SceneMeasures measures)
    : readPicture_(std::move(readPicture)), measures_(measures) {}

FrameSetName FrameSetLoad::nameOf(std::string_view value) {
    // The extension carries over from set to set, so the order in which sets are named matters. A
    // value without "01" gives an empty base and a false last field.
    extension_ = frameSetExtension(value, extension_);
    std::optional<std::string> base = frameSetBase(value);
    return FrameSetName{base.value_or(std::string()), extension_, base.has_value()};
}

bool FrameSetLoad::loadImage(std::string_view imagesName) {
    const std::string path = sceneMediaPath("Images", imagesName);
    QImage picture = path.empty() ? QImage() : readPicture_(path);
    // Nothing is held in place of a picture that did not load: no other picture stands in for it.
    held_ = std::move(picture);
    if (!held_.isNull()) return true;
    // An empty path means no file was tried, so there is nothing to note.
    if (!path.empty()) noteUnread(path);
    return false;
}

void FrameSetLoad::noteUnread(const std::string& path) {
    // The same frame can be asked for more than once in a load; each path is listed once, in the
    // order of first failure.
    if (std::find(unread_.begin(), unread_.end(), path) == unread_.end()) unread_.push_back(path);
}

const QImage& FrameSetLoad::heldOrSeeThrough(QSize size) {
    if (held_.isNull()) held_ = seeThroughPicture(size);
    return held_;
}

QSize FrameSetLoad::measureHeld() {
    // With nothing held this stores an empty size, replacing the earlier one. Loading alone does
    // not change the stored size.
    lastFrameSize_ = held_.size();
    return lastFrameSize_;
}

const QImage& FrameSetLoad::resizeHeld(QSize size) {
    if (held_.isNull()) return heldOrSeeThrough(size);
    if (measures_.scaled()) held_ = resizedFrame(held_, size);
    return held_;
}

void loadScratchFrames(FrameSetLoad& load, const FrameSetName& set, int first, int last, QSize scaledSize,
                       const std::string& key, ImageList& scratch) {
    for (int frame = first; frame <= last; ++frame) {
        load.loadFrame(set, frame);
        // Only frame 1 carries the key, by which composeFrames finds the picture to draw the
        // others over.
        addPicture(scratch, frame, load.resizeHeld(scaledSize), frame == 1 ? key : std::string());
    }
}

void composeFrames(const ImageList& scratch, const std::string& key, std::span<const int> table, int firstPosition,
                   const std::string& firstKey, ImageList& target) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // A table entry is a frame number and also its scratch position. For the eyebrows, entry 0
        // puts frame 1 at position 6 and entry 9 puts frame 9 at position 15. A frame that gives
        // no picture leaves its position unfilled.
        std::optional<QImage> picture = scratch.overlay(key, table[i]);
        if (picture) target.add(firstPosition + int(i), *picture, i == 0 ? firstKey : std::string());
    }
}

int loadShownFrames(FrameSetLoad& load, const FrameSetName& set, int count, QSize frameSize, const std::string& key,
                    ImageList& list) {
    const bool resize = load.measures().resizesShownSets();
    const QSize size = scaledFrameSize(frameSize, load.measures());
    auto stored = [&]() -> const QImage& { return resize ? load.resizeHeld(size) : load.heldOrSeeThrough(frameSize); };
    list.clear();
    // The caller must already hold frame 01: it becomes position 1, and the loop loads it again
    // for position 2. A count of 3 thus stores frames 1, 1, 2, 3 and returns 3.
    addPicture(list, 1, stored(), key);
    for (int frame = 1; frame <= count; ++frame) {
        load.loadFrame(set, frame);
        addPicture(list, frame + 1, stored(), {});
    }
    // Position 1 is not counted. Missing frames count when a see-through picture took their place,
    // which needs a size that is not empty.
    return list.size() > 0 ? list.size() - 1 : 0;
}

std::optional<QSize> loadBoxedSet(std::string_view sceneText, const BoxedSetRule& rule, FrameSetLoad& load,
                                  SceneBoxes& boxes, ImageList& target, ImageList& scratch) {
    std::optional<std::string> value = sceneValue(sceneText, rule.key);
    // Without the key the lists and the box are left untouched.
    if (!value) return std::nullopt;
    const FrameSetName set = load.nameOf(*value);
    const std::optional<double> x = sceneNumberOf(sceneText, rule.xKey);
    const std::optional<double> y = sceneNumberOf(sceneText, rule.yKey);
    target.clear();
    scratch.clear();
    // Without its frame 01 the set has no size, no place and nothing to draw the others over: its
    // box stays hidden, and the set is none.
    if (!load.loadFrame(set, 1)) {
        boxes.setVisible(rule.box, false);
        return std::nullopt;
    }
    const QSize frameSize = load.measureHeld();
    const QSize scaledSize = scaledFrameSize(frameSize, load.measures());
    boxes.setPicture(rule.box, load.held());
    boxes.setPlace(rule.box, overlayBoxPlace(boxes.place(rule.box), frameSize, x, y, load.measures()));
    boxes.setPicture(rule.box, load.resizeHeld(scaledSize));
    // Frame 1 goes in under the list key, since composing looks it up by that key; the loop
    // therefore starts at 2.
    addPicture(scratch, 1, load.held(), rule.listKey);
    for (int frame = 2; frame <= rule.frameCount; ++frame) {
        load.loadFrame(set, frame);
        addPicture(scratch, frame, load.resizeHeld(scaledSize), {});
    }
    composeFrames(scratch, rule.listKey, rule.table, 1, rule.listKey, target);
    boxes.setVisible(rule.box, true);
    // The scaled size goes back so that a following set can match it.
    return scaledSize;
}

}  // namespace zv
