// The room avatars that the build makes (tools/avatar_art), read back as the program reads them:
// the skeletons carry the bones the room turns by index and an animation over every named range,
// the idle and talk ranges begin and end on one pose, every morph target fits its base and moves
// only its own region, garments and hair follow bones the skeleton has, a dressed avatar stays
// within the room's vertex budget, and the skin sets, pictures and default appearance are there.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "3d/engine/model_import.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

// The build supplies the directory as a macro. The closing slash is needed because file names are
// appended directly.
const std::string kData = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Std/3DMedia/Data/";
const std::string kAppearance = std::string(ZV_GENERATED_DATA_DIR) + "/Zuva4Pro/3DMedia/Data/Character3D.dat";

// A failed import is recorded as a test failure but does not stop the caller, which gets an empty
// model. Callers that index into bones or animations must therefore ASSERT the sizes first.
ImportedModel load(const std::string& file) {
    std::string error;
    auto model = importModel(kData + file, error);
    EXPECT_TRUE(model.has_value()) << file << ": " << error;
    return model ? *model : ImportedModel{};
}

// Reads just the positions of a file, which morphOffsets needs for both the base and the target.
// Like load, it notes a failure and returns an empty value.
FilePositions positions(const std::string& file) {
    std::string error;
    auto p = importPositions(kData + file, error);
    EXPECT_TRUE(p.has_value()) << file << ": " << error;
    return p ? *p : FilePositions{};
}

// The bone's place in model space, with its parents applied, so heights of different bones can be
// compared directly.
Vec3 bindPosition(const ImportedModel& m, int bone) { return boneModelTransform(m, bone).position; }

size_t vertexCount(const ImportedModel& m) {
    size_t n = 0;
    for (const ImportedGroup& g : m.groups) n += g.vertices.size();
    return n;
}

// The key of a bone's track at a tick (the keys lie on the range ends).
const BoneKey* keyAt(const BoneTrack& track, double tick) {
    // Half a tick of tolerance absorbs rounding in the stored times. The result points into the
    // track, so it is valid only while the model lives, and it is null when no key lies there.
    for (const BoneKey& k : track.keys)
        if (std::fabs(k.time - tick) < 0.5) return &k;
    return nullptr;
}

// One number for how far two poses are apart: the position differences summed over the axes, plus
// a weighted rotation term. With equal positions, a result of 0.01 means 1 - |dot| = 0.0001, a
// turn of about 1.6 degrees.
float difference(const Transform& a, const Transform& b) {
    float d = std::fabs(a.position.x - b.position.x) + std::fabs(a.position.y - b.position.y) +
              std::fabs(a.position.z - b.position.z);
    // For unit quaternions the dot product is the cosine of half the angle between the rotations.
    // Its absolute value is used because q and -q are the same rotation.
    double dot = a.rotation.w * b.rotation.w + a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y +
                 a.rotation.z * b.rotation.z;
    return d + static_cast<float>(1 - std::fabs(dot)) * 100;
}

}  // namespace

TEST(AvatarAssets, SkeletonsHaveTheBonesTheRoomAddressesAndOneLongAnimation) {
    struct Case {
        const char* file;
        double lastFrame;
    };
    // The second value is compared with the animation's length in ticks, so one frame of the
    // room's ranges counts as one tick.
    for (const Case& c : {Case{"BeachAnims1.X", 4073}, Case{"KestrumAnim1.X", 1200}}) {
        SCOPED_TRACE(c.file);
        ImportedModel m = load(c.file);
        // The exact count has to hold before the fixed indices 37 and 64 are used; after a failed
        // load the vector is empty and the test must stop here.
        ASSERT_EQ(m.bones.size(), 73u);
        // The indices are part of the contract: adding or reordering bones before these would make
        // the room turn the wrong ones, even with all names still present.
        EXPECT_EQ(m.bones[37].name, "Neck");
        EXPECT_EQ(m.bones[64].name, "HeadTop");
        EXPECT_EQ(m.bones[0].name, "Hips");
        // The look-at dummy starts above the head, the neck stands between the chest and the head.
        EXPECT_GT(bindPosition(m, 64).y, bindPosition(m, m.boneIndex("Head")).y + 15);
        EXPECT_GT(bindPosition(m, 37).y, bindPosition(m, m.boneIndex("Chest")).y);
        EXPECT_LT(bindPosition(m, 37).y, bindPosition(m, m.boneIndex("Head")).y);
        // All ranges are stretches of one animation, so a second one would mean the export had
        // split them.
        ASSERT_EQ(m.animations.size(), 1u);
        EXPECT_EQ(m.animations[0].ticksPerSecond, 4800);
        // The length may exceed the last frame but not fall short of it, or the last range would
        // run past the end.
        EXPECT_GE(m.animations[0].lengthTicks, c.lastFrame);
        // Not every one of the 73 bones needs a track, but a skeleton with only a handful moving
        // is refused.
        EXPECT_GT(m.animations[0].tracks.size(), 20u);
    }
}

