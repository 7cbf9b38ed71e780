// The talking head: one face actor with seven textured face parts and seventeen morph targets,
// and one hair mesh in three models and five colours whose transparency comes from the model's
// alpha map. Built once a run, when the first face view starts; afterwards the face editor, the
// face profiles and the texture sets change its look, speech and blinks move its morphs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "3d/engine/engine3d.h"
#include "platform/handed_in.h"

namespace zv::three_d {

// The face parts in the order texture sets list them and the avatar keeps their textures.
enum class FacePart { Skin, RightEye, LeftEye, Mouth, Tongue, UpperTeeth, LowerTeeth };
inline constexpr int kFacePartCount = 7;
// The face model's mesh group that shows the part (lower teeth 0, skin 1, ... upper teeth 6).
int facePartGroup(FacePart part);

inline constexpr std::string_view kFaceActorName = "Face1Base";
inline constexpr std::string_view kFaceModelFile = "B1.tva";
inline constexpr std::string_view kHairMeshName = "Hair1";
inline constexpr std::string_view kHairTextureName = "hair3";  // the combined colour and alpha

struct FaceMorph {
    std::string_view target;  // the name speech, the editor and the profiles set weights by
    std::string_view mesh;    // the engine name of the target's mesh
    std::string_view file;    // the target's model file (same vertex layout as the face model)
};
// In the order they are added; the first is the reference shape.
inline constexpr std::array<FaceMorph, 17> kFaceMorphs = {{
    {"Face1Ref", "Face1Ref", "B1.tvm"},
    {"Face1Ahh", "Face1Ahh", "BA.tvm"},
    {"Face1Ooh", "Face1Ooh", "BO.tvm"},
    {"Face1Smile", "FaceSmile", "BSm.tvm"},
    {"Face1Sad", "Face1Sad", "BSd.tvm"},
    {"Face1Mad", "Face1Mad", "BMd.tvm"},
    {"Face1Blink", "Face1Blink", "BBl.tvm"},
    {"Face1LookRight", "Face1LookRight", "BLr.tvm"},
    {"Face1LookLeft", "Face1LookLeft", "BLl.tvm"},
    {"Face1Asian", "Face1Asian", "BAs.tvm"},
    {"Face1African", "Face1African", "BAf.tvm"},
    {"Face1Indian", "Face1Indian", "BIn.tvm"},
    {"Face1Old", "Face1Old", "BOl.tvm"},
    {"Face1Thin", "Face1Thin", "BTh.tvm"},
    {"Face1Fat", "Face1Fat", "BFt.tvm"},
    {"Face1Pellira", "Face1Pellira", "BPe.tvm"},
    {"Face1Tesmo", "Face1Tesmo", "BTe.tvm"},
}};

struct HairModel {
    std::string_view name;      // "natural", "bobbed", "curly"
    std::string_view meshFile;  // in 3DMedia\Data
    std::string_view alphaMap;  // in 3DMedia\Textures
    bool testedPixelsWriteDepth;         // whether the pixels that pass the alpha test write depth
};
inline constexpr std::array<HairModel, 3> kHairModels = {{
    {"natural", "BH1.tvm", "H1A.jpg", true},
    {"bobbed", "BH2.tvm", "H2A.jpg", true},
    {"curly", "BH3.tvm", "H3A.jpg", false},
}};
// The model of that exact name (letter case counts), or nothing.
const HairModel* hairModelNamed(std::string_view name);

struct HairColor {
    std::string_view name;     // "black", "brown", "red", "blond", "pink"
    std::string_view picture;  // in 3DMedia\Textures
};
inline constexpr std::array<HairColor, 5> kHairColors = {{
    {"black", "HBlack.jpg"},
    {"brown", "HBrown.jpg"},
    {"red", "HRed.jpg"},
    {"blond", "HBlond.jpg"},
    {"pink", "HPink.jpg"},
}};
const HairColor* hairColorNamed(std::string_view name);

// The head's files on disk: the folders of the data folder's 3DMedia.
struct FaceFolders {
    std::string models;       // 3DMedia\Data
    std::string textures;     // 3DMedia\Textures
    std::string textureSets;  // 3DMedia\TSets
    std::string profiles;     // 3DMedia\Data\Profiles
    // Under a data folder on disk, matching each name without regard to case.
    static FaceFolders under(const std::string& dataFolder);
};

// A picture path as the settings and profiles store it (Windows-1252, either separator) on disk:
// a path inside a "3DMedia\Textures" folder (any letter case) is found under the data folder's own,
// matching names without regard to case, so a profile written on another machine still finds it;
// any other is taken as it stands.
std::string picturePathOnDisk(const std::string& storedPath, const FaceFolders& folders);

// What the face profiles store of the head besides its morph weights. Texts are Windows-1252;
// the background is a full path as the profile stores it (either separator).
struct FaceLook {
    std::string textureSet;
    std::string hairModel;
    std::string hairColor;
    std::string backgroundPicture;
};

class FaceAvatar {
public:
    FaceAvatar(Engine3D& engine, FaceFolders folders);

