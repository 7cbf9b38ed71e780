// One OGRE engine for all render checks (a process has one OGRE root).
#pragma once

#include <string>

#include "3d/engine/ogre_engine.h"

namespace zvgl {

// Nothing when no GL renderer starts (then the tests skip, saying why).
zv::three_d::OgreEngine3D* sharedEngine(std::string* why = nullptr);
void shutDownSharedEngine();

}  // namespace zvgl
