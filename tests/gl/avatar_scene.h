// The room avatars built from the generated default models on the shared OGRE engine, one
// avatar seen from the front into a small picture viewport, and how two such pictures differ:
// the scene the avatars' render checks share. Skipped when the generated data or a GL renderer
// is not there. With ZV_AVATAR_LOOK=<folder> set (or the variable a test names instead), named
// frames are saved there as PNG pictures.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "3d/engine/ogre_engine.h"

namespace zvgl {

// The generated data folder beside the build's test programs ("" when it was not built).
std::string generatedDataFolder();
// A data folder of links to the generated one's 3DMedia files, made once a run: the pictures the
// avatars write land in it, never in the build's data.
std::string linkedDataFolder(const std::string& generated);

inline constexpr int kAvatarWidth = 192;
inline constexpr int kAvatarHeight = 256;

struct Change {
    int pixels = 0;
    int top = kAvatarHeight;
    int bottom = -1;
    int left = kAvatarWidth;
    int right = -1;
};
// The pixels that differ between two frames (by more than a rounding step) and where they lie.
Change changes(const QImage& a, const QImage& b);
// The rows the avatar covers (not the clear colour).
std::pair<int, int> figureRows(const QImage& picture);

class AvatarScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One avatar seen from the front, the other moved out of sight.
    QImage frame(bool girl, const std::string& lookName = {});

    std::string data;  // the generated data folder (Zuva4Std)
    zv::three_d::OgreEngine3D* engine = nullptr;
    zv::three_d::ViewportId view = 0;
    zv::three_d::LightId light = 0;
    zv::three_d::ObjectId girlSkeleton = 0;
    zv::three_d::ObjectId boySkeleton = 0;
    // Whether the build ends by putting on the default look, as the dressing rooms' defaults do
    // (else it is the room's build before its appearance file).
    bool dressInTheDefaultLook = true;
    // The environment variable naming the folder the named frames are saved in.
    const char* lookVariable = "ZV_AVATAR_LOOK";

private:
    zv::three_d::ObjectId skeleton(const std::string& name, const std::string& file, const zv::three_d::Vec3& at);
};

}  // namespace zvgl
