// A data folder with a small talking head for the 3D view tests: a face model with the seven
// face-part groups and its seventeen targets (the mouth targets move only the lower rows, the
// blink only the upper ones), the three hair models, the pictures the head loads, two texture
// sets and an empty profiles folder; and recorded windows and sliders around it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "3d/engine/recording_engine.h"
#include "3d/head/face_profiles.h"
#include "3d/head/view_start.h"
#include "model_fixtures.h"

namespace zvtest {

// Writes the head's files into a data folder on disk.
void writeHeadData(const std::string& dataFolder);

class HeadDataFolder {
public:
    HeadDataFolder();
    // The data folder on disk, ending in "/".
    std::string root() const { return folder_.path() + "/"; }
    std::string file(const std::string& relative) const { return folder_.file(relative); }
    zv::three_d::FaceFolders folders() const { return zv::three_d::FaceFolders::under(root()); }
    void write(const std::string& relative, const std::string& text) const;
    std::string read(const std::string& relative) const;

private:
    TempFolder folder_;
};

struct FakeViewHost final : zv::three_d::RenderHost {
    zv::three_d::PixelSize size{400, 300};
    uint64_t nativeWindow() override { return 0; }
    zv::three_d::PixelSize pixelSize() override { return size; }
};

class RecordedWindows final : public zv::three_d::ThreeDWindows {
public:
    std::map<ViewRole, FakeViewHost> hosts;  // a role without a host has no window
    std::map<ViewRole, bool> shown;
    std::map<ViewRole, bool> focus;
    std::vector<std::string> calls;
    std::function<void()> onDrawDream;  // what a dream frame draws (nothing by default)

    RecordedWindows();
    zv::three_d::RenderHost* viewHost(ViewRole role) override;
    bool viewShown(ViewRole role) override { return shown[role]; }
    bool viewHasFocus(ViewRole role) override { return focus[role]; }
    void placeFullScreenWindow() override { calls.push_back("placeFullScreenWindow"); }
    void widenNewsWindow() override { calls.push_back("widenNewsWindow"); }
    void showFaceLoaded() override { calls.push_back("showFaceLoaded"); }
    void buildRoom() override { calls.push_back("buildRoom"); }
    void drawRoomFrame() override { calls.push_back("drawRoomFrame"); }
    void drawDreamFrame() override;
    void tell(const std::string& message) override { calls.push_back("tell " + message); }
};

class RecordedSliders final : public zv::three_d::HeldFaceSliders {
public:
    using HeldFaceSliders::HeldFaceSliders;
    std::vector<int> hairModelsShown;
    bool faceLoadedShown = false;
    void showHairModel(int model) override { hairModelsShown.push_back(model); }
    void showFaceLoaded() override { faceLoadedShown = true; }
};

// The frames presented into a viewport, counted from a recording engine's call log.
int presentsOf(const std::vector<std::string>& engineCalls, zv::three_d::ViewportId viewport);

// A recording engine, the head's data, windows and sliders, and the context over them.
struct HeadRig {
    HeadDataFolder data;
    zv::three_d::RecordingEngine3D engine;
    RecordedWindows windows;
    ThreeDState state;
    zv::three_d::FaceAvatar face{engine, data.folders()};
    RecordedSliders sliders{face};
    zv::three_d::ThreeDContext context{engine, windows, state, face, sliders, {data.root(), {}, ""}};
    int loopsRun = 0;

    HeadRig();
    void start(StartingView view);
};

}  // namespace zvtest
