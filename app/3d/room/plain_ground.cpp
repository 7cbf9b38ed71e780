/*
 * Builds a simple outdoor scene in code: a tiled ground mesh, a painted sky, and an ambient and a
 * point light. The ground goes by way of a temporary model file, since it is handed to the engine
 * through its model loader. The render calls use the ids that loadLandscape stores, so it has to
 * run first.
 */
#include "3d/room/plain_ground.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "3d/xfile/xfile_writer.h"

namespace zv::room {
namespace {

// A square of ground, 6000 units a side, in tiles so that the light falls on it evenly.
xfile::Document groundModel() {
    // Twelve tiles of 500 units a side need 13 by 13 vertices, 169 in all, and give 288 triangles.
    constexpr int kTiles = 12;
    constexpr float kHalf = 3000;
    xfile::Mesh mesh;
    mesh.name = "Ground";
    for (int row = 0; row <= kTiles; ++row)
        for (int column = 0; column <= kTiles; ++column) {
            // kHalf is a float, so nothing is lost to integer division: column 3 lies at -3000 +
            // 6000 * 3 / 12 = -1500.
            const float x = -kHalf + 2 * kHalf * column / kTiles;
            const float z = -kHalf + 2 * kHalf * row / kTiles;
            mesh.positions.push_back({x, 0, z});
            mesh.normals.push_back({0, 1, 0});
            mesh.uvs.push_back({static_cast<float>(column), static_cast<float>(row)});
        }
    for (int row = 0; row < kTiles; ++row)
        for (int column = 0; column < kTiles; ++column) {
            // Vertices were pushed row by row, 13 to a row, so at(1, 0) is 13. The first tile
            // becomes triangles 0, 13, 14 and 0, 14, 1.
            const auto at = [&](int r, int c) { return static_cast<uint32_t>(r * (kTiles + 1) + c); };
            // Wound so that the face looks up in a left-handed world.
            mesh.triangles.push_back({at(row, column), at(row + 1, column), at(row + 1, column + 1)});
            mesh.triangles.push_back({at(row, column), at(row + 1, column + 1), at(row, column + 1)});
        }
    xfile::Material grass;
    grass.red = 0.42f;
    grass.green = 0.62f;
    grass.blue = 0.34f;
    mesh.materials.push_back(grass);
    xfile::Document document;
    document.root.name = "Root";
    document.root.meshes.push_back(mesh);
    return document;
}

QImage skyPicture() {
    // Four pixels of width are enough because the colour changes only from top to bottom.
    QImage picture(4, 256, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, 256);
    gradient.setColorAt(0, QColor(74, 128, 204));
    gradient.setColorAt(1, QColor(196, 222, 240));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

}  // namespace

PlainGround::PlainGround(three_d::Engine3D& engine, const three_d::ViewportId& viewport)
    : engine_(engine), viewport_(viewport) {}

// Defined here, where QTemporaryDir is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
PlainGround::~PlainGround() = default;

void PlainGround::loadLandscape() {
    // The folder and its file last as long as this object, or until a second call replaces them.
    folder_ = std::make_unique<QTemporaryDir>();
    const std::string file = folder_->filePath("RoomGround.x").toStdString();
    // If the folder or the file cannot be made, ground_ keeps the id it had, 0 on a first call,
    // and the sky and lights are still set up.
    if (folder_->isValid() && xfile::saveXFile(file, groundModel())) {
        ground_ = engine_.createMesh("Landscape");
        engine_.loadModel(ground_, file);
    }
    sky_ = engine_.createTexture(skyPicture(), "RoomSky");
    engine_.setAmbientLight({0.45f, 0.45f, 0.45f, 1});
    engine_.createPointLight({-800, 2500, -2500}, {1, 0.97f, 0.92f, 1}, 100000, "RoomSun");
}

void PlainGround::renderSky() {
    // Asked for on each draw, so the sky follows a change in the viewport's size.
    const three_d::PixelSize size = engine_.viewportSize(viewport_);
    engine_.drawPicture(sky_, {0, 0, size.width, size.height}, {});
}

void PlainGround::renderLandscape() { engine_.render(ground_); }

}  // namespace zv::room
