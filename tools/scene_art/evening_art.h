// The second scene's picture: the character, seen closer, on a balcony at dusk.
#pragma once

#include <QImage>
#include <QSize>

#include "character_art.h"

namespace zv::sceneart {

inline constexpr QSize kEveningSize{800, 600};

Placement eveningCharacter();

QImage paintEvening(const CharacterPose& pose);

}  // namespace zv::sceneart
