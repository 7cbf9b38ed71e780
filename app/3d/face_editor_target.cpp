// The face editor's program target: the talking head of the head's owner.
#include "3d/face_editor_window.h"

namespace zv::face {
namespace {

// Stands in until the talking head is wired: records nothing and changes nothing.
class UnwiredFaceEditorTarget final : public FaceEditorTarget {
public:
    void setMorphWeight(const std::string&, float) override {}
    void setHairColor(const std::string&) override {}
    void setHairModel(const std::string&) override {}
    void loadTextureSet(const std::string&) override {}
    void setBackground(const std::string&) override {}
    bool saveProfile(const std::string&) override { return false; }
    void loadProfile(const std::string&) override {}
};

}  // namespace

FaceEditorTarget& programFaceEditorTarget() {
    static UnwiredFaceEditorTarget target;
    return target;
}

}  // namespace zv::face
