// Face profiles: 3DMedia\Data\Profiles\<name>.3p1, fifteen key=value lines (CR LF, Windows-1252)
// keeping the talking head's look: texture set, hair colour and model, the face editor's ten
// slider values (the eighth, thin to fat, split over two keys) and the picture behind the head.
// "LastRun" carries the head from one run to the next.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "3d/head/face_avatar.h"

namespace zv::three_d {

inline constexpr std::string_view kLastRunProfile = "LastRun";
inline constexpr int kFaceSliderCount = 10;
// The slider that runs from thin (-100) to fat (100); the others run 0..100.
inline constexpr int kThinFatSlider = 8;

// The face editor's controls as the head's start and profiles use them: its sliders, numbered 1
// to 10, its hair-model options and its caption. The face editor implements it over its window.
class FaceSliders {
public:
    virtual ~FaceSliders() = default;
    virtual int sliderValue(int slider) = 0;
    // Clamps to the slider's range; a value that differs from the slider's moves its morph
    // (applyFaceSlider), as a drag would.
    virtual void setSliderValue(int slider, int value) = 0;
    // The hair model 1 to 3 that was loaded: its option shows selected.
    virtual void showHairModel(int model) { (void)model; }
    // The face texture set the head wears now: the editor's list shows it chosen.
    virtual void showTextureSet(const std::string& name) { (void)name; }
    // The head is built: the editor's caption becomes "Avatar Room".
    virtual void showFaceLoaded() {}
};

// The slider's range and the morph target it moves (slider 8: "Face1Thin" below 0, "Face1Fat"
// from 0 up).
int faceSliderMinimum(int slider);
int faceSliderMaximum(int slider);
// What a slider's change does to the face: its target takes value / 100 (slider 8 sets only the
// target of the value's side, to |value| / 100; the other keeps its weight).
void applyFaceSlider(FaceAvatar& face, int slider, int value);

// Slider values kept without a window: clamped, and moving the face as the editor's would.
class HeldFaceSliders : public FaceSliders {
public:
    explicit HeldFaceSliders(FaceAvatar& face) : face_(face) {}
    int sliderValue(int slider) override;
    void setSliderValue(int slider, int value) override;

private:
    FaceAvatar& face_;
    std::array<int, kFaceSliderCount> values_{};
};

// The fifteen values of a profile file.
struct FaceProfile {
    std::optional<std::string> textureSet;
    std::optional<std::string> hairColor;
    std::optional<std::string> hairModel;
    // Asian, African, Arabic, Age, Happy, Sad, Mad, Thin, Fat, Pellira, Tesmo; 0 when absent.
    std::array<int16_t, 11> numbers{};
    std::optional<std::string> background;
};

// The profile of the head and sliders as they stand.
FaceProfile currentFaceProfile(const FaceLook& look, FaceSliders& sliders);
// The file's text: fifteen lines in order, then one more CR LF.
std::string faceProfileText(const FaceProfile& profile);
// Keys at the start of a line in any letter case, the first occurrence counting; values to their
// line end. Nothing, with why, when a number is not a whole 16-bit number.
std::optional<FaceProfile> parseFaceProfile(std::string_view text, std::string& why);

// The profile's file under folders.profiles; nothing for a name that is no plain file name.
std::optional<std::string> faceProfilePath(const FaceFolders& folders, std::string_view name);
// The profiles in the folder, each by its name without ".3p1", in name order.
std::vector<std::string> faceProfileNames(const FaceFolders& folders);
// A name the face editor's Save As accepts: letters a-z, A-Z and digits only, not empty.
bool isFaceProfileName(std::string_view name);
// Why the face editor's Save As refuses a name, for the user, quoting it and naming what it holds
// (a line break, a path mark, or the first sign that is no letter or digit); "" for a name it takes.
std::string faceProfileNameProblem(std::string_view name);

// Writes the head's look and the sliders as the profile `name`, through a temporary file renamed
// over the old one. False, with why, when the name is no plain file name or the write fails.
bool saveFaceProfile(FaceAvatar& face, FaceSliders& sliders, std::string_view name, std::string& why);
// What a profile's background that cannot be loaded leaves (the engine tells it either way): the
// head keeps the picture it shows. A profile the user loads changes nothing more; the start's
// "LastRun" keeps the user's choice as the background the next save writes, so a picture unreadable
// for one run is not replaced for good by the one shown in its place.
enum class UnreadBackground { LeaveAsItWas, KeepAsChosen };
// Reads the profile and applies it: background, morphs, sliders, hair model, hair colour, texture
// set, in that order. An empty name does nothing (true). A profile that is missing, cannot be read
// (its file's problem, emptied, junk, its last line cut off) or is broken keeps the current face
// and says why, naming the file and the reason (false, and `notRead` set when given); a texture
// set it names that cannot be used is told the same way, the rest of the profile applied.
bool loadFaceProfile(FaceAvatar& face, FaceSliders& sliders, std::string_view name, std::string& why,
                     UnreadBackground unread = UnreadBackground::LeaveAsItWas, bool* notRead = nullptr);
// Deletes the profile's file; false, with why, when the name is no plain file name or it fails.
bool deleteFaceProfile(const FaceFolders& folders, std::string_view name, std::string& why);

// ---- the program's head
// The sliders the program's profiles read and set: those the source gives (the face editor's,
// loading it hidden when need be) once the program sets one, until then values held here.
void setProgramFaceSliderSource(std::function<FaceSliders&()> source);
FaceSliders& programFaceSliders();
// "LastRun" from the program's head, a failure told in a message box. A "LastRun" the head's start
// could not read (keepLastRunUnread) is kept as it is: the look shown in its place is this run's.
void saveLastRunProfile();
void keepLastRunUnread(bool kept);
bool lastRunKeptUnread();

}  // namespace zv::three_d
