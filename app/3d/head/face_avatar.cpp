#include "3d/head/face_avatar.h"

#include <memory>

#include "zv/cp1252.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv::three_d {

namespace {

// Face and hair stand where the camera of every face view looks.
constexpr Vec3 kHeadPlace{0, 0, 150};

// The order the parts' textures go onto the face, as every texture change puts them.
constexpr FacePart kTexturingOrder[] = {FacePart::Tongue,     FacePart::Skin,       FacePart::RightEye,
                                        FacePart::LeftEye,    FacePart::UpperTeeth, FacePart::LowerTeeth,
                                        FacePart::Mouth};

int indexOf(FacePart part) { return static_cast<int>(part); }

void deleteIfAny(Engine3D& engine, TextureId& texture) {
    if (texture != 0) engine.deleteTexture(texture);
    texture = 0;
}

// The hair's colour with its alpha map's cut-outs. The head is only ever seen close, where the
// picture's three sharpest copies are all it needs; the blurrier ones, read where the hair is seen
// edge on, smear the tips' soft points into faint dots trailing under them.
TextureId combineHairPictures(Engine3D& engine, TextureId colour, TextureId alpha) {
    const TextureId hair = engine.combineColorAndAlpha(colour, alpha, std::string(kHairTextureName));
    if (hair != 0) engine.limitMipLevels(hair, 3);
    return hair;
}

}  // namespace

int facePartGroup(FacePart part) {
    switch (part) {
        case FacePart::LowerTeeth: return 0;
        case FacePart::Skin: return 1;
        case FacePart::RightEye: return 2;
        case FacePart::LeftEye: return 3;
        case FacePart::Mouth: return 4;
        case FacePart::Tongue: return 5;
        case FacePart::UpperTeeth: return 6;
    }
    return 0;
}

const HairModel* hairModelNamed(std::string_view name) {
    for (const HairModel& model : kHairModels)
        if (model.name == name) return &model;
    return nullptr;
}

const HairColor* hairColorNamed(std::string_view name) {
    for (const HairColor& color : kHairColors)
        if (color.name == name) return &color;
    return nullptr;
}

FaceFolders FaceFolders::under(const std::string& dataFolder) {
    return {resolveDataPath(dataFolder, "3DMedia\\Data"), resolveDataPath(dataFolder, "3DMedia\\Textures"),
            resolveDataPath(dataFolder, "3DMedia\\TSets"), resolveDataPath(dataFolder, "3DMedia\\Data\\Profiles")};
}

std::string picturePathOnDisk(const std::string& storedPath, const FaceFolders& folders) {
    std::string unified = storedPath;
    for (char& c : unified)
        if (c == '/') c = '\\';
    constexpr std::string_view kTextures = "3DMedia\\Textures\\";
    const std::size_t at = findNoCase(unified, kTextures);
    if (at != std::string::npos) {
        std::string inside = unified.substr(at + kTextures.size());
        std::string onDisk = resolveDataPath(folders.textures, inside);
        if (!onDisk.empty()) return onDisk;
    }
    return cp1252ToUtf8(storedPath);
}

FaceAvatar::FaceAvatar(Engine3D& engine, FaceFolders folders) : engine_(engine), folders_(std::move(folders)) {}

void FaceAvatar::loadStartTextures(const std::array<std::string, kFacePartCount>& pictures) {
    for (int i = 0; i < kFacePartCount; ++i) partTextures_[i] = engine_.loadTexture(fileIn(folders_.textures, pictures[i]), "");
}

void FaceAvatar::buildFace() {
    if (built()) return;
    actor_ = engine_.createActor(std::string(kFaceActorName));
    engine_.loadModel(actor_, fileIn(folders_.models, kFaceModelFile));
    engine_.setPosition(actor_, kHeadPlace);
    for (FacePart part : kTexturingOrder) engine_.setTexture(actor_, partTextures_[indexOf(part)], facePartGroup(part));
    for (std::size_t i = 0; i < kFaceMorphs.size(); ++i) {
        morphMeshes_[i] = engine_.createMesh(std::string(kFaceMorphs[i].mesh));
        engine_.loadModel(morphMeshes_[i], fileIn(folders_.models, kFaceMorphs[i].file));
    }
    engine_.beginMorphTargets(actor_);
    for (std::size_t i = 0; i < kFaceMorphs.size(); ++i)
        engine_.addMorphTarget(actor_, std::string(kFaceMorphs[i].target), morphMeshes_[i], i == 0);
    engine_.endMorphTargets(actor_);
}

void FaceAvatar::setUpHairModel(const HairModel& model) {
    hairModelLoaded_ = &model;
    engine_.loadModel(hair_, fileIn(folders_.models, model.meshFile));
    engine_.setPosition(hair_, kHeadPlace);
    engine_.setRotation(hair_, engine_.rotation(actor_));
    engine_.setAlphaTest(hair_, true, 0, kAllGroups, model.testedPixelsWriteDepth);
    engine_.setAlphaBlending(hair_, true, kAllGroups);
    engine_.setMaterial(hair_, hairMaterial_, kAllGroups);
}

