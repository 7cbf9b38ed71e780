/*
 * Builds small grid models as .X documents and writes them into temporary folders for tests to
 * import. The mesh comes first and is the same for both shapes of document: it hangs under one
 * plain frame, or stands with skin weights beside a chain of bones. The animations go in last. The
 * mesh is copied into its frame, so its vertices, material and weights must be complete before
 * that push.
 */
#include "model_fixtures.h"

#include <QDir>
#include <cmath>
#include <cstdlib>

namespace zvtest {

using zv::xfile::Vec3;

zv::xfile::Document gridDocument(const GridModel& model) {
    zv::xfile::Mesh mesh;
    mesh.name = "grid";
    int n = model.cells + 1;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            // Row 0 is the top edge and column 0 the left one. With 4 cells and size 2, row 1 and
            // column 3 give x = -1 + 2 * 3 / 4 = 0.5 and y = 1 - 2 * 1 / 4 = 0.5.
            Vec3 p{-model.size / 2 + model.size * column / model.cells, model.size / 2 - model.size * row / model.cells, 0};
            if (model.displace) p = model.displace(p);
            mesh.positions.push_back(p);
            mesh.normals.push_back({0, 0, -1});
            mesh.uvs.push_back({static_cast<float>(column) / model.cells, static_cast<float>(row) / model.cells});
        }
    // Clockwise seen from the camera at -z, as the format's front faces are.
    for (int row = 0; row < model.cells; ++row)
        for (int column = 0; column < model.cells; ++column) {
            // Vertices lie row by row, n to a row: with 4 cells, corner (1, 2) is vertex 1 * 5 + 2
            // = 7.
            auto at = [n](int r, int c) { return static_cast<uint32_t>(r * n + c); };
            mesh.triangles.push_back({at(row, column), at(row, column + 1), at(row + 1, column)});
            mesh.triangles.push_back({at(row, column + 1), at(row + 1, column + 1), at(row + 1, column)});
        }
    zv::xfile::Material material;
    material.texture = model.texture;
    mesh.materials.push_back(material);

    zv::xfile::Document doc;
    doc.root.name = "Scene";
    if (!model.skeleton) {
        zv::xfile::Frame holder;
        holder.name = "Holder";
        holder.meshes.push_back(mesh);
        doc.root.children.push_back(holder);
    } else {
        zv::xfile::SkinWeights weights;
        weights.bone = "Head";
        for (uint32_t i = 0; i < mesh.positions.size(); ++i) {
            weights.vertices.push_back(i);
            weights.weights.push_back(1);
        }
        // Undoes the head's own place at (1, 0, 0), so the skinned grid stays where it was built
        // while the head is at rest.
        weights.offset = zv::xfile::translation(-1, 0, 0);
        mesh.skin.push_back(weights);
        zv::xfile::Frame root;
        root.name = "Root";
        zv::xfile::Frame head;
        head.name = "Head";
        head.transform = zv::xfile::translation(1, 0, 0);  // the head turns about (1, 0, 0)
        // The pointer stays good because each frame in the chain gets a single child. The head is
        // copied into the root only after the loop, or the copy would lack the chain.
        zv::xfile::Frame* tail = &head;
        for (int i = 0; i < model.extraBones; ++i) {
            zv::xfile::Frame extra;
            extra.name = "Extra" + std::to_string(i);
            tail->children.push_back(extra);
            tail = &tail->children.back();
            zv::xfile::SkinWeights w;
            w.bone = "Extra" + std::to_string(i);
            // Wraps round when there are more bones than vertices. The weight of 0.5 comes on top
            // of the head's 1, so the head stays the stronger.
            w.vertices = {static_cast<uint32_t>(i) % static_cast<uint32_t>(mesh.positions.size())};
            w.weights = {0.5f};
            w.offset = zv::xfile::translation(-1, 0, 0);
            mesh.skin.push_back(w);
        }
        root.children.push_back(head);
        zv::xfile::Frame body;
        body.name = "Body";
        body.meshes.push_back(mesh);
        doc.root.children.push_back(root);
        doc.root.children.push_back(body);
    }
    if (model.animation) {
        zv::xfile::FrameAnimation turn{"Head", {}};
        for (uint32_t tick = 0; tick <= 4800; tick += 1200) {
            // A quaternion holds half the angle: at tick 2400 the turn is 45 degrees, so w =
            // cos(22.5°) = 0.924 and z = sin(22.5°) = 0.383.
            double half = (90.0 * tick / 4800) * 3.14159265358979 / 180 / 2;
            zv::xfile::Key key;
            key.time = tick;
            key.rotation = {static_cast<float>(std::cos(half)), 0, 0, static_cast<float>(std::sin(half))};
            key.position = {1, 0, 0};  // where the head stands
            turn.keys.push_back(key);
        }
        doc.animations.push_back({"Turn", {turn}});
    }
    if (model.nodeAnimation) {
        // "Holder" exists only in a grid without a skeleton, so this option belongs with that
        // shape.
        zv::xfile::FrameAnimation slide{"Holder", {}};
        for (uint32_t tick : {0u, 4800u}) {
            zv::xfile::Key key;
            key.time = tick;
            key.position = {tick / 4800.0f, 0, 0};
            slide.keys.push_back(key);
        }
        doc.animations.push_back({"Slide", {slide}});
    }
    return doc;
}

std::string writeGrid(const std::string& folder, const std::string& fileName, const GridModel& model) {
    std::string path = folder + "/" + fileName;
    zv::xfile::saveXFile(path, gridDocument(model));
    return path;
}

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the X's in this string; if it fails, the path stays
    // empty.
    std::string pattern = QDir::tempPath().toStdString() + "/zv3d-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
    // An empty path would make QDir mean the working directory, and that would be removed instead.
    if (!path_.empty()) QDir(QString::fromStdString(path_)).removeRecursively();
}

}  // namespace zvtest
