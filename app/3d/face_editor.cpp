/*
 * Turns slider values into morph weights through one fixed table, checks profile names and finds
 * names in lists. The functions change no shared state, so they can be called in any order.
 */
#include "3d/face_editor.h"

namespace zv::face {
namespace {

// Rows must stand in enum order: faceSliderInfo indexes by the slider's number and does not look
// at the row's slider field.
constexpr FaceSliderInfo kSliders[kFaceSliderCount] = {
    {FaceSlider::Asian, "ASIAN", 0, 100, "Face1Asian"},
    {FaceSlider::African, "AFRICAN", 0, 100, "Face1African"},
    {FaceSlider::Arabic, "ARABIC", 0, 100, "Face1Indian"},
    {FaceSlider::Age, "AGE", 0, 100, "Face1Old"},
    {FaceSlider::Happy, "HAPPY", 0, 100, "Face1Smile"},
    {FaceSlider::Sad, "SAD", 0, 100, "Face1Sad"},
    {FaceSlider::Mad, "MAD", 0, 100, "Face1Mad"},
    {FaceSlider::ThinFat, "thin/FAT", -100, 100, "Face1Fat"},
    {FaceSlider::Pellira, "Pellira", 0, 100, "Face1Pellira"},
    {FaceSlider::Tesmo, "Tesmo", 0, 100, "Face1Tesmo"},
};

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

const FaceSliderInfo& faceSliderInfo(FaceSlider slider) { return kSliders[static_cast<int>(slider)]; }

MorphWeight morphWeightFor(FaceSlider slider, int value) {
    const float weight = static_cast<float>(value) / 100.0f;
    // Thin/fat at -40 gives Face1Thin 0.4, the sign turned so the weight is positive; at 0 it
    // falls through to Face1Fat with 0.
    if (slider == FaceSlider::ThinFat && value < 0) return {kThinTarget, -weight};
    return {faceSliderInfo(slider).morphTarget, weight};
}

bool isProfileNameAllowed(std::string_view name) {
    // The loop alone would let an empty name pass.
    if (name.empty()) return false;
    for (char c : name)
        if (!isLetterOrDigit(c)) return false;
    return true;
}

std::optional<std::size_t> listedAt(const std::vector<std::string>& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return i;
    return std::nullopt;
}

}  // namespace zv::face
