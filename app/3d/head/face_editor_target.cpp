// The face editor's program target: the program's talking head, its profiles and texture sets.
#include <filesystem>

#include "3d/head/face_avatar.h"
#include "3d/head/face_editor_window.h"
#include "3d/head/texture_sets.h"
#include "platform/messagebox.h"

namespace zv::face {
namespace {

// Hands `done` back unchanged, so callers can return it directly. A failure with an empty `why`
// gives false without a message. `why` is a reference, so text that the call in the first argument
// writes is seen here.
bool toldIfFailed(bool done, const std::string& why) {
    if (!done && !why.empty()) showMessage(why);
    return done;
}

// Both functions are called anew for each action, so constructing the target does not yet ask for
// the head or the sliders.
class HeadEditorTarget final : public FaceEditorTarget {
public:
    HeadEditorTarget(std::function<three_d::FaceAvatar&()> face, std::function<three_d::FaceSliders&()> sliders)
        : face_(std::move(face)), sliders_(std::move(sliders)) {}

    void applySlider(int slider, int value) override { three_d::applyFaceSlider(face_(), slider, value); }
    void setHairColor(const std::string& colorWord) override {
        // A colour whose picture does not load is not kept: the hair and the saved look stay as they were.
        if (face_().loadHairColor(colorWord)) face_().look().hairColor = colorWord;
    }
    void setHairModel(const std::string& modelWord) override {
        // The name goes in first because loadHairModel may call loadHairColor, which picks the
        // alpha map from look().hairModel. Going from "natural" to "curly" in the other order
        // would put H1A.jpg on the curly mesh instead of H3A.jpg.
        face_().look().hairModel = modelWord;
        face_().loadHairModel(modelWord);
    }
    bool loadTextureSet(const std::string& name) override {
        std::string why;
        if (!toldIfFailed(three_d::applyTextureSet(face_(), name, why), why)) return false;
        // Stored only after success, so the look keeps naming the last set that was applied.
        face_().look().textureSet = name;
        return true;
    }
    // The result can be dropped: on failure the old background and its stored path both stay.
    void setBackground(const std::string& path) override { face_().replaceBackgroundWithFile(path); }
    bool saveProfile(const std::string& name) override {
        std::string why;
        return toldIfFailed(three_d::saveFaceProfile(face_(), sliders_(), name, why), why);
    }
    bool loadProfile(const std::string& name) override {
        std::string why;
        return toldIfFailed(three_d::loadFaceProfile(face_(), sliders_(), name, why), why);
    }
    bool deleteProfile(const std::string& name) override {
        std::string why;
        if (three_d::deleteFaceProfile(face_().folders(), name, why)) return true;
        // A file that is already gone is as good as deleted.
        const std::optional<std::string> path = three_d::faceProfilePath(face_().folders(), name);
        // With an error code passed, exists reports trouble through it instead of throwing.
        std::error_code ignored;
        if (path && !std::filesystem::exists(*path, ignored)) return true;
        // `why` still holds the reason from the failed delete; false makes the window keep the
        // row.
        return toldIfFailed(false, why);
    }
    std::vector<std::string> textureSetNames() override { return three_d::textureSetNames(face_().folders()); }
    std::vector<std::string> profileNames() override { return three_d::faceProfileNames(face_().folders()); }

private:
    std::function<three_d::FaceAvatar&()> face_;
    std::function<three_d::FaceSliders&()> sliders_;
};

}  // namespace

std::unique_ptr<FaceEditorTarget> headEditorTarget(std::function<three_d::FaceAvatar&()> face,
                                                   std::function<three_d::FaceSliders&()> sliders) {
    return std::make_unique<HeadEditorTarget>(std::move(face), std::move(sliders));
}

FaceEditorTarget& programFaceEditorTarget() {
    // Made on the first call and kept until the program ends; the head itself is fetched only when
    // an action needs it.
    static std::unique_ptr<FaceEditorTarget> target =
        headEditorTarget([]() -> three_d::FaceAvatar& { return three_d::faceAvatar(); },
                         []() -> three_d::FaceSliders& { return three_d::programFaceSliders(); });
    return *target;
}

}  // namespace zv::face
