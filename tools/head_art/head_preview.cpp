// Draws the generated head through the program's OGRE layer into pictures, the way the face view
// shows it (face at (0, 0, 150), camera at the origin with a 12 degree view, the view's light), so
// the assets can be looked at: the face at rest from the front and three-quarters, every morph
// target at weight 1, every hair model and texture set. Needs an X display (xvfb-run).
//
//   zv_head_preview <data folder> <picture folder>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "3d/engine/ogre_engine.h"
#include "face_model.h"
#include "head_texts.h"
#include "zv/files.h"

using namespace zv::three_d;

namespace {

constexpr int kWidth = 800, kHeight = 600;

// Holds the engine handles that all pictures share. The main function fills them before the first
// shot: textureSet needs the face, hairStyle needs the hair and its material, and shoot needs all
// but these settings done. Rotation, morph weights and textures stay as set from one shot to the
// next, so each series of pictures has to put back what it changed.
struct Stage {
    OgreEngine3D& engine;
    std::string data;
    ViewportId view = 0;
    ObjectId face = 0, hair = 0;
    TextureId background = 0;
    MaterialId hairMaterial = 0;

    std::string folder(const char* sub) const { return data + "/3DMedia/" + sub; }

    void textureSet(const std::string& set) {
        std::string text;
        zv::readWholeFile(folder("TSets") + "/" + set + ".tst", text);
        // The place in this list is the group number of the face model that gets the texture: 0 is
        // the lower teeth, 1 the skin. The keys are searched for by text, so the order of lines in
        // the .tst file is free, but this order must match the model's groups.
        const char* keys[] = {"LTeethTexture=", "SkinTexture=", "REyeTexture=", "LEyeTexture=", "MouthTexture=", "TongueTexture=", "UTeethTexture="};
        for (int group = 0; group < 7; ++group) {
            size_t at = text.find(keys[group]);
            // The key includes its equals sign, so the rest starts with the value. From
            // "SkinTexture=PelliraSkin.jpg" and CR LF, the two cuts leave "PelliraSkin.jpg".
            std::string file = text.substr(at + std::string(keys[group]).size());
            file = file.substr(0, file.find("\r\n"));
            engine.setTexture(face, engine.loadTexture(fileIn(folder("Textures"), file), ""), group);
        }
    }

    // Loads another model into the same hair object, then sets position, transparency, material
    // and texture again for it. The hair object and hairMaterial must exist by then.
    void hairStyle(int model, const std::string& colour) {
        engine.loadModel(hair, fileIn(folder("Data"), "BH" + std::to_string(model) + ".tvm"));
        engine.setPosition(hair, {0, 0, 150});
        engine.setAlphaTest(hair, true, 0, kAllGroups);
        engine.setAlphaBlending(hair, true, kAllGroups);
        engine.setMaterial(hair, hairMaterial, kAllGroups);
        // JPEG has no alpha channel, so the transparency comes from a second picture that belongs
        // to the model: model 2 takes H2A.jpg, whatever the colour.
        TextureId c = engine.loadTexture(fileIn(folder("Textures"), colour), ""),
                  a = engine.loadTexture(fileIn(folder("Textures"), "H" + std::to_string(model) + "A.jpg"), "");
        const TextureId combined = engine.combineColorAndAlpha(c, a, "hair3");
        engine.limitMipLevels(combined, 3);  // as the face view keeps it
        engine.setTexture(hair, combined, kAllGroups);
    }

    // Face and hair are separate objects and must get the same angles, or the hair would slip off
    // the head. The angles replace the earlier ones, so turn(0) also clears a pitch.
    void turn(float yaw, float pitch = 0) {
        engine.setRotation(face, {pitch, yaw, 0});
        engine.setRotation(hair, {pitch, yaw, 0});
    }

    // The background goes first so that the head covers it, and the hair last because it blends
    // with what is already drawn.
    void shoot(const std::string& path) {
        engine.setActiveViewport(view);
        engine.clear(packColor({0, 0, 0, 1}));
        engine.drawPicture(background, {1, 1, kWidth, kHeight}, {});
        engine.render(face);
        engine.render(hair);
        engine.present();
        engine.readPicture(view).save(QString::fromStdString(path));
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zv_head_preview <data folder> <picture folder>\n");
        return 2;
    }
    // Qt reads this variable when the QApplication is constructed, so it must be set before. It
    // replaces a value from the caller.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    std::string why;
    // Declared after the application object, so it is destroyed before it.
    std::unique_ptr<OgreEngine3D> engine = OgreEngine3D::create(why);
    if (!engine) {
        std::fprintf(stderr, "zv_head_preview: no renderer: %s\n", why.c_str());
        return 1;
    }
    engine->setAnimationsFollowClock(false);
    std::string out = argv[2];
    // Creates missing parent folders too, since QImage::save does not create any.
    QDir().mkpath(QString::fromStdString(out));
    Stage s{*engine, argv[1]};
    s.view = engine->createPictureViewport(kWidth, kHeight, "preview");
    engine->setCameraPosition(s.view, {0, 0, 0});
    engine->setCameraLookAt(s.view, {0, 0, 150});
    engine->setViewFrustum(s.view, 12, 30000, 1);
    // Without the variable, or with text that is not a number, the ambient light is 0 and only the
    // point light counts.
    float ambient = qEnvironmentVariableIsSet("ZV_PREVIEW_AMBIENT") ? qEnvironmentVariable("ZV_PREVIEW_AMBIENT").toFloat() : 0;
    engine->setAmbientLight({ambient, ambient, ambient, 1});
    // From the face at (0, 0, 150) this light lies in direction (0, 300, -450), which has length
    // 541 and so gives (0, 0.5547, -0.8321). That is kTowardsViewLight in mesh_build.h, towards
    // which the normals are softened; moving the light or the face here means changing it there.
    LightId light = engine->createPointLight({0, 300, -300}, {1, 1, 1, 1}, 1000, "light");
    engine->enableLight(light, true);
    s.hairMaterial = engine->createMaterial("hair1");
    engine->setAmbient(s.hairMaterial, {0.1f, 0.1f, 0.1f, 1});
    engine->setDiffuse(s.hairMaterial, {1, 1, 1, 1});
    engine->setSpecular(s.hairMaterial, {0.12f, 0.12f, 0.12f, 1});
    engine->setPower(s.hairMaterial, 20);

