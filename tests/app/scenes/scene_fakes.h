// Test doubles for the scene layer: the main window's boxes as a recorder, and a data folder of
// small synthetic pictures. A frame of a set is one solid colour; frames after 01 leave their left
// half in the mask colour, so a composed picture shows frame 01 on the left and its own frame on the
// right, and a test reads both by their pixels.
#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "program/program_state.h"
#include "scenes/frame_sets.h"
#include "scenes/image_list.h"
#include "scenes/scene_boxes.h"
#include "speech/face_animation.h"

namespace scenetest {

class RecordingBoxes final : public zv::SceneBoxes {
public:
    struct Box {
        QImage picture;
        QRect place;
        bool visible = false;
        int pictureChanges = 0;
    };
    std::map<zv::SceneBox, Box> boxes;

    Box& operator[](zv::SceneBox box) { return boxes[box]; }

    QImage picture(zv::SceneBox box) override { return boxes[box].picture; }
    void setPicture(zv::SceneBox box, const QImage& picture) override {
        boxes[box].picture = picture;
        ++boxes[box].pictureChanges;
    }
    QRect place(zv::SceneBox box) override { return boxes[box].place; }
    void setPlace(zv::SceneBox box, const QRect& place) override { boxes[box].place = place; }
    bool visible(zv::SceneBox box) override { return boxes[box].visible; }
    void setVisible(zv::SceneBox box, bool visible) override { boxes[box].visible = visible; }
};

class RecordingTimers final : public zv::speech::FaceTimers {
public:
    std::map<zv::speech::FaceTimer, bool> on;
    bool enabled(zv::speech::FaceTimer timer) override { return on[timer]; }
    void setEnabled(zv::speech::FaceTimer timer, bool enabled) override { on[timer] = enabled; }
};

// The colour of frame n of set `set` (1 to 9): distinct for every pair.
inline QRgb frameColour(int set, int frame) { return qRgb(20 * frame, 10 + 25 * set, 200 - 15 * frame); }

// The colours a picture shows in its left and right halves, sampled at mid height.
struct Halves {
    QRgb left = 0;
    QRgb right = 0;
    bool operator==(const Halves&) const = default;
};
inline Halves halvesOf(const QImage& picture) {
    const int y = picture.height() / 2;
    return {picture.pixel(1, y) & 0xFFFFFF, picture.pixel(picture.width() - 2, y) & 0xFFFFFF};
}
// What position p of a composed set shows: frame 01 on the left (F(p) = 1 fills it all), F(p) on the right.
inline Halves composedOf(int set, int frame) {
    return {frameColour(set, 1) & 0xFFFFFF, frameColour(set, frame) & 0xFFFFFF};
}

// A data folder in a temporary directory, made the program's, with pictures written into it.
class PictureFolder {
public:
    PictureFolder() { zv::programState().dataFolder = root() + "/"; }

    std::string root() const { return dir_.path().toStdString(); }

    // Writes a picture under "Images" (a relative name with "/").
    void write(const std::string& name, const QImage& picture) {
        const QString path = QString::fromStdString(root() + "/Images/" + name);
        QDir().mkpath(QFileInfo(path).path());
        picture.save(path, "BMP");
    }
    static QImage solid(QSize size, QRgb colour) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }
    // Frame n of a set: frame 01 solid, later frames with a mask-coloured left half.
    static QImage frame(int set, int n, QSize size) {
        QImage picture = solid(size, frameColour(set, n));
        if (n > 1)
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width() / 2; ++x) picture.setPixel(x, y, zv::kMaskColour);
        return picture;
    }
    // Frames first..last of a set named base + number + ".bmp".
    void writeFrames(const std::string& base, int set, int first, int last, QSize size) {
        for (int n = first; n <= last; ++n) write(base + zv::frameNumberText(n) + ".bmp", frame(set, n, size));
    }

    // A reader of the folder's files that notes each name it is asked for, relative to "Images".
    zv::PictureReader reader() {
        return [this](const std::string& path) {
            const std::string prefix = root() + "/Images/";
            reads.push_back(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
            return zv::readPictureFile(path);
        };
    }
    std::vector<std::string> reads;

private:
    QTemporaryDir dir_;
};

}  // namespace scenetest