// A blend between idle and talk, and every loop of the idle, joins two ends of ranges: they all
// hold the one resting pose. Each range also moves in its middle.
TEST(AvatarAssets, IdleAndTalkRangesBeginAndEndOnTheRestingPoseAndMoveBetween) {
    struct Range {
        const char* file;
        double first, last;
    };
    // Ranges may touch: frame 150 ends the first and starts the second, so one key serves both.
    const Range ranges[] = {{"BeachAnims1.X", 0, 150},     {"BeachAnims1.X", 150, 225},  {"BeachAnims1.X", 250, 400},
                            {"BeachAnims1.X", 700, 1020},  {"KestrumAnim1.X", 355, 705}, {"KestrumAnim1.X", 825, 1200}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::string(r.file) + " " + std::to_string(static_cast<int>(r.first)));
        ImportedModel m = load(r.file);
        ASSERT_EQ(m.animations.size(), 1u);
        // The resting pose is read from the first frame of one listed range in each file, 700 or
        // 355. For those two ranges the start is compared with itself, and only their end is a
        // real check.
        const double rest = std::string(r.file) == "BeachAnims1.X" ? 700 : 355;
        // The maximum runs over all tracks of the range, so one clearly moving bone is enough; the
        // others may stay still.
        float movedInMiddle = 0;
        for (const BoneTrack& t : m.animations[0].tracks) {
            const BoneKey* a = keyAt(t, r.first);
            const BoneKey* b = keyAt(t, r.last);
            const BoneKey* home = keyAt(t, rest);
            // Every track needs its own key at both ends and at the resting frame, even for a bone
            // that does not move. The pointers are used right below, so a missing key must end the
            // test.
            ASSERT_TRUE(a && b && home) << m.bones[t.bone].name;
            EXPECT_LT(difference(a->delta, home->delta), 0.01f) << m.bones[t.bone].name;
            EXPECT_LT(difference(b->delta, home->delta), 0.01f) << m.bones[t.bone].name;
            // Only keys in the middle 40 percent count, both limits excluded: for the range 0 to
            // 150 those between 45 and 105. Near the ends the pose is close to rest anyway.
            for (const BoneKey& k : t.keys)
                if (k.time > r.first + (r.last - r.first) * 0.3 && k.time < r.first + (r.last - r.first) * 0.7)
                    movedInMiddle = std::max(movedInMiddle, difference(k.delta, home->delta));
        }
        // The limit is five times the tolerance for equal poses, so rounding cannot pass as
        // movement.
        EXPECT_GT(movedInMiddle, 0.05f);
    }
}