    s.face = engine->createActor("Face1Base");
    engine->loadModel(s.face, fileIn(s.folder("Data"), "B1.tva"));
    engine->setPosition(s.face, {0, 0, 150});
    engine->beginMorphTargets(s.face);
    // Each target is loaded as a mesh of its own and registered under the name that setMorphWeight
    // uses below. The last argument is true for Face1Ref alone.
    for (const auto& target : zv::head_art::morphTargets()) {
        ObjectId mesh = engine->createMesh(target.targetName);
        engine->loadModel(mesh, fileIn(s.folder("Data"), target.fileName));
        engine->addMorphTarget(s.face, target.targetName, mesh, target.targetName == "Face1Ref");
    }
    engine->endMorphTargets(s.face);
    s.hair = engine->createMesh("Hair1");
    s.textureSet("Pellira");
    s.hairStyle(1, "HBrown.jpg");
    s.background = engine->loadTexture(fileIn(s.folder("Textures"), "Beach1.jpg"), "background1");
    // A missing background is reported, but the run goes on.
    if (!s.background) std::fprintf(stderr, "zv_head_preview: no Beach1.jpg in %s\n", s.folder("Textures").c_str());

    s.shoot(out + "/front.png");
    s.turn(-35);
    s.shoot(out + "/three-quarter.png");
    s.turn(-80, 10);
    s.shoot(out + "/side.png");
    // Turned round by a drag, the ears under the hair from behind.
    for (int yaw : {120, 150, -150, 180}) {
        s.turn(static_cast<float>(yaw));
        s.shoot(out + "/behind" + std::to_string(yaw) + ".png");
    }
    // Back to the front, as the morph pictures expect.
    s.turn(0);
    for (const auto& target : zv::head_art::morphTargets()) {
        if (target.targetName == "Face1Ref") continue;
        // One target at a time: the weight goes back to 0 after the shot, or the next picture
        // would show a mix of both.
        engine->setMorphWeight(s.face, target.targetName, 1);
        s.shoot(out + "/morph-" + target.targetName + ".png");
        if (target.targetName == "Face1Ahh") {
            s.turn(-35);
            s.shoot(out + "/morph-Face1Ahh-three-quarter.png");
            s.turn(0);
        }
        engine->setMorphWeight(s.face, target.targetName, 0);
    }
    // Optional picture that shows which part of the face a group number covers, by painting that
    // group plain green. Text that is not a number selects group 0.
    if (qEnvironmentVariableIsSet("ZV_PREVIEW_MARK_GROUP")) {
        QImage mark(8, 8, QImage::Format_ARGB32);
        mark.fill(QColor(0, 200, 0));
        engine->setTexture(s.face, engine->createTexture(mark, "mark"), qEnvironmentVariable("ZV_PREVIEW_MARK_GROUP").toInt());
        engine->setMorphWeight(s.face, "Face1Ahh", 1);
        s.shoot(out + "/marked.png");
        engine->setMorphWeight(s.face, "Face1Ahh", 0);
    }
    // The weights a blink steps through between open and shut.
    for (float weight : {0.33f, 0.66f}) {
        // A new weight replaces the last one, so a reset is needed only after the loop. The names
        // come out as blink-33.png and blink-66.png.
        engine->setMorphWeight(s.face, "Face1Blink", weight);
        s.shoot(out + "/blink-" + std::to_string(std::lround(weight * 100)) + ".png");
    }
    engine->setMorphWeight(s.face, "Face1Blink", 0);
    const char* colours[] = {"HBlond.jpg", "HBlack.jpg", "HPink.jpg"};
    for (int model = 1; model <= 3; ++model) {
        // Models count from 1 and the list from 0, so model 2 gets HBlack.jpg. A fourth model
        // would need a fourth colour.
        s.hairStyle(model, colours[model - 1]);
        s.shoot(out + "/hair" + std::to_string(model) + ".png");
        s.turn(-35);
        s.shoot(out + "/hair" + std::to_string(model) + "-three-quarter.png");
        s.turn(160);
        s.shoot(out + "/hair" + std::to_string(model) + "-back.png");
        s.turn(0);
    }
    // The loop ends with model 3, so the texture set pictures go back to model 1.
    s.hairStyle(1, "HRed.jpg");
    for (const char* set : {"Honey", "Cocoa"}) {
        s.textureSet(set);
        s.shoot(out + "/set-" + std::string(set) + ".png");
    }
    engine->shutDown();
    return 0;
}
