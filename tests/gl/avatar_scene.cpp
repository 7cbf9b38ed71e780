/*
 * Builds both room avatars on the shared engine, takes pictures of one at a time and measures
 * where two pictures differ. SetUp links the data folder, resets the avatar state, then loads
 * materials, skeletons, bodies, hair, textures and clothes in that order; frame() poses, draws and
 * reads back; TearDown clears the engine for the next build. The engine outlives a test, and some
 * tests call TearDown and SetUp themselves to get a fresh build, so the two have to stay in
 * balance.
 */
#include "avatar_scene.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_drawing.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "program/program_state.h"
#include "render_fixture.h"

using namespace zv::three_d;
using namespace zv::avatars;

namespace zvgl {

namespace {

// frame() clears to this colour and figureRows() takes whatever differs from it as the figure, so
// both need the same value. A test that counts leg pixels repeats it as a literal.
const QRgb kClear = qRgb(20, 40, 90);

// A data folder of links to the generated files, so the pictures the avatars write (garment
// colours, the turned skirt) land in a folder of the test's own and never in the build's data.
struct LinkedFolder {
    // Empty until the folder has been made; linkedDataFolder() uses that as its sign to build it.
    std::filesystem::path root;
    ~LinkedFolder() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);  // the links, not what they lead to
    }
};

// Each channel may be off by up to 3: 20 against 23 counts as the same, 20 against 24 does not.
bool same(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 && std::abs(qBlue(a) - qBlue(b)) <= 3;
}

}  // namespace

std::string generatedDataFolder() {
    QDir dir(QCoreApplication::applicationDirPath() + "/../../generated-data/Zuva4Std");
    return dir.exists("3DMedia/Data/Zuva4.X") ? dir.absolutePath().toStdString() : std::string();
}

std::string linkedDataFolder(const std::string& generated) {
    namespace fs = std::filesystem;
    // Being static, the folder serves every test of the run and is removed when the program ends.
    // Later calls return it as it is, whatever `generated` they pass.
    static LinkedFolder folder;
    if (folder.root.empty()) {
        // The process id keeps test programs that run side by side out of each other's folders.
        folder.root = fs::temp_directory_path() / ("zv-avatar-scene-" + std::to_string(::getpid()));
        fs::path data = folder.root / "3DMedia" / "Data";
        fs::create_directories(data);
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(generated) / "3DMedia" / "Data")) {
            std::error_code ec;
            fs::create_symlink(e.path(), data / e.path().filename(), ec);
        }
        // The talking head's folders, which nothing here writes to.
        for (const char* head : {"Textures", "TSets"}) {
            std::error_code ec;
            fs::create_directory_symlink(fs::path(generated) / "3DMedia" / head, folder.root / "3DMedia" / head, ec);
        }
    }
    return folder.root.string();
}

Change changes(const QImage& a, const QImage& b) {
    // The box starts inside out (top 256, bottom -1), so the first differing pixel sets all four
    // edges. Equal pictures leave it that way with a count of 0.
    Change c;
    for (int y = 0; y < kAvatarHeight; ++y)
        for (int x = 0; x < kAvatarWidth; ++x)
            if (!same(a.pixel(x, y), b.pixel(x, y))) {
                ++c.pixels;
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
            }
    return c;
}

