// Fakes for the 3D room's tests: the two skeleton models written as small .X files, the room
// window's controls, a level with a height function and avatars that record the build-up's calls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "3d/engine/recording_engine.h"
#include "3d/room/room.h"
#include "3d/room/room_scene.h"
#include "../3d/model_fixtures.h"

namespace zvtest::room {

using zv::room::RoomControls;

// A chain of `bones` bones, 4 units apart upwards, with one animation from tick 0 to `lastTick`
// at 4800 ticks a second; every bone is named "Bone<i>" and bone i is the i-th in pre-order.
void writeSkeletonModel(const std::string& path, int bones, uint32_t lastTick);

struct FakeHost final : zv::three_d::RenderHost {
    zv::three_d::PixelSize size{800, 600};
    uint64_t nativeWindow() override { return 0; }
    zv::three_d::PixelSize pixelSize() override { return size; }
};

class FakeControls final : public RoomControls {
public:
    float width = 800;
    bool editorShown = false;
    std::string box;
    int caret = 0;
    std::map<Timer, bool> timers;
    float covered = 0;
    float innerWidth() override { return width; }
    void showLevelEditor(bool shown) override { editorShown = shown; }
    float coveredLeft() override { return editorShown ? covered : 0; }
    std::string typedBoxText() override { return box; }
    void clearTypedBox() override {
        box.clear();
        caret = 0;
    }
    int caretPosition() override { return caret; }
    void setCaretPosition(int position) override { caret = position; }
    void setTimer(Timer timer, bool on) override { timers[timer] = on; }
    bool timerOn(Timer timer) override { return timers[timer]; }
};

// Records each call by name into `log`.
class FakeLevel final : public zv::room::RoomLevel {
public:
    explicit FakeLevel(std::vector<std::string>& log) : log_(log) {}
    std::function<float(float, float)> height = [](float, float) { return 0.0f; };
    bool grass = false;
    std::map<int, zv::three_d::Vec3> placed;
    void loadMaterials() override { log_.push_back("level.loadMaterials"); }
    void loadLevel() override { log_.push_back("level.loadLevel"); }
    void loadLandscape() override { log_.push_back("level.loadLandscape"); }
    bool grassOn() override { return grass; }
    void placeGrass() override { log_.push_back("level.placeGrass"); }
    void populateEditor() override { log_.push_back("level.populateEditor"); }
    float groundHeight(float x, float z) override { return height(x, z); }
    void renderSky() override { log_.push_back("level.renderSky"); }
    void renderLandscape() override { log_.push_back("level.renderLandscape"); }
    void renderGrass() override { log_.push_back("level.renderGrass"); }
    void renderPlacedObjects() override { log_.push_back("level.renderPlacedObjects"); }
    std::optional<zv::three_d::Vec3> placedObjectPosition(int index) override {
        auto it = placed.find(index);
        if (it == placed.end()) return std::nullopt;
        return it->second;
    }
    void editorFrameStep(bool on) override { log_.push_back(on ? "level.editorFrameStep(on)" : "level.editorFrameStep(off)"); }

private:
    std::vector<std::string>& log_;
};

class FakeAvatars final : public zv::room::RoomAvatars {
public:
    FakeAvatars(zv::three_d::Engine3D& engine, std::vector<std::string>& log) : engine_(engine), log_(log) {}
    bool makeShadow = true;  // the material step makes "Shadow1"
    zv::three_d::MaterialId shadow = 0;
    zv::three_d::ObjectId companion = 0;
    zv::three_d::ObjectId user = 0;
    zv::room::RoomSkeletons boundTo;
    void loadMaterials() override {
        log_.push_back("avatars.loadMaterials");
        if (makeShadow) shadow = engine_.createColoredMaterial({0, 0, 0, 0}, "Shadow1");
    }
    zv::three_d::MaterialId shadowMaterial() override { return shadow; }
    void loadBodies(const zv::room::RoomSkeletons& s) override {
        log_.push_back("avatars.loadBodies");
        boundTo = s;
        companion = engine_.createActor("CharA");
        user = engine_.createActor("CharB");
    }
    void loadHair(const zv::room::RoomSkeletons&) override { log_.push_back("avatars.loadHair"); }
    void loadTextures() override { log_.push_back("avatars.loadTextures"); }
    void loadClothes(const zv::room::RoomSkeletons&) override { log_.push_back("avatars.loadClothes"); }
    void loadAppearance() override { log_.push_back("avatars.loadAppearance"); }
    void renderAvatars() override {
        log_.push_back("avatars.renderAvatars");
        engine_.render(companion);
        engine_.render(user);
    }
    zv::three_d::ObjectId companionBody() override { return companion; }
    zv::three_d::ObjectId userBody() override { return user; }

private:
    zv::three_d::Engine3D& engine_;
    std::vector<std::string>& log_;
};

// A whole room on the recording back-end, with both skeleton models in its search folder.
// The two skeleton models the room loads, in the avatars' folder under `dataFolder`.
void writeSkeletonModels(const std::string& dataFolder);

struct RoomRig {
    RoomRig();
    ~RoomRig();
    TempFolder folder;
    std::string previousDataFolder;
    zv::three_d::RecordingEngine3D engine;
    FakeHost host;
    zv::three_d::ViewportId viewport = 0;
    zv::room::RoomState state;
    std::vector<std::string> log;
    FakeLevel level{log};
    FakeAvatars avatars{engine, log};
    FakeControls controls;
    std::vector<double> draws;  // the random numbers handed out next, then 0
    int pumps = 0;
    int enters = 0;
    std::unique_ptr<zv::room::Room> room;

    double nextDraw();
    // The weights written to a morph target since the call log was last cleared.
    std::vector<float> weightsWritten(zv::three_d::ObjectId actor, const std::string& target) const;
};

}  // namespace zvtest::room
