/*
 * A face's look is gathered into a FaceProfile, turned into key=value text and written to disk,
 * and the same text is read back, parsed and put on the head. Saving draws its values from the
 * avatar's FaceLook and from the sliders, not from the morph weights, so the sliders must agree
 * with the face. Loading parses the whole text before it touches the head, so a broken profile
 * changes nothing. Two process-wide values sit beside this: the source of the program's sliders,
 * and a flag that holds back the saving of "LastRun" at exit.
 */
#include "3d/head/face_profiles.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "3d/head/texture_sets.h"
#include "controls/storable_text.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "program/settings_file.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/keyvalue.h"
#include "zv/paths.h"

namespace zv::three_d {

namespace {

// Joined to the name for the path, used to filter the folder's listing, and counted when a name's
// length is checked.
constexpr std::string_view kProfileExtension = ".3p1";
// A profile written by hand may lack its last line end: its last value still counts.
constexpr KeyLookup kProfileKeys{false, "\r\n", UnendedValue::RunsToEnd};

constexpr std::string_view kTextureSetKey = "TextureSet=";
constexpr std::string_view kHairColorKey = "HairColor=";
constexpr std::string_view kHairModelKey = "HairModel=";
constexpr std::string_view kBackgroundKey = "Background=";

// The key carries its "=", so the writer puts nothing between key and value. The target is the
// morph's own name and need not resemble the key: "Age=" drives "Face1Old".
struct NumberKey {
    std::string_view key;
    std::string_view target;
};
// In file order; index 7 and 8 carry the thin-to-fat slider.
constexpr std::array<NumberKey, 11> kNumberKeys = {{
    {"Asian=", "Face1Asian"},
    {"African=", "Face1African"},
    {"Arabic=", "Face1Indian"},
    {"Age=", "Face1Old"},
    {"Happy=", "Face1Smile"},
    {"Sad=", "Face1Sad"},
    {"Mad=", "Face1Mad"},
    {"Thin=", "Face1Thin"},
    {"Fat=", "Face1Fat"},
    {"Pellira=", "Face1Pellira"},
    {"Tesmo=", "Face1Tesmo"},
}};
// These index both kNumberKeys and FaceProfile::numbers, and numberOfSlider counts on the same
// layout: slider 7 is index 6, slider 9 is index 9. Reordering the table means changing all of
// them together.
constexpr int kThin = 7;
constexpr int kFat = 8;

// The number a slider's value goes to, for every slider but the thin-to-fat one.
int numberOfSlider(int slider) { return slider <= 7 ? slider - 1 : slider; }

// Sliders 1-7, 9 and 10 each move one target.
std::string_view targetOfSlider(int slider) { return kNumberKeys[numberOfSlider(slider)].target; }

// Slider numbers start at 1 and index arrays at slider - 1, so this check comes before such an
// access.
bool validSlider(int slider) { return slider >= 1 && slider <= kFaceSliderCount; }

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

void line(std::string& out, std::string_view key, std::string_view value) {
    out += key;
    out += value;
    out += "\r\n";
}

}  // namespace

// The negative half of slider 8 stands for thin, so one slider can feed two file keys that are
// both written as positive numbers.
int faceSliderMinimum(int slider) { return slider == kThinFatSlider ? -100 : 0; }
int faceSliderMaximum(int) { return 100; }

void applyFaceSlider(FaceAvatar& face, int slider, int value) {
    if (!validSlider(slider)) return;
    const float weight = static_cast<float>(value) / 100.0f;
    if (slider != kThinFatSlider) {
        face.setMorphWeight(targetOfSlider(slider), weight);
        return;
    }
    // A value of -40 sets "Face1Thin" to 0.4 and 25 sets "Face1Fat" to 0.25. Zero counts as the
    // fat side and sets "Face1Fat" to 0.
    if (value < 0)
        face.setMorphWeight(kNumberKeys[kThin].target, -weight);
    else
        face.setMorphWeight(kNumberKeys[kFat].target, weight);
}

int HeldFaceSliders::sliderValue(int slider) { return validSlider(slider) ? values_[slider - 1] : 0; }

void HeldFaceSliders::setSliderValue(int slider, int value) {
    if (!validSlider(slider)) return;
    value = std::clamp(value, faceSliderMinimum(slider), faceSliderMaximum(slider));
    // Compared after clamping: asking for 130 when the slider holds 100 moves nothing. Callers
    // that need the morph written regardless must set its weight themselves, as applyNumbers does.
    if (values_[slider - 1] == value) return;
    values_[slider - 1] = value;
    applyFaceSlider(face_, slider, value);
}

FaceProfile currentFaceProfile(const FaceLook& look, FaceSliders& sliders) {
    FaceProfile profile;
    profile.textureSet = look.textureSet;
    profile.hairColor = look.hairColor;
    profile.hairModel = look.hairModel;
    for (int slider = 1; slider <= kFaceSliderCount; ++slider) {
        if (slider == kThinFatSlider) continue;
        profile.numbers[numberOfSlider(slider)] = static_cast<int16_t>(sliders.sliderValue(slider));
    }
    // The signed value is split so that at most one of the two numbers is above zero: -40 becomes
    // Thin 40 and Fat 0, while 0 gives 0 for both.
    const int thinFat = sliders.sliderValue(kThinFatSlider);
    profile.numbers[kThin] = static_cast<int16_t>(thinFat < 0 ? -thinFat : 0);
    profile.numbers[kFat] = static_cast<int16_t>(thinFat > 0 ? thinFat : 0);
    profile.background = look.backgroundPicture;
    return profile;
}

std::string faceProfileText(const FaceProfile& profile) {
    std::string out;
    // A text value that is not set is still written, as its key with nothing after it, so the file
    // keeps its full set of lines.
    line(out, kTextureSetKey, profile.textureSet.value_or(""));
    line(out, kHairColorKey, profile.hairColor.value_or(""));
    line(out, kHairModelKey, profile.hairModel.value_or(""));
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i) line(out, kNumberKeys[i].key, std::to_string(profile.numbers[i]));
    line(out, kBackgroundKey, profile.background.value_or(""));
    out += "\r\n";
    return out;
}