std::pair<int, int> figureRows(const QImage& picture) {
    // A picture with no figure gives {256, -1}; callers catch that by asserting that top is less
    // than bottom.
    int top = kAvatarHeight, bottom = -1;
    for (int y = 0; y < kAvatarHeight; ++y)
        for (int x = 0; x < kAvatarWidth; ++x)
            if (!same(picture.pixel(x, y), kClear)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

void AvatarScene::SetUp() {
    const std::string generated = generatedDataFolder();
    // GTEST_FAIL also returns from SetUp, so nothing below runs without the data.
    if (generated.empty()) GTEST_FAIL() << "the generated avatar data is not built";
    engine = stillEngineOrFail();
    if (!engine) return;
    data = linkedDataFolder(generated);
    resetAvatarStateForTests();
    zv::programState().dataFolder = data + "/";
    view = engine->createPictureViewport(kAvatarWidth, kAvatarHeight, "avatars");
    engine->setViewFrustum(view, 40, 5000, 1);
    engine->setAmbientLight({0.45f, 0.45f, 0.45f, 1});
    light = engine->createPointLight({0, 250, -400}, {1, 1, 1, 1}, 3000, "avatar light");

    // Comes before the skeletons, because skeleton() takes the shadow material from the avatar
    // state that was reset above.
    loadCharacterMaterials(*engine);
    girlSkeleton = skeleton("LisselAnimation1", "BeachAnims1.X", {0, 0, 0});
    boySkeleton = skeleton("KestrumAnimation1", "KestrumAnim1.X", {0, 7, 0});
    loadGirl(*engine, girlSkeleton);
    loadBoy(*engine, boySkeleton);
    MaterialId plain = engine->createMaterial("mat2");
    loadGirlHair(*engine, girlSkeleton);
    loadBoyHair(*engine, boySkeleton, plain);
    loadCharacterTextures(*engine);
    loadGirlClothes(*engine, girlSkeleton);
    loadBoyClothes(*engine, boySkeleton);
    if (dressInTheDefaultLook) applyDefaultAppearance(*engine);
    // Whatever look was put on, the garment switches end up off, so a test starts from bare
    // avatars and switches on what it needs.
    avatarState().wearing = {};
}

void AvatarScene::TearDown() {
    zv::programState().dataFolder.clear();
    if (!engine) return;
    engine->destroyViewport(view);
    engine->enableLight(light, false);
    // The ids are gathered first, so that nothing is destroyed while the engine's objects are
    // still being walked. This takes every actor on the engine, not just the two skeletons.
    std::vector<ObjectId> made;
    for (const auto& [id, object] : engine->objects())
        if (object.kind == ObjectKind::Actor) made.push_back(id);
    for (ObjectId id : made) engine->destroy(id);
    resetAvatarStateForTests();
}

// The id returned is what the body, hair and clothes are loaded onto, and frame() moves an avatar
// by moving this one object.
ObjectId AvatarScene::skeleton(const std::string& name, const std::string& file, const Vec3& at) {
    ObjectId id = engine->createActor(name);
    engine->loadModel(id, avatarFile(file));
    engine->setMaterial(id, avatarState().materials.shadow, kAllGroups);
    engine->setAlphaBlending(id, true, kAllGroups);
    engine->setAlphaTest(id, true, 0, kAllGroups);
    engine->setPosition(id, at);
    return id;
}

QImage AvatarScene::frame(bool girl, const std::string& lookName) {
    engine->setPosition(girl ? boySkeleton : girlSkeleton, {5000, 0, 0});
    // Both places are set on each call, since an earlier frame of the other avatar has moved this
    // one away. The 7 is the height his skeleton was made at.
    engine->setPosition(girl ? girlSkeleton : boySkeleton, {0, girl ? 0.0f : 7.0f, 0});
    engine->setCameraPosition(view, {0, 85, -330});
    engine->setCameraLookAt(view, {0, 85, 0});
    engine->setActiveViewport(view);
    // Packed with red in the lowest byte and opaque alpha in the highest: 20, 40, 90 becomes
    // 0xFF5A2814.
    engine->clear(static_cast<PackedColor>(qRed(kClear) | qGreen(kClear) << 8 | qBlue(kClear) << 16 | 0xFF000000u));
    renderAvatars(*engine);
    engine->present();
    QImage picture = engine->readPicture(view);
    // Saving is only an aid for looking at the frames: its result is ignored, and the folder has
    // to exist already.
    if (const char* look = std::getenv(lookVariable); look && !lookName.empty())
        picture.save(QString::fromStdString(std::string(look) + "/" + lookName + ".png"));
    return picture;
}

}  // namespace zvgl
