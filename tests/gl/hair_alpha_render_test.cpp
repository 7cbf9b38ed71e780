// Render check of the hair's alpha map: the head is drawn as the face views draw it (background,
// face, then hair) with a hair sheet in front of the face whose alpha map is opaque at the crown,
// half see-through in a band and clear at the tips. The tips must show exactly what is behind
// them (face and background), the crown the hair as an opaque map draws it, the band a mix.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "3d/engine/ogre_engine.h"
#include "3d/head/face_avatar.h"
#include "model_fixtures.h"
#include "face_scene.h"
#include "render_fixture.h"

using namespace zv::three_d;

namespace {

constexpr int kHairWidth = 256;
constexpr int kHairHeight = 192;
const QColor kHairColor(60, 200, 70);

// The hair: a larger sheet a little nearer the camera than the face, so its tips cover both the
// face and the background around it. Texture v runs from 0 at its top row to 1 at its bottom.
void writeHair(const std::string& folder, const std::string& file) {
    zvtest::GridModel grid;
    grid.cells = 8;
    grid.size = 2.6f;
    grid.displace = [](zv::xfile::Vec3 p) { return zv::xfile::Vec3{p.x, p.y, p.z - 0.3f}; };
    zvtest::writeGrid(folder, file, grid);
}

QImage plain(QColor color) {
    QImage p(64, 64, QImage::Format_ARGB32);
    p.fill(color);
    return p;
}

// An alpha map by texture v: opaque above 0.4, half from 0.4 to 0.6, clear below.
QImage bandedAlpha() {
    QImage p(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y) {
        const int grey = y < 26 ? 255 : y < 38 ? 128 : 0;
        for (int x = 0; x < 64; ++x) p.setPixelColor(x, y, QColor(grey, grey, grey));
    }
    return p;
}

int channelGap(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

class HairAlphaRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = zvgl::sharedEngineOrFail();
        if (!engine) return;
        const std::string data = zvgl::makeFaceFolders(folder.path());
        zvgl::writeFaceGrid(data, std::string(kFaceModelFile));
        for (const FaceMorph& morph : kFaceMorphs) zvgl::writeFaceGrid(data, std::string(morph.file));
        for (const HairModel& model : kHairModels) writeHair(data, std::string(model.meshFile));
        zvgl::writeFacePictures(folder.path(), QColor(20, 30, 60));
        const std::string textures = folder.file("3DMedia/Textures");
        for (const HairColor& color : kHairColors) zvgl::writePicture(textures + "/" + std::string(color.picture), plain(kHairColor));
        // "natural" wears the banded map, "bobbed" an opaque one to compare the crown with.
        zvgl::writePicture(textures + "/" + std::string(kHairModels[0].alphaMap), bandedAlpha());
        zvgl::writePicture(textures + "/" + std::string(kHairModels[1].alphaMap), plain(Qt::white));

        face = std::make_unique<FaceAvatar>(*engine, FaceFolders::under(folder.path() + "/"));
        material = engine->createMaterial("hairAlphaCheck" + std::to_string(++made));
        engine->setAmbient(material, {0.1f, 0.1f, 0.1f, 1});
        engine->setDiffuse(material, {1, 1, 1, 1});
        face->setHairMaterial(material);
        scene.setUp(*engine, *face, folder.path(), kHairWidth, kHairHeight);
    }
    void TearDown() override {
        if (engine) scene.tearDown(*engine, *face);
    }

    QImage frame() { return scene.frame(*engine, *face); }

    // The hair sheet's rows on the picture: the rows where the opaque frame differs from the bare one.
    std::pair<int, int> hairRows(const QImage& bare, const QImage& opaque) {
        int top = kHairHeight, bottom = -1;
        for (int y = 0; y < kHairHeight; ++y)
            if (channelGap(bare.pixel(kHairWidth / 2, y), opaque.pixel(kHairWidth / 2, y)) > 8) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return {top, bottom};
    }

    static inline int made = 0;
    zvtest::TempFolder folder;
    OgreEngine3D* engine = nullptr;
    std::unique_ptr<FaceAvatar> face;
    MaterialId material = 0;
    zvgl::FaceScene scene;
};

}  // namespace

TEST_F(HairAlphaRenderTest, TipsShowWhatIsBehindCrownShowsTheHairBandMixesThem) {
    const QImage bare = frame();
    face->buildHair();  // "natural": the banded map
    const QImage banded = frame();
    face->look().hairModel = "bobbed";  // the same sheet, opaque all over (callers name the model first)
    face->loadHairModel("bobbed");
    const QImage opaque = frame();

    const auto [top, bottom] = hairRows(bare, opaque);
    ASSERT_LT(top, bottom) << "the opaque hair is not on the picture";
    const int height = bottom - top + 1;
    // Rows well inside each band (the map's band edges are filtered over a few rows).
    const auto rowAt = [&](double v) { return top + static_cast<int>(v * height); };

    int crown = 0, crownHair = 0, tips = 0, tipsBehind = 0, band = 0, bandMixed = 0;
    int tipsOnFace = 0, tipsOnBackground = 0;
    for (int x = 0; x < kHairWidth; ++x) {
        for (int y = rowAt(0.05); y <= rowAt(0.33); ++y) {
            const QRgb p = banded.pixel(x, y);
            if (channelGap(opaque.pixel(x, y), bare.pixel(x, y)) <= 8) continue;  // beside the sheet
            ++crown;
            if (channelGap(p, opaque.pixel(x, y)) <= 3 && qGreen(p) > qRed(p) + 40 && qGreen(p) > qBlue(p) + 40) ++crownHair;
        }
        for (int y = rowAt(0.47); y <= rowAt(0.53); ++y) {
            if (channelGap(opaque.pixel(x, y), bare.pixel(x, y)) <= 40) continue;
            ++band;
            const QRgb p = banded.pixel(x, y), a = bare.pixel(x, y), b = opaque.pixel(x, y);
            const auto mid = [](int u, int w) { return (u + w) / 2; };
            const QRgb half = qRgb(mid(qRed(a), qRed(b)), mid(qGreen(a), qGreen(b)), mid(qBlue(a), qBlue(b)));
            if (channelGap(p, half) <= 12) ++bandMixed;
        }
        for (int y = rowAt(0.68); y <= rowAt(0.97); ++y) {
            if (channelGap(opaque.pixel(x, y), bare.pixel(x, y)) <= 8) continue;
            ++tips;
            const QRgb behind = bare.pixel(x, y);
            if (channelGap(banded.pixel(x, y), behind) <= 2) ++tipsBehind;
            (qRed(behind) > qBlue(behind) ? tipsOnFace : tipsOnBackground)++;
        }
    }
    // The tips cross both the face and the background beside it.
    EXPECT_GT(tipsOnFace, 500);
    EXPECT_GT(tipsOnBackground, 500);
    EXPECT_EQ(tipsBehind, tips);
    EXPECT_GT(crown, 2000);
    EXPECT_EQ(crownHair, crown);
    EXPECT_GT(band, 300);
    EXPECT_GE(bandMixed, band * 95 / 100);
}