    Engine3D& engine() { return engine_; }
    const FaceFolders& folders() const { return folders_; }
    bool built() const { return actor_ != 0; }
    ObjectId actor() const { return actor_; }
    ObjectId hair() const { return hair_; }
    TextureId background() const { return background_; }
    TextureId partTexture(FacePart part) const { return partTextures_[static_cast<int>(part)]; }
    FaceLook& look() { return look_; }
    const FaceLook& look() const { return look_; }

    // The hair model that is loaded: the face editor ticks its option (1 to 3) from this.
    void setHairModelShown(std::function<void(int model)> shown) { hairModelShown_ = std::move(shown); }

    // ---- building, once a run, in this order
    // The seven face-part pictures (bare names in 3DMedia\Textures, in FacePart order).
    void loadStartTextures(const std::array<std::string, kFacePartCount>& pictures);
    // The face actor from the face model with its seventeen morph targets and the part textures.
    // Steps that fail are passed over (a message goes to the engine's sink).
    void buildFace();
    // The hair mesh: model "natural", colour "blond".
    void buildHair();

    // ---- the look
    // Reloads the hair mesh with the model of that name and applies the current colour again;
    // any other name changes nothing. The model the hair shows, and a colour it wears with that
    // model, are not loaded again. Does not store the name (the caller sets look().hairModel).
    void loadHairModel(std::string_view model);
    // Rebuilds the hair texture from the colour's picture and the current model's alpha map;
    // a name that is none of the five changes nothing, and so does a current model that is none
    // of the three (the old hair texture stays), and so does a picture that does not load: false
    // for each of these. Does not store the name.
    bool loadHairColor(std::string_view color);
    // The seven pictures on the face; a part whose picture does not load keeps no texture.
    void applyFacePictures(const std::array<std::string, kFacePartCount>& pictures);
    // Replaces the picture behind the head: a path inside 3DMedia\Textures loads its bare name
    // from there, any other the path itself. Stores the path in look().backgroundPicture. A
    // picture that does not load changes nothing (the engine tells it): false.
    bool replaceBackground(const std::string& path);
    // The same for a picture the user chose on disk (UTF-8 path); stored as Windows-1252.
    bool replaceBackgroundWithFile(const std::string& diskPath);

    // ---- the morphs; a name the face lacks changes nothing, and so does any call before the build
    void setMorphWeight(std::string_view target, float weight);
    float morphWeight(std::string_view target);
    void setRotation(const Vec3& degrees);  // the face and the hair together
    Vec3 rotation();

private:
    void setUpHairModel(const HairModel& model);
    bool takeBackground(TextureId loaded, const std::string& storedPath);

    Engine3D& engine_;
    FaceFolders folders_;
    FaceLook look_;
    ObjectId actor_ = 0;
    ObjectId hair_ = 0;
    std::array<ObjectId, kFaceMorphs.size()> morphMeshes_{};
    std::array<TextureId, kFacePartCount> partTextures_{};
    TextureId hairColorTexture_ = 0;
    TextureId hairAlphaTexture_ = 0;
    TextureId hairTexture_ = 0;
    TextureId background_ = 0;
    MaterialId hairMaterial_ = 0;
    std::function<void(int)> hairModelShown_;
    const HairModel* hairModelLoaded_ = nullptr;
    // What the combined hair picture was made of: a colour and the alpha map of a model.
    struct HairWorn {
        std::string color;
        const HairModel* alphaOf = nullptr;
        bool operator==(const HairWorn&) const = default;
    };
    HairWorn hairWorn_;

public:
    // The material the hair wears ("hair1" of the engine set-up).
    void setHairMaterial(MaterialId material) { hairMaterial_ = material; }
};

// The program's talking head (over the program's engine and data folder), made at first use by the
// shell's 3D views wiring.
inline constinit zv::HandedIn<FaceAvatar&()> faceAvatar{"faceAvatar"};

}  // namespace zv::three_d
