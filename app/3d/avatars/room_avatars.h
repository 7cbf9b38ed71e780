// The avatars as the room's build-up and frame call them: an adapter of this folder's build and
// drawing calls to the room's interface. Register the program's one with
//   zv::room::setRoomAvatars(&zv::avatars::programRoomAvatars());
// before the room is built.
#pragma once

#include <functional>

#include "3d/avatars/avatar_state.h"
#include "3d/room/room_scene.h"

namespace zv::avatars {

class RoomAvatarBuild final : public room::RoomAvatars {
public:
    // plainMaterial answers the engine start-up's "mat2" when the user's hair is built.
    RoomAvatarBuild(three_d::Engine3D& engine, std::function<MaterialId()> plainMaterial)
        : engine_(engine), plainMaterial_(std::move(plainMaterial)) {}

    void loadMaterials() override;
    MaterialId shadowMaterial() override;
    void loadBodies(const room::RoomSkeletons& skeletons) override;
    void loadHair(const room::RoomSkeletons& skeletons) override;
    void loadTextures() override;
    void loadClothes(const room::RoomSkeletons& skeletons) override;
    void loadAppearance() override;
    void renderAvatars() override;
    ObjectId companionBody() override;
    ObjectId userBody() override;

private:
    three_d::Engine3D& engine_;
    std::function<MaterialId()> plainMaterial_;
};

// On the program's engine, with the engine start-up's "mat2".
room::RoomAvatars& programRoomAvatars();

}  // namespace zv::avatars
