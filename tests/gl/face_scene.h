// The talking head's render checks share this scene: a face model of seven groups on a small grid
// at the head's place, its pictures in a data folder of their own, and the head drawn over its
// background as the face views draw it (camera at the origin, one light).
#pragma once

#include <QDir>
#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "3d/engine/ogre_engine.h"
#include "3d/head/face_avatar.h"
#include "model_fixtures.h"
#include "zv/files.h"

namespace zvgl {

inline constexpr int kFaceGroups = 7;

// A grid of 2 x 2 units whose triangles go to the seven face groups in turn; `move` shapes a target.
inline void writeFaceGrid(const std::string& folder, const std::string& file,
                          std::function<zv::xfile::Vec3(zv::xfile::Vec3)> move = nullptr) {
    zvtest::GridModel grid;
    grid.cells = 16;
    grid.displace = std::move(move);
    zv::xfile::Document doc = zvtest::gridDocument(grid);
    zv::xfile::Mesh& mesh = doc.root.children[0].meshes[0];
    mesh.materials.assign(kFaceGroups, zv::xfile::Material{});
    mesh.triangleMaterials.clear();
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
        mesh.triangleMaterials.push_back(static_cast<uint32_t>((i / 2) % kFaceGroups));
    zv::writeFileAtomic(folder + "/" + file, zv::xfile::writeXFile(doc));
}

inline void writePicture(const std::string& path, const QImage& picture) {
    picture.save(QString::fromStdString(path), "PNG");
}

inline QImage checker(QColor a, QColor b) {
    QImage p(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.setPixelColor(x, y, ((x / 8 + y / 8) % 2) ? a : b);
    return p;
}

// The folders of a face data tree under `root`, made; answers the models' folder.
inline std::string makeFaceFolders(const std::string& root) {
    QDir dir(QString::fromStdString(root));
    dir.mkpath("3DMedia/Data");
    dir.mkpath("3DMedia/Textures");
    return root + "/3DMedia/Data";
}

// The seven face-part pictures (a skin-toned checker) and a plain background, in the textures folder.
inline void writeFacePictures(const std::string& root, QColor background) {
    const std::string textures = root + "/3DMedia/Textures";
    for (const char* part : {"skin", "eyeR", "eyeL", "mouth", "tongue", "teethU", "teethL"})
        writePicture(textures + "/" + part + ".jpg", checker(QColor(230, 170, 140), QColor(150, 80, 60)));
    QImage beach(32, 32, QImage::Format_ARGB32);
    beach.fill(background);
    writePicture(textures + "/Beach1.jpg", beach);
}

class FaceScene {
public:
    // Builds the face from the pictures `writeFacePictures` wrote, and the view and light.
    void setUp(zv::three_d::OgreEngine3D& engine, zv::three_d::FaceAvatar& face, const std::string& root, int width,
               int height) {
        face.loadStartTextures({"skin.jpg", "eyeR.jpg", "eyeL.jpg", "mouth.jpg", "tongue.jpg", "teethU.jpg", "teethL.jpg"});
        face.buildFace();
        face.replaceBackground(root + "/3DMedia/Textures/Beach1.jpg");
        width_ = width;
        height_ = height;
        view_ = engine.createPictureViewport(width, height, "Zuva3D");
        // The face views' camera: at the origin, looking along +z at the head 150 away; the grid
        // is small, so a wider lens than the face view's frames it.
        engine.setViewFrustum(view_, 1.2f, 30000, 1);
        light_ = engine.createPointLight({0, 300, -300}, {1, 1, 1, 1}, 1000, "light");
        engine.setAmbientLight({0.4f, 0.4f, 0.4f, 1});
    }

    void tearDown(zv::three_d::OgreEngine3D& engine, zv::three_d::FaceAvatar& face) {
        engine.destroyViewport(view_);
        engine.enableLight(light_, false);
        if (face.hair() != 0) engine.destroy(face.hair());
        engine.destroy(face.actor());
    }

    // One frame as the face views draw it: background, face, then the hair when it has one.
    QImage frame(zv::three_d::OgreEngine3D& engine, zv::three_d::FaceAvatar& face) {
        engine.setActiveViewport(view_);
        engine.clear(0);
        engine.drawPicture(face.background(), {1, 1, float(width_), float(height_)}, {});
        engine.render(face.actor());
        if (face.hair() != 0) engine.render(face.hair());
        engine.present();
        return engine.readPicture(view_);
    }

    zv::three_d::ViewportId view() const { return view_; }

private:
    zv::three_d::ViewportId view_ = 0;
    zv::three_d::LightId light_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zvgl
