// A look at the generated default level through the program's own OGRE layer, built the way the
// room builds it (sky sphere, landscape from the maps, scattered grass, the placed objects), from
// the room's camera and from above. Writes PNG pictures into the folder it is given.
// Run by hand under an X server: xvfb-run -a -s "-screen 0 1280x1024x24" zv_world_look OUT
#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

#include "3d/engine/ogre_engine.h"
#include "3d/world/grass_scatter.h"
#include "3d/world/landscape_layout.h"
#include "3d/world/level_file.h"
#include "3d/world/level_text.h"
#include "look_main.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

// Rebuilds the generated level in a picture viewport and photographs it from fixed cameras. The
// main function reads and parses the level file, hands the result to build, then asks ground for
// the terrain height at the origin and sets most cameras relative to it. Handles made in build are
// shared by ground and shot, so build has to succeed before either is called. A level that can't
// be read, parsed or given a landscape ends the run with 1. Names are appended straight to
// kLevels, so its value must end in a path separator.
const std::string kLevels = ZV_WORLD_LEVELS;

// Holds one scene for the whole run: the constructor makes the view and the light, build fills in
// the models once, and each shot only moves the camera.
class Look {
public:
    Look(OgreEngine3D& e, const std::string& out) : e_(e), out_(out) {
        view_ = e_.createPictureViewport(966, 731, "look");
        e_.setViewFrustum(view_, 30, 100000, 1);
        e_.setAmbientLight({0.5f, 0.5f, 0.5f, 1});
        // The light stands on the -z side, as the room camera does, so that camera sees lit faces
        // while behind_avatars looks at the shaded ones.
        e_.createPointLight({2000, 3000, -2000}, {0.9f, 0.9f, 0.85f, 1}, 20000, "sun");
    }

    bool build(const zv::world::Level& level) {
        MaterialId skyMaterial = e_.createMaterial("sky");
        e_.setAmbient(skyMaterial, {1, 1, 1, 0});
        // Full emissive keeps the sky bright whichever way the light falls; the grass borrows this
        // material for the same effect.
        e_.setEmissive(skyMaterial, {1, 1, 1, 1});
        MaterialId objectMaterial = e_.createMaterial("objects");
        // With the scene's ambient at 0.5, a face turned from the light keeps 0.2 * 0.5 = 0.1 of
        // its picture's brightness.
        e_.setAmbient(objectMaterial, {0.2f, 0.2f, 0.2f, 0});
        e_.setDiffuse(objectMaterial, {1, 1, 1, 1});
        e_.setPower(objectMaterial, 3);

        sky_ = e_.createMesh("SkyCyl1");
        e_.loadModel(sky_, kLevels + "skysphere1.X");
        e_.setPosition(sky_, {0, 200, 0});
        e_.setRotation(sky_, {0, -130, 0});
        // The model's radius of 50 becomes 7500. The farthest camera, from_above, is about 4500
        // from the centre at y = 200, so every shot stays inside the sphere.
        e_.setScale(sky_, {150, 150, 150});
        e_.setMaterial(sky_, skyMaterial, kAllGroups);
        e_.setTexture(sky_, e_.loadTexture(kLevels + level.skyTexture, "skytexture"), kAllGroups);

        const auto& l = level.landscape;
        land_ = e_.createLandscape("land1");
        if (!e_.generateLandscape(land_, kLevels + l.heightMap, l.size)) return false;
        e_.setTexture(land_, e_.loadTexture(kLevels + l.colorMap, "landscapecolor1"), kAllGroups);
        auto layout = zv::world::landscapeLayout(zv::world::LandscapeBuild::First, static_cast<float>(l.scale),
                                                 static_cast<float>(l.height), l.size);
        e_.setScale(land_, layout.scale);
        e_.setPosition(land_, layout.corner);

        // Runs after the landscape has its scale and position, because the grass reads the land's
        // bounding box and heights.
        buildGrass(level, skyMaterial);
        for (const auto& o : level.objects) {
            ObjectId m = e_.createMesh(o.name + ".x");
            e_.loadModel(m, kLevels + o.name + ".x");
            e_.setPosition(m, o.position);
            e_.setRotation(m, o.rotation);
            e_.setScale(m, o.scale);
            e_.setMaterial(m, objectMaterial, kAllGroups);
            objects_.push_back(m);
        }
        return true;
    }

    // Saving comes last, once everything is rendered. The clear is opaque black, so black areas in
    // a picture are places that no model covered.
    void shot(const std::string& name, Vec3 camera, Vec3 target) {
        e_.setCameraPosition(view_, camera);
        e_.setCameraLookAt(view_, target);
        e_.setActiveViewport(view_);
        e_.clear(packColor({0, 0, 0, 1}));
        e_.render(sky_);
        e_.render(land_);
        e_.render(grass_);
        for (ObjectId o : objects_) e_.render(o);
        zvlook::savePicture(e_, view_, out_, name);
    }

