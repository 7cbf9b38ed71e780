// "Avatar Room": the face editor. Ten sliders shape the talking head through its morph targets,
// five colour squares and three options choose the hair, a list the face texture set, a button the
// picture behind the head, and named face profiles are saved, loaded and deleted. Every change
// acts on the head at once; closing only hides the window until the program ends. The window is
// also the sliders the face profiles read and set.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3d/head/face_profiles.h"
#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

namespace zv::face {

// What the editor does to the talking head; the program's is the head of face_avatar.h, tests
// record.
class FaceEditorTarget {
public:
    virtual ~FaceEditorTarget() = default;
    // Slider 1 to 10 took a new value: its morph follows.
    virtual void applySlider(int slider, int value) = 0;
    // Stores the colour word and puts that colour on the hair of the current model.
    virtual void setHairColor(const std::string& colorWord) = 0;
    // Stores the model word and loads that hair model.
    virtual void setHairModel(const std::string& modelWord) = 0;
    // Loads the texture set and stores its name. False when it could not be, having said why.
    virtual bool loadTextureSet(const std::string& name) = 0;
    // Loads the picture (a path on disk) behind the head and stores its path.
    virtual void setBackground(const std::string& path) = 0;
    // Writes the face as it stands (the editor's slider values included) as the named profile,
    // whole and atomically; loads one into the head and the editor; deletes one. Each false when
    // it could not be, having said why.
    virtual bool saveProfile(const std::string& name) = 0;
    virtual bool loadProfile(const std::string& name) = 0;
    virtual bool deleteProfile(const std::string& name) = 0;
    // The names the lists show: texture sets and profiles in their folders, in name order.
    virtual std::vector<std::string> textureSetNames() = 0;
    virtual std::vector<std::string> profileNames() = 0;
};
// The editor's target over a talking head and the sliders its profiles read and set.
std::unique_ptr<FaceEditorTarget> headEditorTarget(std::function<three_d::FaceAvatar&()> face,
                                                   std::function<three_d::FaceSliders&()> sliders);
// Over the program's head and sliders.
FaceEditorTarget& programFaceEditorTarget();
void setFaceEditorTargetForTests(FaceEditorTarget* target);  // nullptr: the program's

// Asks for the picture behind the head; "" on Cancel.
using PictureChooser = std::string (*)();
void setFacePictureChooserForTests(PictureChooser chooser);  // nullptr: the file dialog

inline constexpr const char* kProfileNameMissing =
    "Please type a name for your profile first. Just letters and numbers.";

}  // namespace zv::face

class FaceEditorWindow : public zv::Form, public zv::three_d::FaceSliders {
    Q_OBJECT
public:
    FaceEditorWindow();

    // Slider n (1 to 10) at index n - 1: Asian, African, Arabic, Age, Happy, Sad, Mad, thin/fat,
    // Pellira, Tesmo.
    std::array<zv::Slider*, zv::three_d::kFaceSliderCount> shapeSliders;
    std::array<zv::PictureArea*, 5> hairColorButtons;  // in the order of the head's hair colours
    std::array<QRadioButton*, 3> hairModelOptions;     // in the order of the head's hair models
    QListWidget* textureSetList;
    QListWidget* profileList;
    QLineEdit* profileNameBox;
    zv::PictureArea* saveAsButton;
    zv::PictureArea* loadButton;
    zv::PictureArea* deleteButton;
    zv::PictureArea* backgroundButton;

    // ---- the sliders as the profiles and the head's start see them
    int sliderValue(int slider) override;
    // Clamped to the slider's range; a value the slider already holds moves no morph.
    void setSliderValue(int slider, int value) override;
    // Marks the model's option (1 to 3); marking an unmarked option runs its handler once, as a
    // click would.
    void showHairModel(int model) override;
    // The caption reads "LOADING..." until the head is built, then "Avatar Room".
    void showFaceLoaded() override;
    // The texture-set list shows that set chosen (none when the list has no such row).
    void showTextureSet(const std::string& name) override;

    void onShapeSliderChanged(int slider);
    void onHairColorClicked(int index);
    void onHairModelChosen(int index);
    void onTextureSetClicked();
    void onProfileClicked();
    void onSaveAsClicked();
    void onLoadClicked();
    void onDeleteClicked();
    void onBackgroundClicked();

protected:
    void onLoad() override;
    void onUnload(bool& keepLoaded) override;

private:
    std::string textureSetInUse_;
};

FaceEditorWindow& faceEditorWindow();
// Whether the window is shown; asking never loads it.
bool faceEditorWindowVisible();
