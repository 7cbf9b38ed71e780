/*
 * Generates a folder of models, pictures and two skin-set files on disk, then runs the avatar
 * build on it against a recording engine. The folder is written once per process and shared by the
 * tests, so they must treat it as read-only. SetUp resets the global avatar state and points the
 * program at the folder; a test then calls buildBoth, which fills the skeleton ids and the global
 * state. The lookup helpers at the end read back what the engine recorded.
 */
#include "avatar_fixtures.h"

#include <QDir>
#include <QImage>

#include "3d/avatars/avatar_build.h"
#include "3d/avatars/avatar_state.h"
#include "3d/avatars/garments.h"
#include "3d/avatars/hair.h"
#include "program/program_state.h"
#include "zv/files.h"

namespace zvtest {

namespace {

// A grid of `groups` materials (one per triangle in turn), skinned to "Root" and "Head".
void writeModel(const std::string& folder, const std::string& file, int groups, float bulge = 0, int extraBones = 0) {
    GridModel grid;
    grid.cells = 8;
    grid.skeleton = true;
    grid.extraBones = extraBones;
    grid.animation = extraBones > 0;
    // Only z moves, so a target keeps the vertex count and triangle order of its base. With a
    // bulge of 0.5, a vertex at z 0 lands at -0.5.
    if (bulge != 0)
        grid.displace = [bulge](zv::xfile::Vec3 p) { return zv::xfile::Vec3{p.x, p.y, p.z - bulge}; };
    zv::xfile::Document doc = gridDocument(grid);
    // The mesh sits in the last child of the root. The reference stays valid because nothing is
    // added to the document's children after this.
    zv::xfile::Mesh& mesh = doc.root.children.back().meshes.front();
    mesh.materials.assign(static_cast<std::size_t>(groups), zv::xfile::Material{});
    mesh.triangleMaterials.clear();
    // Triangles are dealt out in turn: with 12 groups, triangles 0 and 12 go to group 0 and
    // triangle 13 to group 1. The count must be at least 1, or the remainder would divide by zero.
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t)
        mesh.triangleMaterials.push_back(static_cast<uint32_t>(t % static_cast<std::size_t>(groups)));
    zv::xfile::saveXFile(folder + "/" + file, doc);
}

void writePicture(const std::string& path, QRgb color) {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(color);
    picture.save(QString::fromStdString(path));
}

struct ModelFile {
    const char* file;
    int groups;
};

// The count limits which groups can carry a texture or material. textureOn gives 0 past the end,
// so a count set too low looks like a texture that was never applied.
const ModelFile kModels[] = {
    {"Zuva4.X", 12}, {"Kestrum1.X", 4}, {"KestrumEyes1.X", 1},
    {"CharA-Bra1.X", 1}, {"Rope1.x", 1}, {"Necklace1.x", 2}, {"GirlJeans1.x", 2}, {"elfjacket1.x", 1},
    {"horns1.x", 1}, {"CharA-Panties1.x", 2}, {"Sneakers1R.x", 1}, {"Sneakers1L.x", 1}, {"Dress1.x", 1},
    {"Skirt1.x", 1}, {"GirlSweater1.x", 1}, {"MarriageRing1.x", 2},
    {"BoyJeans1.x", 1}, {"jacket1.x", 1}, {"tshirt1.x", 1}, {"BoySneakers1R.x", 1}, {"BoySneakers1L.x", 1},
    {"BoyShoeL.x", 1}, {"BoyShoeR.x", 1},
    {"HA1.x", 1}, {"HA2.x", 1}, {"HA3.x", 1}, {"H1B.x", 1}, {"H2B.x", 1}, {"H3B.x", 1},
};

// Targets: the layout of their base, moved.
struct TargetFile {
    const char* file;
    int groups;
};
const TargetFile kTargets[] = {
    {"VoviRudi-Def1B.X", 12}, {"VoviRudi-Ahh1B.X", 12}, {"VoviRudi-Ooh1B.X", 12}, {"VoviRudi-Blink1B.X", 12},
    {"CharASorvela.X", 12}, {"VoviRudi-Smile1B.X", 12}, {"CharARightBrow.X", 12}, {"VoviRudi-BigTits.X", 12},
    {"CharA-BigButt1.X", 12}, {"CharA-Elf1.X", 12}, {"CharA-LookRight.X", 12}, {"CharA-LookLeft.X", 12},
    {"Kestrum1-Ahh.X", 4}, {"Kestrum1-Ooh.X", 4}, {"Kestrum-BigPenis.x", 4}, {"Kestrum1-Blink.X", 4},
    {"Kestrum-Smile1.X", 4}, {"CharA-BraBig1.X", 1}, {"GirlJeansBigButt1.X", 2}, {"CharA-PantiesBigButt1.X", 2},
    {"Skirt1BiggButt.x", 1}, {"girlSweaterBT1.X", 1}, {"HA1BT.x", 1},
};

const char* const kPictures[] = {
    "JeansA1.jpg", "JeansA1A.jpg", "JeansA2.jpg", "JeansA2A.jpg", "sprtshoe1.jpg", "sweater1.jpg", "rope1.jpg",
    "marriagering1.jpg", "skirt1.jpg", "dress1.jpg", "jeans1.jpg", "jacket1.jpg", "tshirt1.jpg", "sneaker1.jpg",
    "shoes1.jpg", "HBlack.jpg", "HBrown.jpg", "HBlond.jpg", "HRed.jpg", "HBlue.jpg", "HPink.jpg", "HJade.jpg",
    "H1A.jpg", "H2A.jpg", "H3A.jpg", "H1B.jpg", "H2B.jpg", "H3B.jpg",
};

}  // namespace

