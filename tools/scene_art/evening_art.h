// The second scene's picture: the character, seen closer, on a balcony at dusk; 1.4 times as wide
// as high, as the scene picture is.
#pragma once

#include <QImage>
#include <QSize>

#include "character_art.h"

namespace zv::sceneart {

inline constexpr QSize kEveningSize{840, 600};

Placement eveningCharacter();

QImage paintEvening(const CharacterPose& pose);

}  // namespace zv::sceneart
