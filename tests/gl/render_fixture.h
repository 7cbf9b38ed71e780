// One OGRE engine for all render checks (a process has one OGRE root), and the set-up the checks share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "3d/engine/ogre_engine.h"
#include "model_fixtures.h"

namespace zvgl {

// Nothing when no GL renderer starts (then the checks fail, saying why: they would prove nothing).
zv::three_d::OgreEngine3D* sharedEngine(std::string* why = nullptr);
void shutDownSharedEngine();

// The shared engine made ready for a check's own scene: its animations move only when the check
// steps them. Nothing when no GL renderer starts (then `why` says why).
zv::three_d::OgreEngine3D* stillEngine(std::string* why);
// The same two, or nothing after failing the check with the reason (a fatal failure: a SetUp that
// gets nothing ends the check there), for a check without a GL renderer would prove nothing.
zv::three_d::OgreEngine3D* sharedEngineOrFail();
zv::three_d::OgreEngine3D* stillEngineOrFail();

// A picture viewport of `width` x `height` whose camera stands at `eye` looking at `at`, with the
// field of view and the far and near planes given.
zv::three_d::ViewportId cameraView(zv::three_d::OgreEngine3D& engine, int width, int height, const std::string& name,
                                   const zv::three_d::Vec3& eye, const zv::three_d::Vec3& at, float fieldOfView,
                                   float farPlane, float nearPlane);

// A check's own scene on the shared engine: models are read from a fresh folder and drawn into a
// picture viewport of the check's own; the viewport and what the check made go at its end.
class FolderScene : public ::testing::Test {
protected:
    // The viewport (see cameraView) in an ambient light of `ambient` grey; the check fails when
    // no GL renderer starts.
    void startScene(int width, int height, const std::string& name, const zv::three_d::Vec3& eye, float ambient);
    void TearDown() override;

    zvtest::TempFolder folder;
    zv::three_d::OgreEngine3D* engine = nullptr;
    zv::three_d::ViewportId view = 0;
    std::vector<zv::three_d::ObjectId> made;
};

}  // namespace zvgl