void writeAvatarMedia(const std::string& root) {
    std::string data = root + "/3DMedia/Data";
    // mkpath also creates the missing parents, so 3DMedia and Data exist before the first model is
    // saved.
    QDir().mkpath(QString::fromStdString(data + "/Girls"));
    QDir().mkpath(QString::fromStdString(data + "/Boys"));
    QDir().mkpath(QString::fromStdString(data + "/Iris"));
    for (const ModelFile& m : kModels) writeModel(data, m.file, m.groups);
    for (const TargetFile& t : kTargets) writeModel(data, t.file, t.groups, 0.5f);
    // Root, Head and 63 more: bone 64 is the last.
    writeModel(data, "BeachAnims1.X", 1, 0, 63);
    writeModel(data, "KestrumAnim1.X", 1, 0, 63);
    for (const char* picture : kPictures) writePicture(data + "/" + picture, qRgb(200, 150, 100));
    // Three styles by four colours give twelve files, such as H2RedB.jpg. The user's hair loads
    // these, while the companion's loads one picture per colour, such as HRed.jpg.
    for (const char* style : {"H1", "H2", "H3"})
        for (const char* color : {"Black", "Brown", "Red", "Blond"})
            writePicture(data + "/" + style + color + "B.jpg", qRgb(90, 60, 30));
    writePicture(data + "/Girls/PelliraFace.jpg", qRgb(240, 200, 180));
    writePicture(data + "/Girls/PelliraBody.jpg", qRgb(230, 190, 170));
    writePicture(data + "/Boys/BruskBody.jpg", qRgb(210, 170, 140));
    writePicture(data + "/Iris/Blue.jpg", qRgb(40, 80, 200));
    // The pictures are named without a folder because they lie beside the set file; parseSkinSet
    // gives an empty name for a value that holds a path.
    zv::writeFileAtomic(data + "/Girls/Pellira.grl", "FaceTexture=PelliraFace.jpg\r\nBodyTexture=PelliraBody.jpg\r\n");
    zv::writeFileAtomic(data + "/Boys/Brusk.boy", "BodyTexture=BruskBody.jpg\r\nPenisTexture=BruskBody.jpg\r\n");
}

const std::string& sharedAvatarDataFolder() {
    static TempFolder folder;
    // The comma expression turns a call without a result into an initialiser, so the media are
    // written on the first call only. The folder must be declared first, since its path is used
    // here.
    static const bool written = (writeAvatarMedia(folder.path()), true);
    (void)written;
    return folder.path();
}

std::string AvatarFixture::mediaFolder() const { return sharedAvatarDataFolder() + "/3DMedia/Data"; }

void AvatarFixture::SetUp() {
    // The avatar state is global while each test has its own engine, so ids left by an earlier
    // test would point into the wrong engine.
    zv::avatars::resetAvatarStateForTests();
    zv::programState().dataFolder = sharedAvatarDataFolder() + "/";
    plainMaterial = engine.createMaterial("mat2");
}

void AvatarFixture::TearDown() {
    zv::programState().dataFolder.clear();
    zv::avatars::resetAvatarStateForTests();
}

// The order matters: both skeletons must exist before the bodies, hair and clothes that take their
// ids. Call it after SetUp, which sets the data folder and plainMaterial.
void AvatarFixture::buildBoth() {
    using namespace zv::avatars;
    loadCharacterMaterials(engine);
    girlSkeleton = engine.createActor("LisselAnimation1");
    engine.loadModel(girlSkeleton, zv::avatars::avatarFile("BeachAnims1.X"));
    boySkeleton = engine.createActor("KestrumAnimation1");
    engine.loadModel(boySkeleton, zv::avatars::avatarFile("KestrumAnim1.X"));
    // Away from the origin, so a part that copied its skeleton's position would fail the hair
    // test, which expects zero.
    engine.setPosition(boySkeleton, {50, 7, 0});
    loadGirl(engine, girlSkeleton);
    loadBoy(engine, boySkeleton);
    loadGirlHair(engine, girlSkeleton);
    loadBoyHair(engine, boySkeleton, plainMaterial);
    loadCharacterTextures(engine);
    loadGirlClothes(engine, girlSkeleton);
    loadBoyClothes(engine, boySkeleton);
}

// Gives 0 for an unknown actor and for a group out of range as well as for a bare group. A test
// that compares two ids should therefore also check that one is above 0.
zv::three_d::TextureId AvatarFixture::textureOn(zv::three_d::ObjectId actor, int group) const {
    const zv::three_d::ObjectState* o = engine.object(actor);
    return o && group >= 0 && group < static_cast<int>(o->groups.size()) ? o->groups[group].texture : 0;
}

zv::three_d::MaterialId AvatarFixture::materialOn(zv::three_d::ObjectId actor, int group) const {
    const zv::three_d::ObjectState* o = engine.object(actor);
    return o && group >= 0 && group < static_cast<int>(o->groups.size()) ? o->groups[group].material : 0;
}

std::string AvatarFixture::textureName(zv::three_d::TextureId texture) const {
    const zv::three_d::TextureState* t = engine.texture(texture);
    return t ? t->name : std::string("<none>");
}

// Counts textures that still exist, so a result of 1 after a repeated change shows that the old
// one was replaced and not left behind.
int AvatarFixture::texturesNamed(const std::string& name) const {
    int count = 0;
    for (const auto& [id, t] : engine.textures())
        if (t.name == name) ++count;
    return count;
}

std::vector<std::string> AvatarFixture::texturesLoaded() const {
    std::vector<std::string> files;
    // The entries are whole log lines, not bare file names, so callers search for the file inside
    // them.
    for (const std::string& call : engine.calls())
        if (call.rfind("loadTexture", 0) == 0) files.push_back(call);
    return files;
}

}  // namespace zvtest
