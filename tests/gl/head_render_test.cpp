// Render checks of the talking head: the head is built as a face view builds it (face model with
// its seven part groups and seventeen targets, hair, pictures) into a small picture, and a viseme's
// mouth weights must change only the mouth region, a blink only the eye region.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "3d/engine/ogre_engine.h"
#include "3d/head/face_avatar.h"
#include "model_fixtures.h"
#include "face_scene.h"
#include "render_fixture.h"
#include "speech/lip_sync.h"
#include "speech/speech_state.h"

using namespace zv::three_d;

namespace {

constexpr int kHeadWidth = 256;
constexpr int kHeadHeight = 192;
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
        engine = zvgl::stillEngineOrFail();
        if (!engine) return;
        const std::string data = zvgl::makeFaceFolders(folder.path());
        zvgl::writeFaceGrid(data, "B1.tva");
        for (const FaceMorph& morph : kFaceMorphs) {
            const std::string target(morph.target);
            std::function<zv::xfile::Vec3(zv::xfile::Vec3)> move;
            if (target == "Face1Ahh" || target == "Face1Ooh")
                move = [](zv::xfile::Vec3 p) { return p.y < -0.4f ? zv::xfile::Vec3{p.x * 0.9f, p.y - 0.25f, p.z} : p; };
            else if (target == "Face1Blink")
                move = [](zv::xfile::Vec3 p) { return p.y > 0.4f ? zv::xfile::Vec3{p.x, p.y - 0.2f, p.z} : p; };
            zvgl::writeFaceGrid(data, std::string(morph.file), move);
        }
        zvgl::writeFacePictures(folder.path(), QColor(20, 30, 60));
        face = std::make_unique<FaceAvatar>(*engine, FaceFolders::under(folder.path() + "/"));
        scene.setUp(*engine, *face, folder.path(), kHeadWidth, kHeadHeight);
    }
    void TearDown() override {
        if (engine) scene.tearDown(*engine, *face);
    }

    QImage frame() { return scene.frame(*engine, *face); }

    // Pixels that differ between two frames, counted inside and outside a band of rows.
    std::pair<int, int> changes(const QImage& a, const QImage& b, int top, int bottom) {
        int inside = 0, outside = 0;
        for (int y = 0; y < kHeadHeight; ++y)
            for (int x = 0; x < kHeadWidth; ++x)
                if (!same(a.pixel(x, y), b.pixel(x, y))) (y >= top && y <= bottom ? inside : outside)++;
        return {inside, outside};
    }

    zvtest::TempFolder folder;
    OgreEngine3D* engine = nullptr;
    std::unique_ptr<FaceAvatar> face;
    zvgl::FaceScene scene;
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
    const auto [inside, outside] = changes(rest, speaking, kHeadHeight / 2 + 8, kHeadHeight - 1);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(HeadRenderTest, ABlinkMovesOnlyTheEyeRegion) {
    const QImage open = frame();
    face->setMorphWeight("Face1Blink", 1);
    const QImage closed = frame();
    const auto [inside, outside] = changes(open, closed, 0, kHeadHeight / 2 - 8);
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}
