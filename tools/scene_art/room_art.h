// The default scene's picture: the character in a sunny room, a curtained window behind her, a
// candle on a shelf, and the user in a video-call card in the lower right corner. It is 1.4 times
// as wide as high, as the main window's scene picture is at every window size, so the loader's
// scaling to the picture's width shows it whole.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include "character_art.h"
#include "user_art.h"

namespace zv::sceneart {

inline constexpr QSize kRoomSize{1050, 750};
inline constexpr int kFlameFrames = 4;

// One moment of the room: everything that any frame of the scene changes.
struct RoomMoment {
    CharacterPose character;
    UserPose user;
    double curtainSway = 0;  // 0 hanging still .. 1 blown furthest into the room
    int flame = 0;           // 0 .. kFlameFrames - 1
};

Placement roomCharacter();
QRect roomUserCard();
QRect roomFlameBox();

QImage paintRoom(const RoomMoment& moment);

}  // namespace zv::sceneart
