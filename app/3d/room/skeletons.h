// The two avatars' skeleton actors: one long recorded animation each, cut into named ranges that
// the avatar behaviour plays by name. The skeletons are never seen; the bodies, garments and hair
// bound to them are.
#pragma once

#include <span>
#include <string_view>

#include "3d/engine/engine3d.h"

namespace zv::room {

struct AnimationRange {
    std::string_view name;
    float first;
    float last;
};

struct SkeletonModel {
    std::string_view actorName;  // the engine name
    std::string_view modelFile;  // in the avatars' folder (avatars::avatarFile)
    std::span<const AnimationRange> ranges;  // in the order they are added
};

const SkeletonModel& companionSkeletonModel();  // "LisselAnimation1", "BeachAnims1.X", 29 ranges
const SkeletonModel& userSkeletonModel();       // "KestrumAnimation1", "KestrumAnim1.X", 6 ranges

inline constexpr std::string_view kIdle1 = "TalkAnim1-Idle1";
inline constexpr std::string_view kIdle2 = "TalkAnim1-Idle2";
inline constexpr std::string_view kTalk1 = "TalkAnim1-1";
inline constexpr std::string_view kTalk2 = "TalkAnim1-2";
inline constexpr std::string_view kTalk3 = "TalkAnim1-3";
inline constexpr float kIdleSpeed = 0.004f;
inline constexpr float kTalkSpeed = 0.008f;

// Makes the skeleton actor, loads its model, makes it invisible with `shadowMaterial`, adds its
// ranges and starts the first idle looping. The user's skeleton alone is moved to (50, 550, 0).
three_d::ObjectId loadSkeleton(three_d::Engine3D& engine, const SkeletonModel& model,
                               three_d::MaterialId shadowMaterial, bool isUser);

}  // namespace zv::room
