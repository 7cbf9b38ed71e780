// Render checks of the talking head's default look, with the generated files the program installs,
// lit and framed as the face view lights and frames it: she should read as the same character as
// the 2D scenes (eyes open under a bold lash line, the face lit evenly down to the chin, hair with
// volume in the 2D character's colour), not as a dark-chinned face under a hair helmet.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "3d/engine/ogre_engine.h"
#include "3d/head/face_avatar.h"
#include "3d/head/texture_sets.h"
#include "render_fixture.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

constexpr int kLookWidth = 640, kLookHeight = 480;
constexpr float kFieldOfView = 12;  // the face views' lens (vertical, degrees)
// The 2D character's hair colour (the scene art's), which the default "brown" matches.
const QColor kSceneHair(124, 72, 56);

float luminance(QRgb c) { return (0.299f * qRed(c) + 0.587f * qGreen(c) + 0.114f * qBlue(c)) / 255; }

class HeadLookRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = zvgl::stillEngineOrFail();
        if (!engine) return;
        const std::string data = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/";
        face = std::make_unique<FaceAvatar>(*engine, FaceFolders::under(data));
        std::string text;
        ASSERT_TRUE(zv::readWholeFile(data + "3DMedia/TSets/Pellira.tst", text));
        // The view's set-up: one white light above and in front, the hair's material, the engine's
        // own ambient light (what the head has until another view changes it).
        light = engine->createPointLight({0, 300, -300}, {1, 1, 1, 1}, 1000, "light");
        engine->setAmbientLight({0.2f, 0.2f, 0.2f, 1});
        face->setHairMaterial(createMaterial(*engine, "hair1",
                                             {{0.1f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, {0.12f, 0.12f, 0.12f, 1}, {0, 0, 0, 1}, 20}));
        face->loadStartTextures(parseTextureSet(text).pictures);
        face->buildFace();
        face->buildHair();
        face->look().hairModel = "natural";
        face->loadHairColor("brown");  // the first start's profile
        view = engine->createPictureViewport(kLookWidth, kLookHeight, "Zuva3D");
        engine->setViewFrustum(view, kFieldOfView, 30000, 1);
    }
    void TearDown() override {
        if (!engine) return;
        engine->destroyViewport(view);
        engine->enableLight(light, false);
        engine->destroy(face->hair());
        engine->destroy(face->actor());
    }

    QImage frame() {
        engine->setActiveViewport(view);
        engine->clear(packColor({0, 0, 0, 1}));
        engine->render(face->actor());
        engine->render(face->hair());
        engine->present();
        return engine->readPicture(view);
    }

    // Where a point of the head (the model's own units, the head standing at z 150) shows.
    static QPoint at(float x, float y, float z) {
        float focal = (kLookHeight / 2.0f) / std::tan(kFieldOfView / 2 * 3.14159265f / 180);
        return {kLookWidth / 2 + static_cast<int>(std::lround(focal * x / (150 + z))),
                kLookHeight / 2 - static_cast<int>(std::lround(focal * y / (150 + z)))};
    }
    // The mean brightness of a square of pixels round a point.
    static float meanLight(const QImage& picture, QPoint centre, int half) {
        float sum = 0;
        int n = 0;
        for (int y = centre.y() - half; y <= centre.y() + half; ++y)
            for (int x = centre.x() - half; x <= centre.x() + half; ++x, ++n) sum += luminance(picture.pixel(x, y));
        return sum / n;
    }

    OgreEngine3D* engine = nullptr;
    std::unique_ptr<FaceAvatar> face;
    LightId light = 0;
    ViewportId view = 0;
};

}  // namespace

TEST_F(HeadLookRenderTest, TheFaceIsLitEvenlyFromBrowToChin) {
    QImage picture = frame();
    float forehead = meanLight(picture, at(0, 2.6f, -8), 4);
    float chin = meanLight(picture, at(0, -6.4f, -7), 4);
    float jaw = meanLight(picture, at(3.6f, -5.0f, -5), 3);
    ASSERT_GT(forehead, 0.6f) << "the forehead is skin, not the background";
    EXPECT_GT(chin, 0.85f * forehead) << "chin " << chin << ", forehead " << forehead;
    EXPECT_GT(jaw, 0.8f * forehead) << "jaw " << jaw << ", forehead " << forehead;
    EXPECT_LT(forehead, 0.97f) << "the forehead is not burnt out to white";
}