std::optional<FaceProfile> parseFaceProfile(std::string_view text, std::string& why) {
    FaceProfile profile;
    const auto anyKey = [text](std::string_view key) { return findKeyValue(text, key, kProfileKeys).has_value(); };
    // One known key is enough to accept the text as a profile; it is turned down here only when
    // none of them is found.
    if (!anyKey(kTextureSetKey) && !anyKey(kHairColorKey) && !anyKey(kHairModelKey) && !anyKey(kBackgroundKey) &&
        std::none_of(kNumberKeys.begin(), kNumberKeys.end(), [&](const NumberKey& number) { return anyKey(number.key); })) {
        why = "it holds no line of a face profile.";
        return std::nullopt;
    }
    profile.textureSet = findKeyValue(text, kTextureSetKey, kProfileKeys);
    profile.hairColor = findKeyValue(text, kHairColorKey, kProfileKeys);
    profile.hairModel = findKeyValue(text, kHairModelKey, kProfileKeys);
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i) {
        std::optional<std::string> value = findKeyValue(text, kNumberKeys[i].key, kProfileKeys);
        // An absent number keeps the 0 it was initialised with, whereas an absent text value stays
        // unset, which applyProfile can tell apart from an empty one.
        if (!value) continue;
        std::optional<int16_t> number = int16Value(*value);
        // One bad number rejects the whole profile. The test is for 16 bits, not for the slider's
        // range: "Age=150" passes here and the slider clamps it to 100 later, while "Age=40000" is
        // refused.
        if (!number) {
            why = inQuotes(kNumberKeys[i].key) + " holds " + inQuotes(*value) + ", which is no whole number from -32768 to 32767.";
            return std::nullopt;
        }
        profile.numbers[i] = *number;
    }
    profile.background = findKeyValue(text, kBackgroundKey, kProfileKeys);
    return profile;
}

