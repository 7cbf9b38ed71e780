/*
 * Holds the one SceneSounds all callers share, built on first use.
 */
#include "scenes/scene_sounds.h"

namespace zv {

SceneSounds& sceneSounds() {
    static SceneSounds sounds;
    return sounds;
}

}  // namespace zv
