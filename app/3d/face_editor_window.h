// "Avatar Room": the face editor. Ten sliders shape the talking head through its morph targets,
// five colour squares and three options choose the hair, a list the face texture set, a button the
// picture behind the head, and named face profiles are saved, loaded and deleted. Every change
// acts on the head at once; closing only hides the window until the program ends.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <array>
#include <string>

#include "3d/face_editor.h"
#include "controls/slider.h"
#include "platform/form.h"
#include "platform/picture_area.h"

namespace zv::face {

// What the editor does to the talking head; the head's owner provides it (tests record it).
class FaceEditorTarget {
public:
    virtual ~FaceEditorTarget() = default;
    virtual void setMorphWeight(const std::string& target, float weight) = 0;
    // Stores the colour word and puts that colour on the hair of the current model.
    virtual void setHairColor(const std::string& colorWord) = 0;
    // Stores the model word and loads that hair model.
    virtual void setHairModel(const std::string& modelWord) = 0;
    // Loads the texture set and stores its name.
    virtual void loadTextureSet(const std::string& name) = 0;
    // Stores the picture's full path and loads it as the background behind the head.
    virtual void setBackground(const std::string& path) = 0;
    // Writes the face as it stands (the editor's slider values included) as the named profile,
    // whole and atomically. False, having said why, when it could not be written.
    virtual bool saveProfile(const std::string& name) = 0;
    // Applies the named profile to the head and to this window.
    virtual void loadProfile(const std::string& name) = 0;
};

// The folders the editor lists, under the data folder.
inline constexpr const char* kTextureSetsFolder = "3DMedia\\TSets";
inline constexpr const char* kProfilesFolder = "3DMedia\\Data\\Profiles";
FaceEditorTarget& programFaceEditorTarget();
void setFaceEditorTargetForTests(FaceEditorTarget* target);  // nullptr: the program's

// Asks for the picture behind the head; "" on Cancel.
using PictureChooser = std::string (*)();
void setFacePictureChooserForTests(PictureChooser chooser);  // nullptr: the file dialog

}  // namespace zv::face

class FaceEditorWindow : public zv::Form {
    Q_OBJECT
public:
    FaceEditorWindow();

    std::array<zv::Slider*, zv::face::kFaceSliderCount> shapeSliders;
    std::array<zv::PictureArea*, 5> hairColorButtons;  // in the order of kHairColors
    std::array<QRadioButton*, 3> hairModelOptions;     // in the order of kHairModels
    QListWidget* textureSetList;
    QListWidget* profileList;
    QLineEdit* profileNameBox;
    zv::PictureArea* saveAsButton;
    zv::PictureArea* loadButton;
    zv::PictureArea* deleteButton;
    zv::PictureArea* backgroundButton;

    // What the profiles read and set. Setting a value the slider already holds moves no morph.
    int sliderValue(zv::face::FaceSlider slider) const;
    void setSliderValue(zv::face::FaceSlider slider, int value);
    zv::face::FaceShape shape() const;
    void setShape(const zv::face::FaceShape& shape);
    // Marks the model's option as the hair loaders do; marking an unmarked option runs its handler
    // once, as a click would.
    void markHairModel(const std::string& modelWord);
    // The caption reads "LOADING..." until the head is loaded, then "Avatar Room".
    void setHeadLoaded(bool loaded);

    void onShapeSliderChanged(zv::face::FaceSlider slider);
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
    void onUnload(int16_t& cancel) override;
};

FaceEditorWindow& faceEditorWindow();
// Whether the window is shown; asking never loads it.
bool faceEditorWindowVisible();