TEST(AvatarAssets, BodiesKeepTheirGroupsAndEveryTargetHasItsBasesLayout) {
    struct Case {
        const char* base;
        size_t groups;
        std::vector<const char*> targets;
    };
    // A base with an empty target list is checked for its group count alone.
    const Case cases[] = {
        {"Zuva4.X", 12, {"VoviRudi-Def1B.X", "VoviRudi-Ahh1B.X", "VoviRudi-Ooh1B.X", "VoviRudi-Blink1B.X", "CharASorvela.X",
                         "VoviRudi-Smile1B.X", "CharARightBrow.X", "VoviRudi-BigTits.X", "CharA-BigButt1.X", "CharA-Elf1.X",
                         "CharA-LookRight.X", "CharA-LookLeft.X"}},
        {"Kestrum1.X", 4, {"Kestrum1-Ahh.X", "Kestrum1-Ooh.X", "Kestrum-BigPenis.x", "Kestrum1-Blink.X", "Kestrum-Smile1.X"}},
        {"KestrumEyes1.X", 1, {}},
        {"CharA-Bra1.X", 1, {"CharA-BraBig1.X"}},
        {"GirlJeans1.x", 2, {"GirlJeansBigButt1.X"}},
        {"CharA-Panties1.x", 2, {"CharA-PantiesBigButt1.X"}},
        {"Skirt1.x", 1, {"Skirt1BiggButt.x"}},
        {"GirlSweater1.x", 1, {"girlSweaterBT1.X"}},
        {"HA1.x", 1, {"HA1BT.x"}},
        {"Necklace1.x", 2, {}},
        {"MarriageRing1.x", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        ImportedModel base = load(c.base);
        // The group count is fixed because textures and visibility are set by group number; a
        // merged or added group would shift those after it.
        EXPECT_EQ(base.groups.size(), c.groups);
        // The base is read a second time as bare positions, so that a target is compared with the
        // base in the same form. One reading serves all its targets.
        FilePositions reference = positions(c.base);
        for (const char* target : c.targets) {
            std::string error;
            // morphOffsets gives no value when a target does not fit the base, and the error text
            // then says why.
            EXPECT_TRUE(morphOffsets(base, reference, positions(target), error).has_value()) << target << ": " << error;
        }
    }
}

// Each face target changes only its own part of the face (the importer mirrors z; x and y are
// the model's own: x > 0 is her left).
TEST(AvatarAssets, EachTargetMovesItsOwnRegionOnly) {
    struct Case {
        const char* base;
        const char* target;
        std::function<bool(const Vec3&)> inRegion;
    };
    // The mouth box is shared by two targets: heights between 136 and 148 and at most 8 units to
    // either side of the middle.
    auto mouth = [](const Vec3& p) { return p.y > 136 && p.y < 148 && std::fabs(p.x) < 8; };
    // The limits are in model units and exclude their ends. The blink, for instance, may touch
    // heights from 145.5 to 153.5, which is 149.5 plus or minus 4, while the ear target has to
    // stay more than 6 units from the middle on either side.
    const Case cases[] = {
        {"Zuva4.X", "VoviRudi-Ahh1B.X", mouth},
        {"Zuva4.X", "VoviRudi-Ooh1B.X", mouth},
        {"Zuva4.X", "VoviRudi-Smile1B.X", [](const Vec3& p) { return p.y > 138 && p.y < 154; }},
        {"Zuva4.X", "VoviRudi-Blink1B.X", [](const Vec3& p) { return std::fabs(p.y - 149.5f) < 4 && std::fabs(p.x) < 7; }},
        {"Zuva4.X", "CharARightBrow.X", [](const Vec3& p) { return p.x < 1 && p.y > 146 && p.y < 158; }},
        {"Zuva4.X", "CharA-LookRight.X", [](const Vec3& p) { return std::fabs(p.y - 149.5f) < 3 && std::fabs(p.x) < 6.5f; }},
        {"Zuva4.X", "CharA-Elf1.X", [](const Vec3& p) { return std::fabs(p.x) > 6 && p.y > 143 && p.y < 156; }},
        {"Zuva4.X", "VoviRudi-BigTits.X", [](const Vec3& p) { return p.y > 100 && p.y < 132; }},
        {"Zuva4.X", "CharA-BigButt1.X", [](const Vec3& p) { return p.y < 110; }},
        {"Kestrum1.X", "Kestrum1-Ahh.X", [](const Vec3& p) { return p.y > 138 && p.y < 152; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ImportedModel base = load(c.base);
        std::string error;
        auto offsets = morphOffsets(base, positions(c.base), positions(c.target), error);
        // The offsets are dereferenced in the loops, so a target that does not fit must stop the
        // test here.
        ASSERT_TRUE(offsets.has_value()) << error;
        float largest = 0;
        for (size_t g = 0; g < base.groups.size(); ++g)
            for (size_t i = 0; i < base.groups[g].vertices.size(); ++i) {
                // The offsets run parallel to the base: the same group number, then the same
                // vertex number.
                const Vec3& o = (*offsets)[g][i];
                float moved = std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z);
                largest = std::max(largest, moved);
                // Smaller shifts count as rounding in the files and may occur anywhere on the
                // body.
                if (moved > 0.02f) {
                    // The region is tested at the vertex's place in the base, not where the target
                    // moves it, so a vertex may leave the region as it moves.
                    EXPECT_TRUE(c.inRegion(base.groups[g].vertices[i].position)) << "group " << g;
                }
            }
        // A target identical to its base would pass every region check, so at least one vertex has
        // to move clearly.
        EXPECT_GT(largest, 0.3f);
    }
}

TEST(AvatarAssets, GarmentsAndHairFollowBonesTheirSkeletonHas) {
    struct Case {
        const char* skeleton;
        std::vector<const char*> followers;
    };
    const Case cases[] = {
        {"BeachAnims1.X", {"Zuva4.X", "CharA-Bra1.X", "Rope1.x", "Necklace1.x", "GirlJeans1.x", "elfjacket1.x", "horns1.x",
                           "CharA-Panties1.x", "Sneakers1R.x", "Sneakers1L.x", "Dress1.x", "Skirt1.x", "GirlSweater1.x",
                           "MarriageRing1.x", "HA1.x", "HA2.x", "HA3.x"}},
        {"KestrumAnim1.X", {"Kestrum1.X", "KestrumEyes1.X", "BoyJeans1.x", "jacket1.x", "tshirt1.x", "BoySneakers1R.x",
                            "BoySneakers1L.x", "BoyShoeL.x", "BoyShoeR.x", "H1B.x", "H2B.x", "H3B.x"}},
    };
    for (const Case& c : cases) {
        ImportedModel skeleton = load(c.skeleton);
        // Followers are matched to the skeleton by bone name, so their own bone order and count
        // may differ. A single misspelt name would leave its vertices without a bone to follow.
        std::set<std::string> names;
        for (const ImportedBone& b : skeleton.bones) names.insert(b.name);
        for (const char* file : c.followers) {
            SCOPED_TRACE(file);
            ImportedModel m = load(file);
            // Without this a model with no bones would pass, since the loop over its bones would
            // have nothing to check.
            ASSERT_FALSE(m.bones.empty());
            for (const ImportedBone& b : m.bones) EXPECT_TRUE(names.count(b.name)) << b.name;
            for (const ImportedGroup& g : m.groups)
                for (const ImportedVertex& v : g.vertices) {
                    // Skinning adds up the bone transforms by weight, so a sum below 1 would pull
                    // the vertex towards the origin and one above 1 would push it away. A vertex
                    // with no weights sums to 0 and fails too.
                    float sum = 0;
                    for (const BoneWeight& w : v.weights) sum += w.weight;
                    ASSERT_NEAR(sum, 1, 0.01f);
                }
        }
    }
}

// The room draws both avatars dressed at 30 frames a second in software: each stays near the
// vertex budget the bench was measured with.
TEST(AvatarAssets, ADressedAvatarStaysWithinTheRoomsVertexBudget) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
    };
    const Case cases[] = {
        {"girl", {"Zuva4.X", "CharA-Panties1.x", "Necklace1.x", "GirlJeans1.x", "Sneakers1R.x", "Sneakers1L.x",
                  "GirlSweater1.x", "CharA-Bra1.X", "HA1.x"}},
        {"boy", {"Kestrum1.X", "KestrumEyes1.X", "BoyJeans1.x", "jacket1.x", "tshirt1.x", "BoySneakers1R.x",
                 "BoySneakers1L.x", "H1B.x"}},
    };
    for (const Case& c : cases) {
        // The budget holds for each avatar by itself; the two outfits are not added together.
        size_t total = 0;
        // Vertices are counted as imported, over all groups of the body and each garment. A file
        // that does not load adds 0 here, but load has already failed the test.
        for (const char* f : c.files) total += vertexCount(load(f));
        EXPECT_LE(total, 15000u) << c.name;
    }
}

