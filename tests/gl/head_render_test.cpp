// Render checks of the talking head: the head is built as a face view builds it (face model with
// its seven part groups and seventeen targets, hair, pictures) into a small picture, and a viseme's
// mouth weights must change only the mouth region, a blink only the eye region.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <cmath>

#include "3d/engine/ogre_engine.h"
#include "3d/face_avatar.h"
#include "model_fixtures.h"
#include "render_fixture.h"
#include "speech/lip_sync.h"
#include "speech/speech_state.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr int kFaceGroups = 7;

// The face: a grid of 2 x 2 units at the head's place, its triangles going to the seven groups in
// turn; the mouth targets move its lower rows down, the blink its upper rows.
void writeFace(const std::string& folder, const std::string& file, std::function<zv::xfile::Vec3(zv::xfile::Vec3)> move) {
    zvtest::GridModel grid;
    grid.cells = 16;
    grid.displace = std::move(move);
    zv::xfile::Document doc = zvtest::gridDocument(grid);
    zv::xfile::Mesh& mesh = doc.root.children[0].meshes[0];
    mesh.materials.assign(kFaceGroups, zv::xfile::Material{});
    mesh.triangleMaterials.clear();
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
        mesh.triangleMaterials.push_back(static_cast<uint32_t>((i / 2) % kFaceGroups));
    zv::writeFileAtomic(folder + "/" + file, zv::xfile::writeXFile(doc));
}

void writePicture(const std::string& path, const QImage& picture) { picture.save(QString::fromStdString(path), "PNG"); }

QImage checker(QColor a, QColor b) {
    QImage p(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.setPixelColor(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    return p;
}

bool same(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

// No 2D face: the mouth pictures have nowhere to show.
struct NoFacePictures final : zv::speech::FacePictures {
    bool mouthVisible(zv::speech::Face) override { return false; }
    void setMouthVisible(zv::speech::Face, bool) override {}
    void showMouthFrame(zv::speech::Face, int) override {}
    bool blinkVisible(zv::speech::Face) override { return false; }
    void showBlinkFrame(zv::speech::Face, int) override {}
};

// The talking head as speech sees it while its view runs; the test draws the frames itself.
struct HeadViews final : zv::speech::ThreeDViews {
    explicit HeadViews(FaceAvatar& face) : face(face) {}
    bool renderLoopOn() override { return true; }
    bool faceLipSyncOn() override { return true; }
    bool faceLoaded() override { return true; }
    bool roomStarted() override { return false; }
    bool viewVisible(zv::speech::View3D) override { return false; }
    void setMorphWeight(zv::speech::MorphTarget target, float weight) override {
        face.setMorphWeight(zv::speech::morphTargetName(target), weight);
    }
    void redraw(zv::speech::View3D) override {}
    void drawRoomFrame() override {}
    FaceAvatar& face;
};

class HeadRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        engine = zvgl::sharedEngine(&why);
        if (!engine) GTEST_SKIP() << "no GL renderer: " << why;
        engine->setAnimationsFollowClock(false);
        QDir root(QString::fromStdString(folder.path()));
        root.mkpath("3DMedia/Data");
        root.mkpath("3DMedia/Textures");
        const std::string data = folder.file("3DMedia/Data");
        writeFace(data, "B1.tva", nullptr);
        for (const FaceMorph& morph : kFaceMorphs) {
            const std::string target(morph.target);
            std::function<zv::xfile::Vec3(zv::xfile::Vec3)> move;
            if (target == "Face1Ahh" || target == "Face1Ooh")
                move = [](zv::xfile::Vec3 p) { return p.y < -0.4f ? zv::xfile::Vec3{p.x * 0.9f, p.y - 0.25f, p.z} : p; };
            else if (target == "Face1Blink")
                move = [](zv::xfile::Vec3 p) { return p.y > 0.4f ? zv::xfile::Vec3{p.x, p.y - 0.2f, p.z} : p; };
            writeFace(data, std::string(morph.file), move);
        }
        const std::string textures = folder.file("3DMedia/Textures");
        for (const char* part : {"skin", "eyeR", "eyeL", "mouth", "tongue", "teethU", "teethL"})
            writePicture(textures + "/" + part + ".jpg", checker(QColor(230, 170, 140), QColor(150, 80, 60)));
        QImage beach(32, 32, QImage::Format_ARGB32);
        beach.fill(QColor(20, 30, 60));
        writePicture(textures + "/Beach1.jpg", beach);

        face = std::make_unique<FaceAvatar>(*engine, FaceFolders::under(folder.path() + "/"));
        face->loadStartTextures({"skin.jpg", "eyeR.jpg", "eyeL.jpg", "mouth.jpg", "tongue.jpg", "teethU.jpg", "teethL.jpg"});
        face->buildFace();
        face->replaceBackground(folder.path() + "/3DMedia/Textures/Beach1.jpg");
        view = engine->createPictureViewport(kWidth, kHeight, "Zuva3D");
        // The face views' camera: at the origin, looking along +z at the head 150 away; this
        // grid is small, so a wider lens than the face view's frames it.
        engine->setViewFrustum(view, 1.2f, 30000, 1);
        light = engine->createPointLight({0, 300, -300}, {1, 1, 1, 1}, 1000, "light");
        engine->setAmbientLight({0.4f, 0.4f, 0.4f, 1});
    }
    void TearDown() override {
        if (!engine) return;
        engine->destroyViewport(view);
        engine->enableLight(light, false);
        engine->destroy(face->actor());
    }

    QImage frame() {
        engine->setActiveViewport(view);
        engine->clear(0);
        engine->drawPicture(face->background(), {1, 1, kWidth, kHeight}, {});
        engine->render(face->actor());
        engine->present();
        return engine->readPicture(view);
    }

    // Pixels that differ between two frames, counted inside and outside a band of rows.
    std::pair<int, int> changes(const QImage& a, const QImage& b, int top, int bottom) {
        int inside = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!same(a.pixel(x, y), b.pixel(x, y))) (y >= top && y <= bottom ? inside : outside)++;
        return {inside, outside};
    }

    zvtest::TempFolder folder;
    OgreEngine3D* engine = nullptr;
    std::unique_ptr<FaceAvatar> face;
    ViewportId view = 0;
    LightId light = 0;
};

}  // namespace

TEST_F(HeadRenderTest, AnOpenVisemeMovesOnlyTheMouthRegion) {
    zv::speech::SpeechState state;
    NoFacePictures pictures;
    HeadViews views(*face);
    zv::speech::LipSync lipSync(state, pictures, views);
    lipSync.onViseme(0, zv::speech::Speaker::Character);
    const QImage rest = frame();
    lipSync.onViseme(2, zv::speech::Speaker::Character);  // an open vowel
    EXPECT_GT(face->morphWeight("Face1Ahh"), 0.4f);
    const QImage speaking = frame();
    // The face spans rows 35 to 157; its lower rows and the band below them may change.
    const auto [inside, outside] = changes(rest, speaking, kHeight / 2 + 8, kHeight - 1);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(HeadRenderTest, ABlinkMovesOnlyTheEyeRegion) {
    const QImage open = frame();
    face->setMorphWeight("Face1Blink", 1);
    const QImage closed = frame();
    const auto [inside, outside] = changes(open, closed, 0, kHeight / 2 - 8);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}
