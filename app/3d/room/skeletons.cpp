/*
 * Holds the animation tables of the two skeletons and builds an engine actor from either one. A
 * SkeletonModel carries a view of its table; loadSkeleton registers those ranges on the actor and
 * then finds its starting ranges by name. Both tables must therefore keep the names behind kTalk1
 * and kIdle1.
 */
#include "3d/room/skeletons.h"

#include "3d/avatars/avatar_state.h"

#include <array>
#include <string>

namespace zv::room {
namespace {

// Ranges may overlap or coincide: DanceAA1 ends at 2532 though DanceAA2 starts at 2524, and
// DanceAB1 repeats DanceAA1. The array size must follow the rows, since a size too large would
// leave ranges with empty names at the end.
constexpr std::array<AnimationRange, 29> kCompanionRanges{{
    {"DanceAA1", 1848, 2532},     {"DanceAA2", 2524, 2926},        {"DanceAA3", 2950, 3266},
    {"DanceAA4", 3270, 3656},     {"DanceAB1", 1848, 2532},        {"DanceAB2", 2524, 2926},
    {"DanceAB3", 2950, 3266},     {"DanceAB4", 3270, 3656},        {"DanceATwist1", 2329, 2399},
    {"DanceATwist2", 2903, 2959}, {"TalkAnim1-1", 0, 150},         {"TalkAnim1-2", 150, 225},
    {"TalkAnim1-3", 250, 400},    {"TalkAnim1-4", 400, 700},       {"TalkAnim1-Idle1", 700, 1020},
    {"TalkAnim1-Idle2", 700, 1020}, {"Walk1", 1032, 1072},         {"TurnLeft", 1081, 1141},
    {"TurnRight", 1155, 1228},    {"SitDown1", 1256, 1368},        {"SitDown1-Idle", 1369, 1534},
    {"SitDown1B-Idle", 1369, 1534}, {"SitDown2", 1557, 1590},      {"SitDown2-Idle", 1591, 1724},
    {"Swim1", 1725, 1804},        {"TalkAnim1-Idle3", 3655, 3810}, {"TalkAnim1-Idle4", 3820, 3975},
    {"Dildo1", 3983, 4012},       {"ShowCube1", 4013, 4073},
}};

// There is no entry for kTalk2 or kTalk3 here, so those names can be looked up only on the
// companion's skeleton.
constexpr std::array<AnimationRange, 6> kUserRanges{{
    {"SitDown1", 31, 165},
    {"TalkAnim1-Idle1", 355, 705},
    {"TalkAnim1-Idle2", 355, 705},
    {"Walk1", 401, 430},
    {"BeanBag1", 700, 800},
    {"TalkAnim1-1", 825, 1200},
}};

}  // namespace

const SkeletonModel& companionSkeletonModel() {
    // The range view points into a constant table that lives as long as the program, so the
    // returned reference stays valid.
    static const SkeletonModel model{"LisselAnimation1", "BeachAnims1.X", kCompanionRanges};
    return model;
}

const SkeletonModel& userSkeletonModel() {
    static const SkeletonModel model{"KestrumAnimation1", "KestrumAnim1.X", kUserRanges};
    return model;
}

three_d::ObjectId loadSkeleton(three_d::Engine3D& engine, const SkeletonModel& model,
                               three_d::MaterialId shadowMaterial, bool isUser) {
    using three_d::kAllGroups;
    const three_d::ObjectId actor = engine.createActor(std::string(model.actorName));
    engine.loadModel(actor, avatars::avatarFile(model.modelFile));
    engine.setMaterial(actor, shadowMaterial, kAllGroups);
    engine.setAlphaBlending(actor, true, kAllGroups);
    engine.setAlphaTest(actor, true, 0, kAllGroups);
    // Ranges go in before the lookups by name below, which need them.
    for (const AnimationRange& range : model.ranges)
        engine.addAnimationRange(actor, range.first, range.last, std::string(range.name));
    engine.setAnimationLooping(actor, false);
    engine.setRotation(actor, {0, 0, 0});
    if (isUser) engine.setPosition(actor, {50, 550, 0});
    // The blend towards the talk range is set up at a near-standstill speed; the idle range and
    // its speed, forty times higher at 0.004, come last and are what the actor is left with.
    engine.setAnimationSpeed(actor, 0.0001f);
    engine.blendToAnimationRange(actor, engine.animationRangeByName(actor, std::string(kTalk1)), 0.25f);
    engine.setAnimationEnabled(actor, true);
    engine.setAnimationLooping(actor, true);
    engine.playAnimationRange(actor, engine.animationRangeByName(actor, std::string(kIdle1)));
    engine.setAnimationSpeed(actor, kIdleSpeed);
    return actor;
}

}  // namespace zv::room
