// A small 3DMedia\Data folder for the avatar tests: every model the avatars' build loads, written
// with the project's .X writer as grids skinned to "Root" and "Head" (the groups each model needs,
// and morph targets of the same layout), a skeleton with 65 bones, small pictures and the default
// skin sets; and a fixture that points the program's data folder and a recording engine at it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../3d/model_fixtures.h"
#include "3d/engine/recording_engine.h"

namespace zvtest {

// Writes the media into <root>/3DMedia/Data.
void writeAvatarMedia(const std::string& root);
// A data folder holding that media, written once for the whole test run.
const std::string& sharedAvatarDataFolder();

class AvatarFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The whole build-up as the room runs it, the skeletons included.
    void buildBoth();
    std::string mediaFolder() const;
    // The texture on a group of an actor (0: none).
    zv::three_d::TextureId textureOn(zv::three_d::ObjectId actor, int group) const;
    zv::three_d::MaterialId materialOn(zv::three_d::ObjectId actor, int group) const;
    std::string textureName(zv::three_d::TextureId texture) const;
    // The engine's textures of that name.
    int texturesNamed(const std::string& name) const;
    // The files the engine was asked to load as textures since the call log was last cleared.
    std::vector<std::string> texturesLoaded() const;

    zv::three_d::RecordingEngine3D engine;
    zv::three_d::ObjectId girlSkeleton = 0;
    zv::three_d::ObjectId boySkeleton = 0;
    zv::three_d::MaterialId plainMaterial = 0;  // the engine start-up's "mat2"
};

}  // namespace zvtest
