// The talking head's generated files, read back the way the program reads them: the face and every
// morph target through the model import (each target must line up with the face, or the engine
// drops it), each target moving only its own part of the face, and the texture sets, pictures and
// first profile the face view loads by name.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <string>

#include "3d/engine/model_import.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

const std::string kData = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/3DMedia";
const std::string kModels = kData + "/Data/";

const char* const kTargetFiles[] = {"B1.tvm", "BA.tvm",  "BO.tvm",  "BSm.tvm", "BSd.tvm", "BMd.tvm",
                                    "BBl.tvm", "BLr.tvm", "BLl.tvm", "BAs.tvm", "BAf.tvm", "BIn.tvm",
                                    "BOl.tvm", "BTh.tvm", "BFt.tvm", "BPe.tvm", "BTe.tvm"};
enum Group { LowerTeeth, Skin, RightEye, LeftEye, Mouth, Tongue, UpperTeeth };

struct Face {
    ImportedModel model;
    FilePositions positions;
};

const Face& face() {
    static const Face loaded = [] {
        std::string error;
        auto model = importModel(kModels + "B1.tva", error);
        auto positions = importPositions(kModels + "B1.tva", error);
        if (!model || !positions) ADD_FAILURE() << error;
        return Face{model ? *model : ImportedModel{}, positions ? *positions : FilePositions{}};
    }();
    return loaded;
}

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The moves of every merged vertex of the face, group by group, for a target file.
std::vector<std::vector<Vec3>> moves(const std::string& file) {
    std::string error;
    auto target = importPositions(kModels + file, error);
    if (!target) {
        ADD_FAILURE() << file << ": " << error;
        return {};
    }
    auto offsets = morphOffsets(face().model, face().positions, *target, error);
    if (!offsets) ADD_FAILURE() << file << ": " << error;
    return offsets ? *offsets : std::vector<std::vector<Vec3>>{};
}

// Vertices (at rest) a target moves by more than a hair, and whether `allowed` accepts each.
struct Moved {
    int count = 0;
    int outside = 0;
    std::string firstOutside;
};
Moved movedVertices(const std::string& file, const std::function<bool(int group, const Vec3& rest)>& allowed) {
    Moved out;
    auto all = moves(file);
    for (size_t g = 0; g < all.size(); ++g)
        for (size_t i = 0; i < all[g].size(); ++i) {
            if (length(all[g][i]) < 1e-3f) continue;
            ++out.count;
            const Vec3& rest = face().model.groups[g].vertices[i].position;
            if (allowed(static_cast<int>(g), rest)) continue;
            if (!out.outside++)
                out.firstOutside = "group " + std::to_string(g) + " at " + std::to_string(rest.x) + ", " +
                                   std::to_string(rest.y) + ", " + std::to_string(rest.z);
        }
    return out;
}

bool readsAsPicture(const std::string& path) { return !QImage(QString::fromStdString(path)).isNull(); }

// The value after `key` up to its CR LF, as the program cuts it ("" when absent).
std::string valueOf(const std::string& text, const std::string& key) {
    size_t at = text.find(key);
    if (at == std::string::npos) return "";
    size_t from = at + key.size();
    return text.substr(from, text.find("\r\n", from) - from);
}

}  // namespace

TEST(HeadAssets, TheFaceHasItsSevenTexturedPartsAndEveryTargetLinesUpWithIt) {
    ASSERT_EQ(face().model.groups.size(), 7u);
    for (const ImportedGroup& g : face().model.groups) {
        EXPECT_FALSE(g.vertices.empty());
        EXPECT_FALSE(g.indices.empty());
    }
    // The skin is by far the largest part; the teeth the smallest.
    EXPECT_GT(face().model.groups[Skin].vertices.size(), 4 * face().model.groups[RightEye].vertices.size());
    for (const char* file : kTargetFiles) {
        auto all = moves(file);
        ASSERT_EQ(all.size(), 7u) << file;
        float largest = 0;
        for (const auto& group : all)
            for (const Vec3& v : group) largest = std::max(largest, length(v));
        if (std::string(file) == "B1.tvm") EXPECT_EQ(largest, 0) << "the reference is the face itself";
        else EXPECT_GT(largest, 0.2f) << file << " changes the face visibly";
    }
}

