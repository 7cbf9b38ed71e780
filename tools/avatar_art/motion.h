// Key-framed motion of the two skeletons: one long animation per skeleton, laid out so that the
// named ranges the room cuts from it hold what their names say. Idle and talk ranges start and
// end on the resting pose, so the room's blends and loops run smoothly.
#pragma once

#include <string>
#include <vector>

#include "rig.h"
#include "3d/xfile/xfile_writer.h"

namespace avatar_art {

// The pose of a skeleton at a frame of its animation.
Pose poseAt(const Rig& rig, float frame);
// The resting pose: arms relaxed at the sides, hands soft.
Pose restPose(const Rig& rig);

// The skeleton file: the rig, a tiny mesh naming every bone, and the animation.
zv::xfile::Document skeletonDocument(const Rig& rig);

// How a turn of a bone is written as a key (the format's quaternion order and sense).
std::array<float, 4> keyRotation(Quat q);

}  // namespace avatar_art