TEST(AvatarAssets, SkinSetsNameTheirPicturesAndEveryPictureLoads) {
    struct SetFile {
        const char* path;
        std::string text;
    };
    // A girl's set names a face and a body picture, a boy's set only a body.
    const SetFile sets[] = {
        {"Girls/Pellira.grl", "FaceTexture=PelliraFace.jpg\r\nBodyTexture=PelliraBody.jpg\r\n"},
        {"Girls/Mirelle.grl", "FaceTexture=MirelleFace.jpg\r\nBodyTexture=MirelleBody.jpg\r\n"},
        {"Boys/Brusk.boy", "BodyTexture=BruskBody.jpg\r\n"},
        {"Boys/Tarn.boy", "BodyTexture=TarnBody.jpg\r\n"},
    };
    for (const SetFile& s : sets) {
        std::string text;
        ASSERT_TRUE(zv::readWholeFile(kData + s.path, text)) << s.path;
        // The whole text is compared, so key order, the CR LF line ends and the absence of further
        // lines all count.
        EXPECT_EQ(text, s.text);
    }
    std::vector<std::string> pictures = {
        "Girls/PelliraFace.jpg", "Girls/PelliraBody.jpg", "Girls/MirelleFace.jpg", "Girls/MirelleBody.jpg",
        "Boys/BruskBody.jpg", "Boys/TarnBody.jpg", "Iris/Brown.jpg", "Iris/Blue.jpg", "Iris/Green.jpg", "Iris/Grey.jpg",
        "JeansA1.jpg", "JeansA1A.jpg", "JeansA2.jpg", "JeansA2A.jpg", "sprtshoe1.jpg", "sweater1.jpg", "rope1.jpg",
        "marriagering1.jpg", "skirt1.jpg", "dress1.jpg", "jeans1.jpg", "jacket1.jpg", "tshirt1.jpg", "sneaker1.jpg",
        "shoes1.jpg", "H1A.jpg", "H2A.jpg", "H3A.jpg", "H1B.jpg", "H2B.jpg", "H3B.jpg"};
    // Adds the seven plain hair colours, such as HBlack.jpg.
    for (const char* c : {"Black", "Brown", "Blond", "Red", "Blue", "Pink", "Jade"}) pictures.push_back(std::string("H") + c + ".jpg");
    // Adds twelve names, three styles in four colours, such as H1BlackB.jpg. A new style or colour
    // has to be added here to be checked.
    for (int style = 1; style <= 3; ++style)
        for (const char* c : {"Black", "Brown", "Red", "Blond"})
            pictures.push_back("H" + std::to_string(style) + c + "B.jpg");
    // isNull is true both for a missing file and for one that cannot be decoded, so this covers
    // more than the file being there.
    for (const std::string& p : pictures) EXPECT_FALSE(QImage(QString::fromStdString(kData + p)).isNull()) << p;
    // A hair style map lets the tips through and keeps the roots.
    QImage map(QString::fromStdString(kData + "H1A.jpg"));
    // Bright means opaque and dark means see-through. The roots are sampled at the middle of the
    // third row from the top.
    EXPECT_GT(qGray(map.pixel(map.width() / 2, 2)), 200);
    int seeThrough = 0;
    // Counts the dark pixels along the row just above the bottom one, where the strands end; each
    // comparison adds 0 or 1.
    for (int x = 0; x < map.width(); ++x) seeThrough += qGray(map.pixel(x, map.height() - 2)) < 60;
    // More than a quarter of the row has to be see-through: for a map 256 pixels wide, at least 65
    // pixels. The rest may be strands.
    EXPECT_GT(seeThrough, map.width() / 4);
}

