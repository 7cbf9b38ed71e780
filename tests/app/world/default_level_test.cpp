// The default level that the build makes (tools/world_art), read as the room reads it: the level
// file parses and every file it names is in the Levels folder; its maps agree with each other and
// with where the room stands its avatars; its models load, the sky encloses the landscape from
// inside, and the objects stand on the generated ground.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "3d/engine/height_field.h"
#include "3d/engine/model_import.h"
#include "3d/engine/pictures.h"
#include "3d/world/level_file.h"
#include "3d/world/level_text.h"
#include "zv/files.h"

namespace fs = std::filesystem;
using namespace zv::three_d;

namespace {

const std::string kLevels = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Pro/3DMedia/Data/Levels/";
const std::string kSearchFolder = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/3DMedia/Data/";

std::string readFile(const std::string& path) {
    std::string text;
    EXPECT_TRUE(zv::readWholeFile(path, text)) << path;
    return text;
}

class DefaultLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text_ = new std::string(readFile(kLevels + "Sanctuary.lvl"));
        auto parsed = zv::world::parseLevel(*text_);
        ASSERT_TRUE(parsed.level.has_value()) << "line " << parsed.problem.line << ": " << parsed.problem.what;
        level_ = new zv::world::Level(*parsed.level);
    }
    static void TearDownTestSuite() {
        delete text_;
        delete level_;
    }

    static QImage picture(const std::string& file) {
        QImage p(QString::fromStdString(kLevels + file));
        EXPECT_FALSE(p.isNull()) << file;
        return p;
    }
    static ImportedModel model(const std::string& file) {
        std::string error;
        auto m = importModel(kLevels + file, error);
        EXPECT_TRUE(m.has_value()) << file << ": " << error;
        return m ? *m : ImportedModel{};
    }
    // The landscape as the room's first build lays it: half the scale, centred on the origin.
    static LandscapePlacement placement() {
        const auto& l = level_->landscape;
        float half = static_cast<float>(l.scale) / 2;
        float corner = -half * 128 * static_cast<float>(l.size);
        return {{corner, 0, corner}, {half, static_cast<float>(l.height), half}, l.size};
    }
    // The pixel of a map of this side that a world point falls on, as the texture spreads it.
    static QPoint pixelAt(const QImage& map, float x, float z) {
        LandscapePlacement p = placement();
        auto at = [&](float c, float corner, int side) {
            return std::clamp(static_cast<int>((c - corner) / p.width() * static_cast<float>(side)), 0, side - 1);
        };
        return {at(x, p.corner.x, map.width()), at(z, p.corner.z, map.height())};
    }

    static inline std::string* text_ = nullptr;
    static inline zv::world::Level* level_ = nullptr;
};

TEST_F(DefaultLevel, TheLevelFileIsStoredTextWithCrLfLinesOnly) {
    const std::string& text = *text_;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
        }
        if (c == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare return at " << i;
        }
        EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c) << " at " << i;
    }
    // The sections in the order the file has them, and a save of it leaves it as it is.
    size_t sky = text.find("//SkyTexture"), land = text.find("//Landscape"), grass = text.find("//Grass"),
           meshes = text.find("//Meshes");
    EXPECT_EQ(sky, 0u);
    EXPECT_TRUE(sky < land && land < grass && grass < meshes && meshes != std::string::npos);
    EXPECT_EQ(zv::world::collapseBlankLines(text), text);
}

TEST_F(DefaultLevel, ParsesWithGrassAndObjectsAndNamesOnlyFilesOfItsFolder) {
    const zv::world::Level& l = *level_;
    EXPECT_TRUE(l.grass.on);
    ASSERT_TRUE(l.grass.count.has_value());
    EXPECT_GT(*l.grass.count, 0);
    EXPECT_TRUE(l.landscape.size == 8 || l.landscape.size == 16 || l.landscape.size == 32) << l.landscape.size;
    EXPECT_GT(l.landscape.scale, 0);
    EXPECT_GT(l.landscape.height, 0);
    ASSERT_GE(l.objects.size(), 3u);

    std::set<std::string> named = {l.skyTexture, l.landscape.colorMap, l.landscape.heightMap,
                                   zv::world::lastPathComponent(l.grass.bladeFile),
                                   zv::world::lastPathComponent(l.grass.placeImage), "skysphere1.X", "grass1.x"};
    std::set<int32_t> ids;
    for (const auto& o : l.objects) {
        named.insert(o.name + ".x");
        EXPECT_FALSE(o.isActor || o.water || o.alpha || o.invisible) << o.name;
        EXPECT_TRUE(o.id >= 1 && o.id <= 999999) << o.id;
        EXPECT_TRUE(ids.insert(o.id).second) << "id " << o.id << " twice";
    }
    for (const std::string& file : named) {
        EXPECT_FALSE(file.empty());
        EXPECT_TRUE(fs::is_regular_file(kLevels + file)) << file;
    }
    // The grass switch loads the default blade by its bare name from the engine's search folder.
    EXPECT_EQ(readFile(kSearchFolder + "Flower1.dds"), readFile(kLevels + "Flower1.dds"));
}