    float ground(float x, float z) { return e_.landscapeHeight(land_, x, z); }

private:
    void buildGrass(const zv::world::Level& level, MaterialId material) {
        ObjectId blade = e_.createMesh("GrassMesh1");
        e_.loadModel(blade, kLevels + "grass1.x");
        // Only the file name of the level's path is kept, so the picture is taken from kLevels
        // whatever folder the level names.
        e_.setTexture(blade, e_.loadTexture(kLevels + zv::world::lastPathComponent(level.grass.bladeFile), "grass"), kAllGroups);
        e_.setMaterial(blade, material, kAllGroups);
        e_.setAlphaBlending(blade, true, kAllGroups);
        e_.setAlphaTest(blade, true, 128, kAllGroups, false);
        e_.setScale(blade, {2, 2, 2});
        const int slotCount = level.grass.count.value_or(5000);
        grass_ = e_.createMiniMesh(slotCount, "grass1");
        e_.setMiniMeshModel(grass_, blade);
        QImage place(QString::fromStdString(kLevels + zv::world::lastPathComponent(level.grass.placeImage)));
        // Resized to the scatter grid so that a cell's column and row are pixel coordinates. In
        // RGB32 a grey pixel has equal channels, so red alone gives its value.
        place = place.scaled(zv::world::kGrassGrid, zv::world::kGrassGrid).convertToFormat(QImage::Format_RGB32);
        Box box = e_.boundingBox(land_);
        // A fixed seed gives the same random sequence each run, so pictures from two runs can be
        // compared. The state wraps at 32 bits and its upper 24 become a number from 0 up to but
        // not including 1: the first draw leaves 87628868, which gives 342300 / 16777216, about
        // 0.0204.
        uint32_t state = 12345;
        zv::world::UniformSource uniform = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<double>(state >> 8) / 16777216.0;
        };
        auto blades = zv::world::scatterGrass(
            slotCount, {box.minimum.x, box.minimum.z, box.maximum.x},
            [&](int column, int row) { return qRed(place.pixel(column, row)); }, uniform);
        for (size_t i = 0; i < blades.size(); ++i) {
            const auto& b = blades[i];
            int slot = static_cast<int>(i);
            e_.enableMiniMeshSlot(grass_, slot, true);
            e_.setMiniMeshPosition(grass_, slot, {b.x, ground(b.x, b.z), b.z});
            // Only y is stretched; the card is rooted at y = 0, so a taller blade still has its
            // foot on the ground.
            e_.setMiniMeshScale(grass_, slot, {1, b.heightScale, 1});
            e_.setMiniMeshRotation(grass_, slot, {0, b.turn, 0});
        }
        std::printf("%zu grass blades\n", blades.size());
    }

    // Borrowed from the caller, so the engine must outlive this object.
    OgreEngine3D& e_;
    std::string out_;
    ViewportId view_ = 0;
    ObjectId sky_ = 0, land_ = 0, grass_ = 0;
    std::vector<ObjectId> objects_;
};

}  // namespace

int main(int argc, char** argv) {
    return zvlook::lookMain(argc, argv, "zv_world_look", [](OgreEngine3D& engine, const std::string& out) {
        std::string text;
        if (!zv::readWholeFile(kLevels + "Sanctuary.lvl", text)) {
            std::fprintf(stderr, "no level file in %s\n", kLevels.c_str());
            return 1;
        }
        auto parsed = zv::world::parseLevel(text);
        if (!parsed.level) {
            std::fprintf(stderr, "line %d: %s\n", parsed.problem.line, parsed.problem.what.c_str());
            return 1;
        }
        Look look(engine, out);
        if (!look.build(*parsed.level)) return 1;
        // Camera heights built on g follow the terrain when the height map changes: with g = 12
        // the room camera is at y = 112 and looks at y = 102. The from_above shot uses absolute
        // heights instead.
        float g = look.ground(0, 0);
        look.shot("room_camera", {0, g + 100, -500}, {0, g + 90, 0});
        look.shot("behind_avatars", {60, g + 160, 900}, {0, g + 80, 0});
        look.shot("meadow_low", {-400, g + 40, -300}, {300, g + 60, 600});
        look.shot("from_above", {0, 2600, -3800}, {0, 0, 200});
        look.shot("objects_near", {-60, g + 170, -150}, {-250, g + 60, 420});
        look.shot("tree_near", {250, g + 180, 150}, {520, g + 250, 760});
        look.shot("sky_up", {0, g + 100, -500}, {0, g + 1500, 800});
        return 0;
    });
}
