// The windows the menus can open (program/window_list.h) and how each is found.
#pragma once

#include "program/window_list.h"

namespace zv {
class Form;
}

// The enumerator's own name ("Options"), for traces and tests.
const char* menuWindowName(MenuWindow window);
// The window, loaded first if need be.
zv::Form& menuWindow(MenuWindow window);
