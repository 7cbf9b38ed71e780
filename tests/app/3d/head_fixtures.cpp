/*
 * Builds a small data folder on disk for the 3D head tests, records what the code asks of its
 * windows, and counts the frames shown in an engine call log. Making a HeadDataFolder fills its
 * folder with face models, hair grids, flat-coloured pictures and texture sets. HeadRig points the
 * dream background at one of those pictures, and start() then brings up the chosen view with a
 * loop callback that only counts its runs.
 */
#include "head_fixtures.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include "3d/head/texture_sets.h"
#include "zv/files.h"

namespace zvtest {

namespace {

using zv::xfile::Vec3;

// Has to agree with the seven part names and texture set keys that writeHeadData walks through.
constexpr int kFaceGroups = 7;

// The face: a grid whose triangles go to the seven groups in turn.
zv::xfile::Document faceDocument(std::function<Vec3(Vec3)> displace) {
    GridModel grid;
    grid.cells = 6;
    grid.displace = std::move(displace);
    zv::xfile::Document doc = gridDocument(grid);
    zv::xfile::Mesh& mesh = doc.root.children[0].meshes[0];
    mesh.materials.assign(kFaceGroups, zv::xfile::Material{});
    mesh.triangleMaterials.clear();
    // One material index per triangle, in triangle order: triangle 6 gets group 6, triangle 7
    // starts again at 0.
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) mesh.triangleMaterials.push_back(static_cast<uint32_t>(i % kFaceGroups));
    return doc;
}

void writeModel(const std::string& folder, const std::string& name, const zv::xfile::Document& doc) {
    zv::writeFileAtomic(folder + "/" + name, zv::xfile::writeXFile(doc));
}

void writePicture(const std::string& path, QColor color) {
    QImage picture(8, 8, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the fill is what makes the picture one even
    // colour.
    picture.fill(color);
    // Stored losslessly whatever the name says: the readers go by the contents.
    picture.save(QString::fromStdString(path), "PNG");
}

}  // namespace

HeadDataFolder::HeadDataFolder() { writeHeadData(folder_.path()); }

void writeHeadData(const std::string& dataFolder) {
    auto file = [&](const std::string& relative) { return dataFolder + "/" + relative; };
    auto write = [&](const std::string& relative, const std::string& text) { zv::writeFileAtomic(file(relative), text); };
    QDir root(QString::fromStdString(dataFolder));
    // The folders come first because saving a picture does not create them; mkpath also makes the
    // parents.
    for (const char* sub : {"3DMedia/Data/Profiles", "3DMedia/Textures/ZuvaLand", "3DMedia/TSets"}) root.mkpath(sub);
    const std::string data = file("3DMedia/Data");
    writeModel(data, "B1.tva", faceDocument(nullptr));
    // Each morph displaces the same grid as B1.tva. The mouth shapes lower points below -0.3 (y
    // -0.5 becomes -0.8), the blink lowers points above 0.3 (0.5 becomes 0.3), and the others
    // widen x by 5%. Face1Ref gets no displacement, so it equals the base face.
    for (const auto& morph : zv::three_d::kFaceMorphs) {
        std::function<Vec3(Vec3)> move;
        const std::string target(morph.target);
        if (target == "Face1Ahh" || target == "Face1Ooh")
            move = [](Vec3 p) { return p.y < -0.3f ? Vec3{p.x, p.y - 0.3f, p.z} : p; };
        else if (target == "Face1Blink")
            move = [](Vec3 p) { return p.y > 0.3f ? Vec3{p.x, p.y - 0.2f, p.z} : p; };
        else if (target != "Face1Ref")
            move = [](Vec3 p) { return Vec3{p.x * 1.05f, p.y, p.z}; };
        writeModel(data, std::string(morph.file), faceDocument(move));
    }
    for (const auto& hair : zv::three_d::kHairModels) writeGrid(data, std::string(hair.meshFile), GridModel{});

    const std::string textures = file("3DMedia/Textures");
    writePicture(textures + "/Beach1.jpg", QColor(10, 120, 200));
    writePicture(textures + "/ZuvaLand/DreamBackground7.jpg", QColor(40, 10, 90));
    writePicture(textures + "/HBlack.jpg", QColor(20, 20, 20));
    writePicture(textures + "/HBrown.jpg", QColor(120, 70, 30));
    writePicture(textures + "/HRed.jpg", QColor(200, 30, 30));
    writePicture(textures + "/HBlond.jpg", QColor(230, 200, 120));
    writePicture(textures + "/HPink.jpg", QColor(240, 120, 180));
    writePicture(textures + "/H1A.jpg", QColor(255, 255, 255));
    writePicture(textures + "/H2A.jpg", QColor(128, 128, 128));
    writePicture(textures + "/H3A.jpg", QColor(64, 64, 64));
    const char* parts[] = {"Skin", "EyeR", "EyeL", "Mouth", "Tongue", "TeethU", "TeethL"};
    // The index goes into red for the P pictures and green for the O ones, so a colour tells both
    // set and part: PSkin has red 100, PTeethL 106.
    for (int i = 0; i < 7; ++i) {
        writePicture(textures + "/P" + parts[i] + ".jpg", QColor(100 + i, 50, 50));
        writePicture(textures + "/O" + parts[i] + ".jpg", QColor(50, 100 + i, 50));
    }
    // The key and file name are joined with nothing between them, so each key must carry its own
    // separator. Part i is paired with key i, which makes the order of both arrays matter.
    auto set = [&](const std::string& prefix) {
        std::string text;
        for (int i = 0; i < 7; ++i)
            text += std::string(zv::three_d::kTextureSetKeys[i]) + prefix + parts[i] + ".jpg\r\n";
        return text + "ModelFile=B1.tva\r\n";
    };
    write("3DMedia/TSets/Pellira.tst", set("P"));
    write("3DMedia/TSets/Other.tst", set("O"));
}

void HeadDataFolder::write(const std::string& relative, const std::string& text) const {
    zv::writeFileAtomic(file(relative), text);
}

std::string HeadDataFolder::read(const std::string& relative) const {
    std::string text;
    zv::readWholeFile(file(relative), text);
    return text;
}

// Indexing creates a default host for each listed role. Room is left out, so viewHost returns null
// for it unless a test adds one.
RecordedWindows::RecordedWindows() {
    for (ViewRole role : {ViewRole::Dream, ViewRole::News, ViewRole::Face, ViewRole::Full}) hosts[role];
}

// Recorded before the lookup, so a request for a view without a host is logged too.
zv::three_d::RenderHost* RecordedWindows::viewHost(ViewRole role) {
    calls.push_back(std::string("viewHost ") + viewportName(role));
    auto it = hosts.find(role);
    return it == hosts.end() ? nullptr : &it->second;
}

void RecordedWindows::drawDreamFrame() {
    // Logged before the hook runs, so the hook already finds this call in the list.
    calls.push_back("drawDreamFrame");
    if (onDrawDream) onDrawDream();
}

// A present counts for the viewport activated last before it. After activate 1, present, activate
// 2, present, viewport 1 has one; a present before any activation counts for none.
int presentsOf(const std::vector<std::string>& engineCalls, zv::three_d::ViewportId viewport) {
    const std::string active = "setActiveViewport(" + std::to_string(viewport) + ")";
    int presents = 0;
    bool ours = false;
    for (const std::string& call : engineCalls) {
        if (call.rfind("setActiveViewport(", 0) == 0) ours = call == active;
        if (call == "present()" && ours) ++presents;
    }
    return presents;
}

// The path is joined without a separator, so root() has to end in a slash.
HeadRig::HeadRig() { context.settings.dreamBackgroundPath = data.root() + "3DMedia/Textures/ZuvaLand/DreamBackground7.jpg"; }

void HeadRig::start(StartingView view) {
    state.viewToStart = view;
    state.renderLoopOn = true;
    // The callback captures this rig, which must therefore outlive any use of it.
    zv::three_d::startThreeDView(context, [this] { ++loopsRun; });
}

}  // namespace zvtest
