// The room's avatars as the avatars' loaders build and draw them (app/3d/avatars/), on the
// program's engine: what the room's build-up, frame and speech-time frame call.
#pragma once

#include "3d/engine/prepared_files.h"
#include "3d/room/room_scene.h"
#include "3d/shared/three_d_state.h"

namespace zv::room {

class ProgramAvatars final : public RoomAvatars {
public:
    // The user's hair wears the state's "mat2" (made by the engine set-up).
    ProgramAvatars(three_d::Engine3D& engine, ThreeDState& state) : engine_(engine), state_(state) {}
    void loadMaterials() override;
    three_d::MaterialId shadowMaterial() override;
    void loadBodies(const RoomSkeletons& skeletons) override;
    void loadHair(const RoomSkeletons& skeletons) override;
    void loadTextures() override;
    void loadClothes(const RoomSkeletons& skeletons) override;
    void loadAppearance() override;
    void renderAvatars() override;
    ObjectId companionBody() override;
    ObjectId userBody() override;
    ObjectId companionModel(int sceneModel) override;
    bool companionWears(int garment) override;
    int companionHairType() override;

private:
    three_d::Engine3D& engine_;
    ThreeDState& state_;
};

// What the room's build reads of the skeletons' and the program's avatars' files, and then of the
// look its appearance file puts on, in its order, to be read ahead of the room's first opening.
three_d::PreparationList roomAvatarFilesToPrepare();

}  // namespace zv::room
