// The level the room stands in until the world builder's level loader takes its place: a flat
// ground at height 0 under a sky of graded blue, a light above, no grass and no placed objects.
// Also the stand-in for the avatars before their loaders are wired: nothing to load or draw.
#pragma once

#include <memory>

#include "3d/room/room_scene.h"

class QTemporaryDir;

namespace zv::room {

class PlainGround final : public RoomLevel {
public:
    PlainGround(three_d::Engine3D& engine, const three_d::ViewportId& viewport);
    ~PlainGround() override;

    void loadMaterials() override {}
    void loadLevel() override {}
    void loadLandscape() override;
    bool grassOn() override { return false; }
    void placeGrass() override {}
    void populateEditor() override {}
    float groundHeight(float, float) override { return 0; }
    void renderSky() override;
    void renderLandscape() override;
    void renderGrass() override {}
    void renderPlacedObjects() override {}
    std::optional<Vec3> placedObjectPosition(int) override { return std::nullopt; }
    void editorFrameStep(bool) override {}

    three_d::ObjectId ground() const { return ground_; }

private:
    three_d::Engine3D& engine_;
    const three_d::ViewportId& viewport_;
    std::unique_ptr<QTemporaryDir> folder_;
    three_d::ObjectId ground_ = 0;
    three_d::TextureId sky_ = 0;
};

class NoAvatars final : public RoomAvatars {
public:
    void loadMaterials() override {}
    three_d::MaterialId shadowMaterial() override { return 0; }
    void loadBodies(const RoomSkeletons&) override {}
    void loadHair(const RoomSkeletons&) override {}
    void loadTextures() override {}
    void loadClothes(const RoomSkeletons&) override {}
    void loadAppearance() override {}
    void renderAvatars() override {}
    ObjectId companionBody() override { return 0; }
    ObjectId userBody() override { return 0; }
};

}  // namespace zv::room
