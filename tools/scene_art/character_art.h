// The scenes' character: a young woman's head and shoulders in flat shapes, painted in any pose
// the frame sets need. All her overlay frames are cut from whole paintings of her, so a frame's
// unchanged pixels equal the background's to the last bit.
#pragma once

#include <QPointF>
#include <QRect>

#include "mouth_art.h"

class QPainter;

namespace zv::sceneart {

// Where she stands: the centre of her head in scene pixels and her size (1: a face 244 wide).
struct Placement {
    QPointF headCentre;
    double scale = 1;
};

struct CharacterPose {
    MouthShape mouth = talkingMouths()[0];
    double lidClosure = 0;  // 0 eyes open .. 1 shut
    double browRaise = 0;   // 0 at rest .. 1 raised
};

void paintCharacter(QPainter& p, const Placement& at, const CharacterPose& pose);

// The overlay boxes in scene pixels: everything any mouth (or any eye and brow) pose changes
// lies inside them, with a margin.
QRect characterMouthBox(const Placement& at);
QRect characterEyesBox(const Placement& at);

}  // namespace zv::sceneart