TEST_F(HeadLookRenderTest, TheEyesAreOpenUnderABoldLashLineAndABlinkClosesThem) {
    // Down the middle of each eye: the iris (pupil included) shows over most of the opening's
    // height, and a dark lash line closes it at the top.
    auto column = [&](const QImage& picture, int side, int& irisRows, int& darkAbove) {
        QPoint top = at(side * 2.75f, 1.3f, -7), bottom = at(side * 2.75f, -2.1f, -7);
        darkAbove = 0;
        int firstIris = -1, lastIris = -1;
        for (int y = top.y(); y <= bottom.y(); ++y) {
            QColor c = picture.pixelColor(top.x(), y);
            if (c.blue() > c.red() + 40) {
                if (firstIris < 0) firstIris = y;
                lastIris = y;
            }
        }
        irisRows = firstIris < 0 ? 0 : lastIris - firstIris + 1;
        for (int y = std::max(top.y(), firstIris - 8); firstIris >= 0 && y < firstIris; ++y)
            if (luminance(picture.pixel(top.x(), y)) < 0.3f) ++darkAbove;
    };
    QImage open = frame();
    face->setMorphWeight("Face1Blink", 1);
    QImage shut = frame();
    face->setMorphWeight("Face1Blink", 0);
    const float openingRows = at(0, -1.6f, -7).y() - at(0, 0.8f, -7).y();
    for (int side : {-1, 1}) {
        int iris = 0, dark = 0;
        column(open, side, iris, dark);
        EXPECT_GT(iris, 0.7f * openingRows) << "eye " << side << ": the iris shows over the opening";
        EXPECT_GE(dark, 2) << "eye " << side << ": a lash line over the iris";
        column(shut, side, iris, dark);
        EXPECT_LT(iris, 0.15f * openingRows) << "eye " << side << ": the blink covers the iris";
        // Nowhere over the whole opening, its corners and the lash line's edge included, does a
        // sliver of the iris show between the shut lid and the skin.
        const QPoint from = at(side * 2.75f - 2.2f, 1.6f, -7), to = at(side * 2.75f + 2.2f, -2.4f, -7);
        int sliver = 0;
        for (int y = std::min(from.y(), to.y()); y <= std::max(from.y(), to.y()); ++y)
            for (int x = std::min(from.x(), to.x()); x <= std::max(from.x(), to.x()); ++x) {
                const QColor c = shut.pixelColor(x, y);
                sliver += c.blue() > c.red() + 40;
            }
        EXPECT_EQ(sliver, 0) << "eye " << side << ": iris pixels through the shut lid";
    }
}