TEST_F(DefaultLevel, EveryPictureHasPowerOfTwoSidesAsTheEditorAsks) {
    auto powerOfTwo = [](int n) { return n >= 4 && (n & (n - 1)) == 0; };
    for (const std::string& file : {level_->skyTexture, level_->landscape.colorMap, level_->landscape.heightMap,
                                    level_->grass.placeImage, std::string("rock1.jpg"), std::string("tree1.jpg"),
                                    std::string("bench1.jpg")}) {
        QImage p = picture(file);
        EXPECT_TRUE(powerOfTwo(p.width()) && powerOfTwo(p.height())) << file << " " << p.width() << "x" << p.height();
    }
    EXPECT_EQ(picture(level_->grass.placeImage).size(), QSize(1024, 1024));
    auto blade = ddsPictureSize(kLevels + "Flower1.dds");
    ASSERT_TRUE(blade.has_value());
    EXPECT_TRUE(powerOfTwo(static_cast<int>(blade->width)) && powerOfTwo(static_cast<int>(blade->height)));
}

TEST_F(DefaultLevel, TheBladePictureIsPartlyClearAndPartlyOpaque) {
    std::string dds = readFile(kLevels + "Flower1.dds");
    ASSERT_GT(dds.size(), 128u);
    EXPECT_EQ(dds.substr(0, 4), "DDS ");
    size_t clear = 0, opaque = 0, pixels = (dds.size() - 128) / 4;
    for (size_t i = 0; i < pixels; ++i) {
        auto alpha = static_cast<unsigned char>(dds[128 + 4 * i + 3]);
        clear += alpha == 0;
        opaque += alpha == 255;
    }
    // Blades fill part of the card; the rest must not be drawn.
    EXPECT_GT(clear, pixels / 5);
    EXPECT_GT(opaque, pixels / 10);
}

TEST_F(DefaultLevel, TheGroundIsFlatWhereTheAvatarsStandAndRisesIntoHills) {
    HeightField field = HeightField::fromPicture(picture(level_->landscape.heightMap));
    ASSERT_FALSE(field.empty());
    LandscapePlacement p = placement();
    // The companion stands at the origin, the user's avatar 50 to her right; the camera orbits
    // her some hundreds of units away.
    float low = 1e9f, high = -1e9f;
    for (float x = -500; x <= 550; x += 25)
        for (float z = -500; z <= 500; z += 25) {
            float h = groundHeight(field, p, x, z);
            low = std::min(low, h);
            high = std::max(high, h);
        }
    EXPECT_LE(high - low, 0.5f);
    // Hills round the meadow, but gentle ones.
    EXPECT_GT(field.highest() - field.lowest(), 60.0f);
    float steepest = 0;
    float step = p.width() / static_cast<float>(field.samples() - 1);
    for (int r = 0; r + 1 < field.samples(); ++r)
        for (int c = 0; c + 1 < field.samples(); ++c)
            steepest = std::max({steepest, std::abs(field.grey(c + 1, r) - field.grey(c, r)) * p.scale.y / step,
                                 std::abs(field.grey(c, r + 1) - field.grey(c, r)) * p.scale.y / step});
    EXPECT_LT(steepest, 0.5f) << "a slope steeper than one in two";
}

