/*
 * Sets up what a room test runs on: two small skeleton models on disk and a rig that joins a real
 * room to a recording engine and fakes. The rig points the program's data folder at its own
 * temporary folder, writes the models there and then makes the room, whose callbacks lead back to
 * the rig's counters and draws. It stops short of build(), so that a test can set up the fakes
 * first. The destructor puts the old data folder back.
 */
#include "room_fixtures.h"

#include <filesystem>
#include <sstream>

#include "3d/shared/text_wrap.h"
#include "program/program_state.h"

namespace zvtest::room {

void writeSkeletonModel(const std::string& path, int bones, uint32_t lastTick) {
    zv::xfile::Document doc;
    doc.root.name = "Scene";
    zv::xfile::Frame top;
    top.name = "Bone0";
    // Points at the copy inside its parent's vector, so each new bone hangs from the last. It
    // stays valid because no children vector gets a second element, which could move the first.
    zv::xfile::Frame* tail = &top;
    for (int i = 1; i < bones; ++i) {
        zv::xfile::Frame next;
        next.name = "Bone" + std::to_string(i);
        next.transform = zv::xfile::translation(0, 4, 0);
        tail->children.push_back(next);
        tail = &tail->children.back();
    }
    // One vertex for each bone, so that every bone keeps a weight of its own.
    zv::xfile::Mesh mesh;
    mesh.name = "marker";
    for (int i = 0; i < bones; ++i) {
        mesh.positions.push_back({static_cast<float>(i % 2), 4.0f * static_cast<float>(i), 0});
        mesh.normals.push_back({0, 0, -1});
        // A fan around vertex 0: 40 bones give {0,1,2} up to {0,38,39}, and fewer than three bones
        // give no triangle.
        if (i >= 2) mesh.triangles.push_back({0, static_cast<uint32_t>(i - 1), static_cast<uint32_t>(i)});
    }
    mesh.materials.push_back({});
    for (int i = 0; i < bones; ++i) {
        zv::xfile::SkinWeights w;
        w.bone = "Bone" + std::to_string(i);
        w.vertices = {static_cast<uint32_t>(i)};
        w.weights = {1.0f};
        // Undoes the bone's rest position, the sum of the 4-unit steps up the chain: bone 3 rests
        // at y = 12, so its offset is -12 and its vertex stays put at rest.
        w.offset = zv::xfile::translation(0, -4.0f * static_cast<float>(i), 0);
        mesh.skin.push_back(w);
    }
    zv::xfile::Frame body;
    body.name = "Body";
    body.meshes.push_back(mesh);
    doc.root.children.push_back(top);
    doc.root.children.push_back(body);
    zv::xfile::FrameAnimation sway{"Bone0", {}};
    for (uint32_t tick : {0u, lastTick}) {
        zv::xfile::Key key;
        key.time = tick;
        sway.keys.push_back(key);
    }
    doc.animations.push_back({"All", {sway}});
    zv::xfile::saveXFile(path, doc);
}

RoomRig::RoomRig() : previousDataFolder(zv::programState().dataFolder) {
    // The skeletons lie in the avatars' folder of the rig's own data folder.
    zv::programState().dataFolder = folder.path() + "/";
    writeSkeletonModels(folder.path());
    viewport = engine.createViewport(host, "Zuva3DB");
    zv::room::Room::Parts parts{engine,
                                viewport,
                                state,
                                level,
                                avatars,
                                controls,
                                [this] { return nextDraw(); },
                                [this] { ++pumps; },
                                [this](const std::string& text, const std::string& font, int16_t width) {
                                    return zv::three_d::wordWrapText(engine, text, font, width);
                                },
                                [](int& x, int& y) {
                                    x = 321;
                                    y = 123;
                                },
                                [this](const std::string&) {
                                    ++enters;
                                    return true;
                                }};
    // The callbacks in the parts hold this rig's address. The room is the last member, so it is
    // destroyed before the engine, state and fakes it was given.
    room = std::make_unique<zv::room::Room>(std::move(parts));
}

RoomRig::~RoomRig() { zv::programState().dataFolder = previousDataFolder; }

void writeSkeletonModels(const std::string& dataFolder) {
    const std::string media = dataFolder + "/3DMedia/Data";
    std::filesystem::create_directories(media);
    writeSkeletonModel(media + "/BeachAnims1.X", 40, 4100);
    writeSkeletonModel(media + "/KestrumAnim1.X", 20, 1300);
}

double RoomRig::nextDraw() {
    if (draws.empty()) return 0;
    const double d = draws.front();
    draws.erase(draws.begin());
    return d;
}

// Finds calls by their logged text, so the prefix must match the engine's spelling to the last
// space. A call logged as setMorphWeight(3, "Smile", 0.5) gives 0.5, since stof stops at the
// bracket.
std::vector<float> RoomRig::weightsWritten(zv::three_d::ObjectId actor, const std::string& target) const {
    const std::string prefix = "setMorphWeight(" + std::to_string(actor) + ", \"" + target + "\", ";
    std::vector<float> weights;
    for (const std::string& call : engine.calls())
        if (call.rfind(prefix, 0) == 0) weights.push_back(std::stof(call.substr(prefix.size())));
    return weights;
}

}  // namespace zvtest::room