TEST(HeadAssets, EachMorphMovesOnlyItsOwnPartOfTheFace) {
    // In the renderer's world (the reader mirrors z); the eyes sit at y -0.2, the mouth at -4.75.
    struct Case {
        const char* file;
        std::function<bool(int, const Vec3&)> allowed;
    };
    const Case cases[] = {
        {"BA.tvm", [](int g, const Vec3& p) { return g != RightEye && g != LeftEye && g != UpperTeeth && p.y < -2.5f; }},
        {"BO.tvm", [](int g, const Vec3& p) { return g != RightEye && g != LeftEye && p.y < -1.5f; }},
        // The skin closes over the eyes, which go back under it.
        {"BBl.tvm", [](int g, const Vec3& p) { return (g == Skin || g == RightEye || g == LeftEye) && std::abs(p.y + 0.2f) < 4 && std::abs(p.x) < 6.5f; }},
        {"BLr.tvm", [](int g, const Vec3&) { return g == RightEye || g == LeftEye; }},
        {"BLl.tvm", [](int g, const Vec3&) { return g == RightEye || g == LeftEye; }},
        {"BSd.tvm", [](int g, const Vec3& p) { return g != RightEye && g != LeftEye && std::abs(p.x) < 7; }},
    };
    for (const Case& c : cases) {
        Moved m = movedVertices(c.file, c.allowed);
        EXPECT_GT(m.count, 20) << c.file;
        EXPECT_EQ(m.outside, 0) << c.file << " also moves " << m.firstOutside;
    }
}

TEST(HeadAssets, TheJawOpensTheMouthDownwardsAndTheEyesLookToTheirSide) {
    auto open = moves("BA.tvm");
    ASSERT_EQ(open.size(), 7u);
    for (const Vec3& v : open[LowerTeeth]) EXPECT_LT(v.y, -0.5f) << "the lower teeth drop with the jaw";
    // The mouth is a cut: along it, two skin vertices share a place at rest (the upper and the lower
    // lip), and the jaw parts them. Welded by the import, the lips would stretch instead of opening.
    const auto& skin = face().model.groups[Skin].vertices;
    int parted = 0;
    for (size_t i = 0; i < skin.size(); ++i)
        for (size_t j = i + 1; j < skin.size(); ++j) {
            Vec3 d{skin[i].position.x - skin[j].position.x, skin[i].position.y - skin[j].position.y,
                   skin[i].position.z - skin[j].position.z};
            if (length(d) > 1e-4f) continue;
            Vec3 apart{open[Skin][i].x - open[Skin][j].x, open[Skin][i].y - open[Skin][j].y, open[Skin][i].z - open[Skin][j].z};
            if (length(apart) > 1.0f) ++parted;
        }
    EXPECT_GE(parted, 5) << "lip vertices the open jaw parts";
    // Looking to the character's right is towards -x; the two eyes turn alike.
    for (const auto& [file, sign] : {std::pair{"BLr.tvm", -1.0f}, std::pair{"BLl.tvm", 1.0f}}) {
        auto look = moves(file);
        ASSERT_EQ(look.size(), 7u);
        for (int eye : {RightEye, LeftEye}) {
            float sideways = 0;
            for (const Vec3& v : look[eye]) sideways += v.x;
            EXPECT_GT(sign * sideways / look[eye].size(), 0.05f) << file << " eye " << eye;
        }
    }
}

TEST(HeadAssets, HairModelsLoadAsOneGroupEach) {
    for (const char* file : {"BH1.tvm", "BH2.tvm", "BH3.tvm"}) {
        std::string error;
        auto hair = importModel(kModels + file, error);
        ASSERT_TRUE(hair) << file << ": " << error;
        EXPECT_EQ(hair->groups.size(), 1u) << file;
        // Above the crown of the face and round it.
        EXPECT_GT(hair->bounds.maximum.y, face().model.bounds.maximum.y - 0.5f) << file;
    }
}

TEST(HeadAssets, TextureSetsNamePicturesThatExistAndTheFirstProfileReadsBack) {
    for (const char* set : {"Pellira", "Honey", "Cocoa"}) {
        std::string text;
        ASSERT_TRUE(zv::readWholeFile(kData + "/TSets/" + set + ".tst", text)) << set;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF line ends";
        for (const char* key : {"SkinTexture=", "REyeTexture=", "LEyeTexture=", "MouthTexture=", "TongueTexture=",
                                "UTeethTexture=", "LTeethTexture="}) {
            std::string picture = valueOf(text, key);
            EXPECT_TRUE(readsAsPicture(kData + "/Textures/" + picture)) << set << " " << key << picture;
        }
        EXPECT_EQ(valueOf(text, "ModelFile="), "B1.tva");
    }
    for (const char* picture : {"HBlack.jpg", "HBrown.jpg", "HRed.jpg", "HBlond.jpg", "HPink.jpg", "H1A.jpg", "H2A.jpg",
                                "H3A.jpg", "Beach1.jpg", "ZuvaLand/DreamBackground7.jpg"})
        EXPECT_TRUE(readsAsPicture(kData + "/Textures/" + picture)) << picture;

    std::string profile;
    ASSERT_TRUE(zv::readWholeFile(kData + "/Data/Profiles/LastRun.3p1", profile));
    EXPECT_EQ(profile.substr(profile.size() - 4), "\r\n\r\n") << "ends with an empty line, as the program writes it";
    EXPECT_EQ(valueOf(profile, "TextureSet="), "Pellira");
    EXPECT_EQ(valueOf(profile, "HairModel="), "natural");
    EXPECT_EQ(valueOf(profile, "HairColor="), "brown");
    EXPECT_EQ(profile.find("Background="), std::string::npos) << "no full path of one machine";
}