TEST_F(HeadLookRenderTest, ShutLidsHideEveryPixelOfTheOpenEyeballUnderSkin) {
    // The eyeballs are drawn twice in two plain colours: the pixels that differ are exactly the
    // eyeballs' wherever they show, whatever the light does to them.
    const std::array<int, 2> eyeGroups{facePartGroup(FacePart::RightEye), facePartGroup(FacePart::LeftEye)};
    auto plainEyes = [&](QColor colour) {
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(colour);
        const TextureId texture = engine->createTexture(picture, "");
        for (int group : eyeGroups) engine->setTexture(face->actor(), texture, group);
        QImage drawn = frame();
        engine->deleteTexture(texture);
        return drawn;
    };
    auto eyeballPixels = [&] {
        const QImage green = plainEyes(QColor(0, 255, 0)), magenta = plainEyes(QColor(255, 0, 255));
        std::vector<QPoint> pixels;
        for (int y = 0; y < kLookHeight; ++y)
            for (int x = 0; x < kLookWidth; ++x)
                if (green.pixel(x, y) != magenta.pixel(x, y)) pixels.emplace_back(x, y);
        return pixels;
    };
    auto realEyes = [&] {
        engine->setTexture(face->actor(), face->partTexture(FacePart::RightEye), eyeGroups[0]);
        engine->setTexture(face->actor(), face->partTexture(FacePart::LeftEye), eyeGroups[1]);
    };
    const float opening = at(1.6f, 0, -7).x() - at(0, 0, -7).x();

    // Straight on, and turned as the mouse turns the head: a lid that floats over the eyeball
    // shows it from below or the side.
    // Also with the face editor's widest eyes and the eyes turned, which move the eyeballs too.
    struct View {
        const char* name;
        float pitch, yaw;
        const char* shape;
    };
    for (const View& view : {View{"front", 0, 0, nullptr}, View{"from below", -18, 0, nullptr},
                             View{"from above", 18, 0, nullptr}, View{"turned right", 0, -35, nullptr},
                             View{"turned left", 0, 35, nullptr}, View{"big eyes", -10, 20, "Face1Pellira"},
                             View{"looking left", 0, 0, "Face1LookLeft"}}) {
        SCOPED_TRACE(view.name);
        for (ObjectId part : {face->actor(), face->hair()}) engine->setRotation(part, {view.pitch, view.yaw, 0});
        for (const char* shape : {"Face1Pellira", "Face1LookLeft"})
            face->setMorphWeight(shape, view.shape && std::string(view.shape) == shape ? 1.0f : 0.0f);
        face->setMorphWeight("Face1Blink", 0);
        const std::vector<QPoint> open = eyeballPixels();
        ASSERT_GT(open.size(), opening * opening) << "the open eyes show on the picture";
        face->setMorphWeight("Face1Blink", 1);
        const std::vector<QPoint> shut = eyeballPixels();
        EXPECT_EQ(shut.size(), 0u) << "eyeball pixels show through or beside the shut lids, the first at "
                                   << (shut.empty() ? "" : std::to_string(shut[0].x()) + "," + std::to_string(shut[0].y()));
        realEyes();
        if (view.pitch != 0 || view.yaw != 0 || view.shape) continue;

        // Where the eyeball was, the shut eye is the skin of the face round it, crossed by its lash
        // line (and the two mixed at the line's edges): no darker, pinker or greyer disc.
        const QImage closed = frame();
        const QColor skin = closed.pixelColor(at(0, -0.4f, -8));
        QColor lash = skin;
        for (const QPoint& p : open)
            if (luminance(closed.pixel(p)) < luminance(lash.rgb())) lash = closed.pixelColor(p);
        EXPECT_LT(luminance(lash.rgb()), 0.35f) << "the shut eyes show a dark lash line";
        const float d[3] = {float(lash.red() - skin.red()), float(lash.green() - skin.green()), float(lash.blue() - skin.blue())};
        int skinLike = 0, offLine = 0;
        for (const QPoint& p : open) {
            const QColor c = closed.pixelColor(p);
            const float v[3] = {float(c.red() - skin.red()), float(c.green() - skin.green()), float(c.blue() - skin.blue())};
            if (std::max({std::abs(v[0]), std::abs(v[1]), std::abs(v[2])}) <= 20) {
                ++skinLike;
                continue;
            }
            // Off every mix of skin and lash by more than a little: a colour of its own.
            const float t = std::clamp((v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.0f, 1.0f);
            offLine += std::max({std::abs(v[0] - t * d[0]), std::abs(v[1] - t * d[1]), std::abs(v[2] - t * d[2])}) > 20;
        }
        EXPECT_GT(skinLike, 0.75 * open.size()) << "of " << open.size() << " pixels of the open eyes, " << skinLike
                                                << " show the skin " << skin.name().toStdString() << " when shut";
        EXPECT_EQ(offLine, 0) << "pixels of the shut eyes neither skin nor lash " << lash.name().toStdString();
    }
    for (const char* weight : {"Face1Blink", "Face1Pellira", "Face1LookLeft"}) face->setMorphWeight(weight, 0);
}

TEST_F(HeadLookRenderTest, TheHairIsOpaqueDownToItsEndsAtTheNeck) {
    // Over a blue sea: wherever the hair hangs beside the neck, between the chin and its ends, no
    // blue shows through it.
    engine->setActiveViewport(view);
    engine->clear(packColor({0, 0, 1, 1}));
    engine->render(face->actor());
    engine->render(face->hair());
    engine->present();
    const QImage picture = engine->readPicture(view);
    int hair = 0, seeThrough = 0;
    std::string first;
    for (int row = at(0, -9.5f, 0).y(); row <= at(0, -12.5f, 0).y(); ++row)
        for (int x = 0; x < kLookWidth; ++x) {
            const QColor c = picture.pixelColor(x, row);
            if (c.red() < 12) continue;  // the sea
            if (c.blue() > c.red() - 20) {
                if (first.empty()) first = c.name().toStdString() + " at " + std::to_string(x) + "," + std::to_string(row);
                ++seeThrough;
            } else {
                ++hair;
            }
        }
    const int unit = at(1, 0, 0).x() - at(0, 0, 0).x();
    ASSERT_GT(hair, 2 * unit * unit) << "hair and neck at neck height";
    EXPECT_LE(seeThrough, hair / 100) << seeThrough << " pixels of the hair at neck height let the sea through, the first "
                                      << first;
}

TEST_F(HeadLookRenderTest, TheHairBesideTheCheeksHasNoFlecks) {
    // Between the eyes' height and the chin, where the hair falls beside the face and is seen edge
    // on: no pixel of the hair stands darker than all four round it (a fleck where the sheet's
    // inside breaks through); the strands' grooves run down, so they have darker pixels above and
    // below.
    const QImage picture = frame();
    auto isHair = [&](int x, int y) {
        const QColor c = picture.pixelColor(x, y);
        return c.red() - c.green() > 30 && c.red() > 40;
    };
    int hair = 0, flecks = 0;
    std::string first;
    for (int y = at(0, 3.0f, 0).y(); y <= at(0, -8.0f, 0).y(); ++y)
        for (int x = 1; x + 1 < kLookWidth; ++x) {
            if (!(isHair(x, y) && isHair(x - 1, y) && isHair(x + 1, y) && isHair(x, y - 1) && isHair(x, y + 1))) continue;
            ++hair;
            const float light = luminance(picture.pixel(x, y));
            const float round = std::min({luminance(picture.pixel(x - 1, y)), luminance(picture.pixel(x + 1, y)),
                                          luminance(picture.pixel(x, y - 1)), luminance(picture.pixel(x, y + 1))});
            if (light < round - 0.03f) {
                if (first.empty()) first = std::to_string(x) + "," + std::to_string(y);
                ++flecks;
            }
        }
    const int unit = at(1, 0, 0).x() - at(0, 0, 0).x();
    ASSERT_GT(hair, 4 * unit * unit) << "hair beside the cheeks";
    EXPECT_LE(flecks, 2) << flecks << " dark flecks in " << hair << " pixels of hair, the first at " << first;
}

TEST_F(HeadLookRenderTest, TheEarsGoInUnderTheHairAndShowBesideIt) {
    // The ears' strip of the skin's picture painted green, the head seen from her side: with the
    // hair on, the hair hides the ears' front part (they go in under it, towards the head) and
    // leaves the rest showing; an ear standing off outside the hair would show whole.
    QImage skin(QString::fromStdString(std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/3DMedia/Textures/PelliraSkin.jpg"));
    ASSERT_FALSE(skin.isNull());
    skin = skin.convertToFormat(QImage::Format_RGB32);
    for (int y = static_cast<int>(0.01 * skin.height()); y < static_cast<int>(0.21 * skin.height()); ++y)
        for (int x = static_cast<int>(0.8 * skin.width()); x < skin.width(); ++x) skin.setPixelColor(x, y, QColor(0, 255, 0));
    const TextureId marked = engine->createTexture(skin, "");
    engine->setTexture(face->actor(), marked, facePartGroup(FacePart::Skin));
    for (ObjectId part : {face->actor(), face->hair()}) engine->setRotation(part, {0, -80, 0});
    auto earPixels = [&](bool withHair) {
        engine->setActiveViewport(view);
        engine->clear(packColor({0, 0, 0, 1}));
        engine->render(face->actor());
        if (withHair) engine->render(face->hair());
        engine->present();
        const QImage picture = engine->readPicture(view);
        int n = 0;
        for (int y = 0; y < kLookHeight; ++y)
            for (int x = 0; x < kLookWidth; ++x) {
                const QColor c = picture.pixelColor(x, y);
                n += c.green() > c.red() + 60 && c.green() > c.blue() + 60;
            }
        return n;
    };
    const int bare = earPixels(false), dressed = earPixels(true);
    engine->setTexture(face->actor(), face->partTexture(FacePart::Skin), facePartGroup(FacePart::Skin));
    engine->deleteTexture(marked);
    const int unit = at(1, 0, 0).x() - at(0, 0, 0).x();
    ASSERT_GT(bare, unit * unit) << "the ear shows without the hair";
    EXPECT_LT(dressed, 0.85 * bare) << "the hair hides none of the ear's " << bare << " pixels: it stands off outside it";
    EXPECT_GT(dressed, 0.3 * bare) << "the hair hides the ear: " << dressed << " of " << bare << " pixels show";
}

TEST_F(HeadLookRenderTest, NoLoosePixelsTrailUnderTheHairTips) {
    // From the front and three-quarters over a black ground, the two models with straight ends:
    // below the chin every pixel that shows belongs to the hair's ends or the neck as a whole,
    // none stands loose in a dot of a few pixels under the tips. (The curly model's ends curl
    // into fine stray strands at its sides, which a line of pixels breaks into dots.)
    for (const std::string_view model : {"natural", "bobbed"}) {
        face->loadHairModel(model);
        for (const float yaw : {0.0f, -35.0f}) {
            for (ObjectId part : {face->actor(), face->hair()}) engine->setRotation(part, {0, yaw, 0});
            const QImage picture = frame();
            const int top = at(0, -9.0f, 0).y();
            // A pixel that shows: at least a fifth as bright as the hair's lit ends.
            auto shows = [&](int x, int y) {
                const QColor c = picture.pixelColor(x, y);
                return c.red() + c.green() + c.blue() >= 60;
            };
            std::vector<char> visited(static_cast<std::size_t>(kLookWidth * kLookHeight), 0);
            int loose = 0;
            std::string first;
            for (int y = top; y < kLookHeight; ++y)
                for (int x = 0; x < kLookWidth; ++x) {
                    if (visited[y * kLookWidth + x] || !shows(x, y)) continue;
                    // The pixels joined to this one (8 ways), above the chin too: a lock that
                    // ends just below it is one with the rest of its hair.
                    std::vector<QPoint> stack{{x, y}};
                    visited[y * kLookWidth + x] = 1;
                    int size = 0;
                    while (!stack.empty()) {
                        const QPoint p = stack.back();
                        stack.pop_back();
                        ++size;
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx) {
                                const int nx = p.x() + dx, ny = p.y() + dy;
                                if (nx < 0 || nx >= kLookWidth || ny < 0 || ny >= kLookHeight || visited[ny * kLookWidth + nx] || !shows(nx, ny)) continue;
                                visited[ny * kLookWidth + nx] = 1;
                                stack.emplace_back(nx, ny);
                            }
                    }
                    if (size >= 12) continue;
                    loose += size;
                    if (first.empty()) first = std::to_string(x) + "," + std::to_string(y);
                }
            EXPECT_EQ(loose, 0) << model << " hair turned " << yaw << ": " << loose
                                << " loose pixels under its tips, the first at " << first;
        }
    }
}

TEST_F(HeadLookRenderTest, TheHairHasVolumeAndTheSceneCharactersColour) {
    QImage picture = frame();
    // At the height of the eyes the hair stands out beside the face on both sides, lit, in the
    // 2D character's hue; the crown and the sides are alike in light (no dark helmet rim).
    const int row = at(0, -0.4f, 0).y();
    int faceEdge = at(7.7f, -0.4f, -2).x();
    auto hairWidth = [&](int direction) {
        int width = 0;
        for (int x = kLookWidth / 2 + direction * (faceEdge - kLookWidth / 2 + 3); x > 0 && x < kLookWidth - 1; x += direction) {
            QColor c = picture.pixelColor(x, row);
            if (c.red() + c.green() + c.blue() < 30) break;  // the background
            ++width;
        }
        return width;
    };
    const int unit = at(1, 0, 0).x() - at(0, 0, 0).x();
    for (int direction : {-1, 1}) EXPECT_GT(hairWidth(direction), unit) << "hair beside the face, side " << direction;

    QPoint crown = at(0, 9.5f, -6), side = at(8.4f, -0.4f, 0);
    float crownLight = meanLight(picture, crown, 3), sideLight = meanLight(picture, side, 3);
    EXPECT_GT(sideLight, 0.75f * crownLight) << "side " << sideLight << ", crown " << crownLight;
    QColor mean = picture.pixelColor(crown);
    EXPECT_NEAR(mean.hslHueF() * 360, kSceneHair.hslHueF() * 360, 12) << "crown colour " << mean.name().toStdString();
}
