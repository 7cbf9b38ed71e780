// The frame of a look program, run by hand under an X server: it takes one argument, the folder
// the PNG pictures are written into, and draws through the program's own OGRE layer.
#pragma once

#include <functional>
#include <string>

#include "3d/engine/ogre_engine.h"

namespace zvlook {

// Starts the Qt application (on the X display when there is one), makes the pictures' folder and
// the OGRE engine, whose messages go to stderr, and runs `look` with them; the engine is shut down
// after. The exit code: `look`'s, 2 for a wrong call, 1 when no renderer starts.
int lookMain(int argc, char** argv, const char* program,
             const std::function<int(zv::three_d::OgreEngine3D& engine, const std::string& out)>& look);

// Presents the frame drawn into `view` and saves its picture as out/name.png.
void savePicture(zv::three_d::OgreEngine3D& engine, zv::three_d::ViewportId view, const std::string& out,
                 const std::string& name);

}  // namespace zvlook