TEST_F(DefaultLevel, GrassMayNotGrowWhereTheAvatarsStandOnPathsOrUnderObjects) {
    QImage grass = picture(level_->grass.placeImage);
    QImage colour = picture(level_->landscape.colorMap);
    // The loader's work copy is the picture saved as a JPEG once more: on the paths it may ring a
    // little, but stays in the lowest band, where a pixel becomes a candidate 1 time in 11.
    QByteArray again;
    QBuffer buffer(&again);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(grass.save(&buffer, "JPG"));
    QImage copy = QImage::fromData(again, "JPG").convertToFormat(QImage::Format_RGB32);
    // Below 5 the grass build plants nothing.
    auto bare = [&](float x, float z) { return qRed(grass.pixel(pixelAt(grass, x, z))) < 5; };
    EXPECT_TRUE(bare(0, 0));
    EXPECT_TRUE(bare(50, 0));
    for (const auto& o : level_->objects) EXPECT_TRUE(bare(o.position.x, o.position.z)) << o.name << " " << o.id;

    // Paths are earth-coloured (more red than green): no grass on any of them.
    int pathPixels = 0, grassOnPath = 0, copyAboveLowestBand = 0, bright = 0;
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x) {
            QRgb c = colour.pixel(x, y);
            QPoint at(x * grass.width() / colour.width(), y * grass.height() / colour.height());
            QRgb g = grass.pixel(at);
            if (qRed(c) > qGreen(c) + 8) {
                ++pathPixels;
                grassOnPath += qRed(g) >= 5;
                copyAboveLowestBand += qRed(copy.pixel(at)) >= 25;
            }
            bright += qRed(g) >= 200;
        }
    EXPECT_GT(pathPixels, 1000);
    EXPECT_EQ(grassOnPath, 0);
    EXPECT_EQ(copyAboveLowestBand, 0);
    // And a meadow where it grows thickly.
    EXPECT_GT(bright, grass.width() * grass.height() / 20);
}

TEST_F(DefaultLevel, TheColourMapIsMostlyAQuietGreen) {
    QImage colour = picture(level_->landscape.colorMap);
    double r = 0, g = 0, b = 0;
    int garish = 0;
    for (int y = 0; y < colour.height(); y += 4)
        for (int x = 0; x < colour.width(); x += 4) {
            QColor c = colour.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            garish += c.hsvSaturation() > 200 && c.value() > 200;
        }
    EXPECT_GT(g, r);
    EXPECT_GT(g, b);
    EXPECT_EQ(garish, 0);
}

TEST_F(DefaultLevel, TheSkyEnclosesTheLandscapeAndFacesInward) {
    ImportedModel sky = model("skysphere1.X");
    ASSERT_EQ(sky.groups.size(), 1u);
    ASSERT_FALSE(sky.materials.empty());
    EXPECT_EQ(sky.materials[0].texture, level_->skyTexture);
    // The room scales the sphere by 150 and raises it by 200; every corner of the landscape
    // must lie inside.
    LandscapePlacement p = placement();
    float nearest = 1e9f;
    for (const ImportedVertex& v : sky.groups[0].vertices) {
        float r = std::sqrt(v.position.x * v.position.x + v.position.y * v.position.y + v.position.z * v.position.z);
        nearest = std::min(nearest, r);
        EXPECT_LT(v.normal.x * v.position.x + v.normal.y * v.position.y + v.normal.z * v.position.z, 0);
    }
    float corner = std::hypot(p.width() / 2, p.depth() / 2);
    EXPECT_GT(nearest * 150, std::hypot(corner, 200.0f + 255 * p.scale.y));
    // The sky picture is lighter at the horizon than at the zenith, and blue above.
    QImage picture = DefaultLevel::picture(level_->skyTexture);
    QColor zenith = picture.pixelColor(picture.width() / 3, 2);
    QColor horizon = picture.pixelColor(picture.width() / 3, picture.height() / 2 - 2);
    EXPECT_GT(zenith.blue(), zenith.red() + 40);
    EXPECT_GT(horizon.lightness(), zenith.lightness());
}

TEST_F(DefaultLevel, ModelsLoadWithTheirPicturesAndStandOnTheGround) {
    HeightField field = HeightField::fromPicture(picture(level_->landscape.heightMap));
    LandscapePlacement p = placement();
    std::set<std::string> files = {"grass1.x"};
    for (const auto& o : level_->objects) files.insert(o.name + ".x");
    for (const std::string& file : files) {
        ImportedModel m = model(file);
        ASSERT_FALSE(m.groups.empty()) << file;
        for (const ImportedMaterial& material : m.materials)
            EXPECT_TRUE(fs::is_regular_file(kLevels + material.texture)) << file << ": " << material.texture;
        // Rooted at the ground: nothing floats above y = 0, and little hides below it.
        EXPECT_LE(m.bounds.minimum.y, 0.5f) << file;
        EXPECT_GT(m.bounds.minimum.y, -20.0f) << file;
        EXPECT_GT(m.bounds.maximum.y, 10.0f) << file;
    }
    for (const auto& o : level_->objects) {
        float ground = groundHeight(field, p, o.position.x, o.position.z);
        EXPECT_NEAR(o.position.y, ground, 3 * o.scale.y + 2) << o.name << " " << o.id;
    }
}

}  // namespace