TEST(AvatarAssets, TheDefaultAppearanceIsLaidOutAsTheAppearanceWriterLaysItOut) {
    std::string text;
    // An unreadable file must stop the test, because the check of the last four characters needs a
    // text at least that long.
    ASSERT_TRUE(zv::readWholeFile(kAppearance, text));
    EXPECT_NE(text.find("GirlSkirtAlpha=100\r\n\r\nBoyHairType=1\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    // rfind with position 0 looks only at the very start, so this asks whether the text begins
    // with the key.
    EXPECT_EQ(text.rfind("GirlHairType=1\r\n", 0), 0u);
    // Walks through every line feed and requires a carriage return before it, so one bare line end
    // anywhere fails.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ASSERT_EQ(text[at - 1], '\r');
    // The skin sets and the iris it names are there.
    auto value = [&text](const std::string& key) {
        // The value runs from behind the key to the next CR LF. With GirlTextureName=Pellira the
        // key is 16 characters and the line end lies 23 after its start, which leaves 7. A missing
        // key gives an empty string.
        size_t at = text.find(key);
        return at == std::string::npos ? std::string() : text.substr(at + key.size(), text.find("\r\n", at) - at - key.size());
    };
    // The names are stored without folder or extension, so both are added here. A missing key
    // would lead to a file called just .grl, which the check then looks for.
    EXPECT_TRUE(zv::fileExists(kData + "Girls/" + value("GirlTextureName=") + ".grl"));
    EXPECT_TRUE(zv::fileExists(kData + "Boys/" + value("BoyTextureName=") + ".boy"));
    EXPECT_TRUE(zv::fileExists(kData + "Iris/" + value("BoyEyeTextureName=") + ".jpg"));
}