std::optional<std::string> faceProfilePath(const FaceFolders& folders, std::string_view name) {
    // Checked before the name is joined to the folder. This asks less than isFaceProfileName,
    // which admits just letters and digits, so loading and deleting are not held to the Save As
    // rule.
    if (!isSafeFileName(name)) return std::nullopt;
    std::string path = resolveDataPath(folders.profiles, std::string(name) + std::string(kProfileExtension));
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<std::string> faceProfileNames(const FaceFolders& folders) {
    return listedNamesOnDisk(folders.profiles, kProfileExtension);
}

bool isFaceProfileName(std::string_view name) {
    if (name.empty()) return false;
    // Plain ASCII ranges keep the answer independent of the locale; accented letters are refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

std::string faceProfileNameProblem(std::string_view name) {
    // An empty name yields no message here although isFaceProfileName refuses it, so a caller has
    // to test for an empty name itself.
    if (name.empty() || isFaceProfileName(name)) return {};
    if (std::string problem = fileNameProblem(name, "name"); !problem.empty()) return problem;
    // The search cannot run off the end: the name is not empty and failed isFaceProfileName, so at
    // least one character fails alone too. For "Bob-2" it stops at "-".
    const auto sign = std::find_if(name.begin(), name.end(), [](char c) { return !isFaceProfileName(std::string_view(&c, 1)); });
    return "The name " + quotedAsStored(name) + " holds " + quotedAsStored(std::string_view(&*sign, 1)) +
           ". Please choose another name for your profile. No special characters. Just letters and numbers.";
}

bool saveFaceProfile(FaceAvatar& face, FaceSliders& sliders, std::string_view name, std::string& why) {
    // A name too long for a file is told as such, not as a file that could not be written.
    if (!name.empty() && !fileNameFitsAtomicWrite(std::string(name) + std::string(kProfileExtension))) {
        why = "The name is too long: a face profile's name can have at most " +
              std::to_string(longestAtomicFileName(kProfileExtension)) + " letters. Please choose a shorter name.";
        return false;
    }
    std::optional<std::string> path = faceProfilePath(face.folders(), name);
    if (!path) {
        why = inQuotes(name) + " is not a face profile name.";
        return false;
    }
    // The profiles' folder comes with the data; one that went missing is made again, so the head
    // the user shaped is not lost.
    std::error_code ec;
    // The error code is not examined, because a folder that could not be made shows up as a failed
    // write just below.
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ec);
    if (!writeFileAtomic(*path, faceProfileText(currentFaceProfile(face.look(), sliders)))) {
        why = fileNotWrittenMessage(*path) + " The face profile " + inQuotes(name) + " was not saved.";
        return false;
    }
    // Saved by the user's own hand, "LastRun" holds the look she chose.
    if (name == kLastRunProfile) keepLastRunUnread(false);
    return true;
}

namespace {

// The weights are written directly first, since a slider that already holds the value moves no
// morph and slider 8 touches one side only. Going from -40 to a profile with Fat=25, the slider
// alone would leave "Face1Thin" at 0.4; the direct pass sets it to 0.
void applyNumbers(FaceAvatar& face, FaceSliders& sliders, const std::array<int16_t, 11>& numbers) {
    for (std::size_t i = 0; i < kNumberKeys.size(); ++i)
        face.setMorphWeight(kNumberKeys[i].target, static_cast<float>(numbers[i]) / 100.0f);
    for (int slider = 1; slider <= kFaceSliderCount; ++slider)
        if (slider != kThinFatSlider) sliders.setSliderValue(slider, numbers[numberOfSlider(slider)]);
    const int thin = numbers[kThin];
    const int fat = numbers[kFat];
    // When a file gives both, thin is applied last and wins the slider: Fat=20 with Thin=30 leaves
    // it at -30, while both morphs keep their weights of 0.2 and 0.3.
    if (fat > 0) sliders.setSliderValue(kThinFatSlider, fat);
    if (thin > 0) sliders.setSliderValue(kThinFatSlider, -thin);
    if (thin == 0 && fat == 0) sliders.setSliderValue(kThinFatSlider, 0);
}

void applyProfile(FaceAvatar& face, FaceSliders& sliders, const FaceProfile& profile, std::string& why,
                  UnreadBackground unread) {
    FaceLook& look = face.look();
    if (profile.textureSet) look.textureSet = *profile.textureSet;
    if (profile.hairColor) look.hairColor = *profile.hairColor;
    // A profile without a hair model counts as naming the empty one, unlike the texture set and
    // hair colour, which keep their current values when absent.
    const std::string pendingModel = profile.hairModel.value_or("");
    // The path is stored here only if the picture failed to load and the caller asked for
    // KeepAsChosen.
    if (profile.background && !face.replaceBackground(*profile.background) && unread == UnreadBackground::KeepAsChosen)
        look.backgroundPicture = *profile.background;
    applyNumbers(face, sliders, profile.numbers);
    if (pendingModel != look.hairModel) {
        look.hairModel = pendingModel;
        face.loadHairModel(pendingModel);
    }
    // Comes after the model so that a newly loaded one gets the colour, and runs even when the
    // model stayed the same.
    face.loadHairColor(look.hairColor);
    std::string setProblem;
    // A failure here does not undo what was applied above; it is passed on through why, which
    // makes loadFaceProfile return false.
    if (!applyTextureSet(face, look.textureSet, setProblem)) why = setProblem;
    sliders.showTextureSet(look.textureSet);
}

}  // namespace

bool loadFaceProfile(FaceAvatar& face, FaceSliders& sliders, std::string_view name, std::string& why,
                     UnreadBackground unread, bool* notRead) {
    if (name.empty()) return true;
    std::optional<std::string> path = faceProfilePath(face.folders(), name);
    if (!path) {
        why = inQuotes(name) + " is not a face profile name.";
        return false;
    }
    const std::string named = "The face profile " + inQuotes(name) + " (" + utf8ToCp1252(*path) + ")";
    // Used for failures of the file itself. A refused name or an unusable texture set also returns
    // false but leaves notRead alone, so the caller can tell the cases apart.
    const auto failed = [&](std::string told) {
        why = std::move(told);
        if (notRead) *notRead = true;
        return false;
    };
    std::string text, problem;
    switch (readStoredText(*path, text, &problem)) {
        case FileRead::Done: break;
        case FileRead::Missing: return failed(named + " was not found.");
        case FileRead::Unreadable: return failed(named + " could not be read: " + problem + ".");
    }
    std::string broken;
    std::optional<FaceProfile> profile = parseFaceProfile(text, broken);
    if (!profile) return failed(named + " was not loaded: " + broken);
    // The result below is read from why, so text left over from the caller would turn a good load
    // into a failure.
    why.clear();
    // Read whole, "LastRun" may be saved over again.
    if (name == kLastRunProfile) keepLastRunUnread(false);
    applyProfile(face, sliders, *profile, why, unread);
    return why.empty();
}

bool deleteFaceProfile(const FaceFolders& folders, std::string_view name, std::string& why) {
    std::optional<std::string> path = faceProfilePath(folders, name);
    if (!path) {
        why = inQuotes(name) + " is not a face profile name.";
        return false;
    }
    std::error_code ec;
    // remove also returns false, without an error, when there was no such file, so a profile that
    // is already gone is reported as not deleted.
    if (!std::filesystem::remove(*path, ec)) {
        why = "The face profile " + inQuotes(name) + " could not be deleted.";
        return false;
    }
    return true;
}

namespace {
// A static inside the function exists from its first use, so the source can be set during start-up
// regardless of initialisation order.
std::function<FaceSliders&()>& sliderSource() {
    static std::function<FaceSliders&()> source;
    return source;
}
}  // namespace

void setProgramFaceSliderSource(std::function<FaceSliders&()> source) { sliderSource() = std::move(source); }

FaceSliders& programFaceSliders() {
    // The source is asked on every call and takes over as soon as it is set; values held below are
    // not copied into its sliders.
    if (sliderSource()) return sliderSource()();
    static std::unique_ptr<HeldFaceSliders> held;
    static FaceAvatar* heldFor = nullptr;
    // Made again for a new program head (tests start one afresh).
    if (!held || heldFor != &faceAvatar()) {
        heldFor = &faceAvatar();
        held = std::make_unique<HeldFaceSliders>(*heldFor);
    }
    return *held;
}

namespace {
// Set through keepLastRunUnread; a successful save of "LastRun", or reading it whole, clears it
// again.
bool& lastRunKept() {
    static bool kept = false;
    return kept;
}
}  // namespace

void keepLastRunUnread(bool kept) { lastRunKept() = kept; }
bool lastRunKeptUnread() { return lastRunKept(); }

void saveLastRunProfile() {
    // The user was told as the head started that the file is kept as it is.
    if (lastRunKept()) return;
    FaceAvatar& face = faceAvatar();
    FaceSliders& sliders = programFaceSliders();
    std::string why;
    const std::optional<std::string> path = faceProfilePath(face.folders(), kLastRunProfile);
    // Without a path there is nothing to offer for another try, so the ordinary save is called for
    // the reason it gives, and that is shown.
    if (!path) {
        if (!saveFaceProfile(face, sliders, kLastRunProfile, why)) showMessage(why);
        return;
    }
    // Saved at exit, when nothing else would keep it: a failure may be tried again.
    writeOrAskAgain(*path, faceProfileText(currentFaceProfile(face.look(), sliders)),
                    "The face profile \"LastRun\" is not saved: the talking head's look of this run is lost.",
                    [&] { return saveFaceProfile(face, sliders, kLastRunProfile, why); });
}

}  // namespace zv::three_d