namespace {

// Whether a ray from `from` along +z or -z (`towards`) passes through any triangle of the skin
// placed at `skin`.
bool hiddenBySkin(const Vec3& from, float towards, const std::vector<Vec3>& skin, const std::vector<uint32_t>& indices) {
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec3 &a = skin[indices[t]], &b = skin[indices[t + 1]], &c = skin[indices[t + 2]];
        // Where the ray's (x, y) falls in the triangle's projection, and the depth there.
        float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::abs(d) < 1e-9f) continue;
        float l1 = ((b.y - c.y) * (from.x - c.x) + (c.x - b.x) * (from.y - c.y)) / d;
        float l2 = ((c.y - a.y) * (from.x - c.x) + (a.x - c.x) * (from.y - c.y)) / d;
        float l3 = 1 - l1 - l2;
        if (l1 < 0 || l2 < 0 || l3 < 0) continue;
        float z = l1 * a.z + l2 * b.z + l3 * c.z;
        if ((z - from.z) * towards > 1e-3f) return true;
    }
    return false;
}

// The eye's vertices the viewer in front of the face sees past the skin, with a target's moves.
int eyeVerticesInSight(int eye, const std::vector<std::vector<Vec3>>& offsets) {
    const ImportedModel& m = face().model;
    auto placed = [&](int g) {
        std::vector<Vec3> out;
        for (size_t i = 0; i < m.groups[g].vertices.size(); ++i) {
            Vec3 p = m.groups[g].vertices[i].position, d = offsets[g][i];
            out.push_back({p.x + d.x, p.y + d.y, p.z + d.z});
        }
        return out;
    };
    std::vector<Vec3> skin = placed(Skin), eyeball = placed(eye);
    // The viewer's side: where the eyes stand from the middle of the head.
    float middle = 0.5f * (m.bounds.minimum.z + m.bounds.maximum.z);
    float eyeZ = 0;
    for (const Vec3& p : eyeball) eyeZ += p.z;
    float towards = eyeZ / eyeball.size() > middle ? 1.0f : -1.0f;
    int seen = 0;
    for (const Vec3& p : eyeball)
        if (!hiddenBySkin(p, towards, skin, m.groups[Skin].indices)) ++seen;
    return seen;
}

}  // namespace

TEST(HeadAssets, TheShutLidsCoverTheEyesThatTheOpenOnesShow) {
    auto rest = moves("B1.tvm");
    auto shut = moves("BBl.tvm");
    ASSERT_EQ(rest.size(), 7u);
    ASSERT_EQ(shut.size(), 7u);
    for (int eye : {RightEye, LeftEye}) {
        EXPECT_GT(eyeVerticesInSight(eye, rest), 20) << "eye " << eye << " open at rest";
        EXPECT_EQ(eyeVerticesInSight(eye, shut), 0) << "eye " << eye << " shut by its lid, not left as an empty ring";
    }
}

TEST(HeadAssets, TheFaceHasAnEarOnEachSideThatStandsOutOfTheHead) {
    // Beside the head between the brows and the nose, where nothing but an ear reaches this far out.
    const auto& skin = face().model.groups[Skin].vertices;
    int left = 0, right = 0;
    float top = -10, bottom = 10;
    for (const ImportedVertex& v : skin) {
        if (v.position.y < -3.6f || v.position.y > 1.8f || std::abs(v.position.x) < 8.4f) continue;
        (v.position.x > 0 ? left : right)++;
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    EXPECT_GT(left, 30);
    EXPECT_GT(right, 30);
    EXPECT_GT(top - bottom, 2.5f) << "an ear, not a bump";
    // No expression moves the ears off the head: blinking and the jaw leave them where they are.
    for (const char* file : {"BBl.tvm", "BA.tvm"}) {
        auto all = moves(file);
        ASSERT_EQ(all.size(), 7u);
        for (size_t i = 0; i < skin.size(); ++i)
            if (std::abs(skin[i].position.x) > 8.4f && skin[i].position.y > -3.6f && skin[i].position.y < 1.8f) {
                EXPECT_LT(length(all[Skin][i]), 1e-3f) << file;
            }
    }
}
