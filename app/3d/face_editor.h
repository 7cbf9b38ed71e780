// The face editor's rules apart from its window: the ten shape sliders with their morph targets,
// ranges and profile keys, the morph weight a slider value gives, the names a profile may be saved
// under, and where a name stands in a list. Plain C++.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::face {

// The shape sliders, in the order of their profile lines.
enum class FaceSlider { Asian, African, Arabic, Age, Happy, Sad, Mad, ThinFat, Pellira, Tesmo };
inline constexpr int kFaceSliderCount = 10;

struct FaceSliderInfo {
    FaceSlider slider;
    const char* label;        // as the window's picture shows it
    int minimum;
    int maximum;
    const char* morphTarget;  // the thin/fat slider: the target from 0 up ("Face1Fat")
};
const FaceSliderInfo& faceSliderInfo(FaceSlider slider);
inline constexpr const char* kThinTarget = "Face1Thin";  // the thin/fat slider below 0

// The ten slider values, indexed by FaceSlider.
using FaceShape = std::array<int, kFaceSliderCount>;
inline int& shapeValue(FaceShape& shape, FaceSlider slider) { return shape[static_cast<int>(slider)]; }
inline int shapeValue(const FaceShape& shape, FaceSlider slider) { return shape[static_cast<int>(slider)]; }

// The one morph weight a slider's new value sets: the value / 100; the thin/fat slider sets
// "Face1Thin" to -value / 100 below 0 and "Face1Fat" to value / 100 from 0 up, the other target
// keeping its weight.
struct MorphWeight {
    std::string target;
    float weight = 0;
    bool operator==(const MorphWeight&) const = default;
};
MorphWeight morphWeightFor(FaceSlider slider, int value);

// The hair colour words and pictures, and the hair models.
inline constexpr std::array<const char*, 5> kHairColors = {"black", "brown", "red", "blond", "pink"};
inline constexpr std::array<const char*, 3> kHairModels = {"natural", "bobbed", "curly"};

// A profile name holds only the letters a-z, A-Z and the digits 0-9, at least one of them.
bool isProfileNameAllowed(std::string_view name);
inline constexpr const char* kProfileNameRefused =
    "Please choose another name for your profile. No special characters. Just letters and numbers.";

// Where a name goes in a list: its index when an entry is equal (letter case counts), else none.
std::optional<std::size_t> listedAt(const std::vector<std::string>& list, std::string_view name);

}  // namespace zv::face
