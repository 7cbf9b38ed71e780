// The program's icon for the desktop's menus: the character's head on a round backdrop.
#pragma once

#include <QImage>

namespace zv::sceneart {

QImage programIcon(int size);

}  // namespace zv::sceneart
