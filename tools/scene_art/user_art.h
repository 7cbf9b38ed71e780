// The user's figure: a small second person in a video-call card in a corner of the room, whose
// mouth moves when the user's line is spoken and whose eyes blink now and then.
#pragma once

#include <QPointF>
#include <QRect>

#include "mouth_art.h"

class QPainter;

namespace zv::sceneart {

struct UserPose {
    MouthShape mouth = talkingMouths()[0];
    double lidClosure = 0;
};

// The card's place in scene pixels; the figure sits in it.
void paintUserCard(QPainter& p, const QRect& card, const UserPose& pose);

QRect callerMouthBox(const QRect& card);
QRect callerEyesBox(const QRect& card);

}  // namespace zv::sceneart
