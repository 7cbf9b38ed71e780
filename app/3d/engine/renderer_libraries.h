// The GL renderer's libraries, loaded ahead on a thread of their own. Most of the renderer's start
// is loading them (mapping, relocating and running the constructors of OGRE's GL render system,
// the GL vendor library and the software renderer's driver with its compiler library), which
// needs no GL context: loaded ahead, the start on the interface thread finds them loaded and only
// makes its window and context. Nothing of them is run but their constructors.
#pragma once

#include <string>
#include <vector>

namespace zv::three_d {

// OGRE's GL render system, as its root loads it (the file without its ending).
std::string glRenderSystemPlugin();

// Starts loading them on a thread of its own when this process will draw with OGRE (the same
// choice as the engine's start). Once a process; later calls do nothing.
void loadRendererLibrariesAhead();
// Whether a loading started ahead is still running.
bool loadingRendererLibraries();
// Returns once a loading started ahead has ended (at once when none started).
void waitForRendererLibraries();
// The files the loading opened, in order (for tests: each is in the process from then on).
std::vector<std::string> rendererLibrariesLoaded();

}  // namespace zv::three_d