void FaceAvatar::buildHair() {
    if (hair_ != 0) return;
    hair_ = engine_.createMesh(std::string(kHairMeshName));
    setUpHairModel(kHairModels[0]);
    look_.hairModel = std::string(kHairModels[0].name);
    if (hairModelShown_) hairModelShown_(1);
    look_.hairColor = "blond";
    hairColorTexture_ = engine_.loadTexture(fileIn(folders_.textures, hairColorNamed("blond")->picture), "hair1");
    hairAlphaTexture_ = engine_.loadTexture(fileIn(folders_.textures, kHairModels[0].alphaMap), "hair2");
    hairTexture_ = combineHairPictures(engine_, engine_.textureByName("hair1"), engine_.textureByName("hair2"));
    if (hairTexture_ != 0) hairWorn_ = {"blond", &kHairModels[0]};
    engine_.setTexture(hair_, engine_.textureByName(std::string(kHairTextureName)), kAllGroups);
}

void FaceAvatar::loadHairModel(std::string_view name) {
    const HairModel* model = hairModelNamed(name);
    if (!model || hair_ == 0) return;
    // What the hair shows already is not loaded again: the face editor marks the model the build
    // loaded, and its option then asks for that very model.
    if (model != hairModelLoaded_) setUpHairModel(*model);
    if (hairModelShown_) hairModelShown_(static_cast<int>(model - kHairModels.data()) + 1);
    if (hairWorn_ != HairWorn{look_.hairColor, model}) loadHairColor(look_.hairColor);
}

bool FaceAvatar::loadHairColor(std::string_view name) {
    const HairColor* color = hairColorNamed(name);
    // A model that is none of the three has no alpha map: the hair keeps the texture it wears.
    const HairModel* model = hairModelNamed(look_.hairModel);
    if (!color || !model || hair_ == 0) return false;
    // The new pictures load before the old ones go: a picture that does not read (the engine
    // says which) leaves the hair as it was rather than blank.
    const TextureId colour = engine_.loadTexture(fileIn(folders_.textures, color->picture), "");
    const TextureId alpha = engine_.loadTexture(fileIn(folders_.textures, model->alphaMap), "");
    if (colour == 0 || alpha == 0) {
        TextureId loaded[] = {colour, alpha};
        for (TextureId& texture : loaded) deleteIfAny(engine_, texture);
        return false;
    }
    deleteIfAny(engine_, hairTexture_);
    deleteIfAny(engine_, hairColorTexture_);
    deleteIfAny(engine_, hairAlphaTexture_);
    hairColorTexture_ = colour;
    hairAlphaTexture_ = alpha;
    hairTexture_ = combineHairPictures(engine_, hairColorTexture_, hairAlphaTexture_);
    hairWorn_ = hairTexture_ != 0 ? HairWorn{std::string(color->name), model} : HairWorn{};
    engine_.setTexture(hair_, engine_.textureByName(std::string(kHairTextureName)), kAllGroups);
    return true;
}

void FaceAvatar::applyFacePictures(const std::array<std::string, kFacePartCount>& pictures) {
    for (TextureId& texture : partTextures_) deleteIfAny(engine_, texture);
    for (int i = 0; i < kFacePartCount; ++i) partTextures_[i] = engine_.loadTexture(fileIn(folders_.textures, pictures[i]), "");
    if (!built()) return;
    for (FacePart part : kTexturingOrder) engine_.setTexture(actor_, partTextures_[indexOf(part)], facePartGroup(part));
}

bool FaceAvatar::replaceBackground(const std::string& path) {
    return takeBackground(engine_.loadTexture(picturePathOnDisk(path, folders_), "background1"), path);
}

bool FaceAvatar::replaceBackgroundWithFile(const std::string& diskPath) {
    return takeBackground(engine_.loadTexture(diskPath, ""), utf8ToCp1252(diskPath));
}

bool FaceAvatar::takeBackground(TextureId loaded, const std::string& storedPath) {
    // The new picture loads before the old one goes: one that does not read (the engine says
    // which) leaves the background, and the path a profile keeps of it, as they were.
    if (loaded == 0) return false;
    deleteIfAny(engine_, background_);
    background_ = loaded;
    look_.backgroundPicture = storedPath;
    return true;
}

void FaceAvatar::setMorphWeight(std::string_view target, float weight) {
    if (built()) engine_.setMorphWeight(actor_, std::string(target), weight);
}

float FaceAvatar::morphWeight(std::string_view target) {
    return built() ? engine_.morphWeight(actor_, std::string(target)) : 0.0f;
}

void FaceAvatar::setRotation(const Vec3& degrees) {
    engine_.setRotation(actor_, degrees);
    engine_.setRotation(hair_, degrees);
}

Vec3 FaceAvatar::rotation() { return engine_.rotation(actor_); }

}  // namespace zv::three_d
