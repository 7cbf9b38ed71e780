// The scenes panel "Scenes": the scene list, the skin choice, the skin hue, the master volume, the
// main window's size and three scene switches (scene sounds, alternate picture, trigger words).
// The skin engine (shell/skin_engine.h) does the skin's work; the panel offers its choices.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <map>
#include <string>
#include <vector>

#include "controls/slider.h"
#include "platform/form.h"
#include "platform/handed_in.h"
#include "platform/picture_area.h"
#include "skins/hue_timer.h"

class ScenesPanel : public zv::Form {
    Q_OBJECT
public:
    ScenesPanel();

    QListWidget* sceneList;
    QComboBox* skinChooser;
    zv::Slider* skinSlider;        // hidden; 1 to the number of skins
    zv::Slider* hueSlider;         // 0 to 100
    zv::Slider* volumeSlider;      // 0 to 100
    zv::Slider* windowSizeSlider;  // the main window's width in pixels, 200 to 1920 or the widest the screen takes
    QCheckBox* sceneSoundsCheck;
    QCheckBox* alternatePictureCheck;  // the scene's alternate or trigger picture
    QCheckBox* triggerWordsCheck;
    zv::PictureArea* propertiesPicture;
    zv::PictureArea* minimizePicture;
    zv::PictureArea* closePicture;  // hides the panel

    // The skin names offered, in the order of skinChooser.
    std::vector<std::string> skinNames;
    // The row of the scene in use in the scene list, as last chosen or found at start.
    int selectedSceneRow = 0;

    void onSceneChosen();
    // Loads the scene named by currentSceneName and updates the trigger-word switch.
    void loadChosenScene();
    // The trigger-word switch can be used only in a scene with an alternate or a trigger picture
    // ("NI=" or "TP="): enabled for such a scene, disabled for any other; its tick stays. Whether
    // the scene has one.
    bool enableTriggerWords();
    void refreshSceneProperties();
    void onTriggerWordsToggled();
    void onSceneSoundsToggled();
    void onAlternatePictureToggled();
    void onSkinChosen();
    // The skin chooser's text confirmed (Enter) or left: a text that names an offered skin chooses
    // it; any other is refused, quoting it, and the box shows the skin in use again.
    void onSkinTyped();
    void onMinimizeClicked();
    void onCloseClicked();
    void onPropertiesClicked();
    void onSkinSliderReleased();
    void onWindowSizeChanged();
    void onWindowSizeReleased();
    void onVolumeChanged();

    // Applies the skin of that name (Skins\<name>.skn) through the skin engine.
    void applySkin(const std::string& skinName);
    // The skin box shows the skin last chosen (at start the settings' skin), or "Choose Skin"
    // before there is one.
    void showChosenSkin();
    // Applies the main window's part of the chosen skin again at the window's current size.
    void refitSkinToWindowSize();
    // The skin's picture of the panel: the panel is cut to it and its own captions stand down.
    void showSkinPicture(const QImage& picture);

    zv::HueTimer* hueTimer;

protected:
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showsWhenDisabled(QCheckBox* box, QLabel* caption);

    std::vector<QLabel*> captions_;
    std::map<QObject*, QLabel*> switchCaptions_;  // a switch and its own caption, which greys with it
};

ScenesPanel& scenesPanel();

namespace zv {

// The skin work the panel's choices start, on the main window and the other skinned windows. The
// shell, which knows those windows, makes them over its skin engine (shell/skin_engine.cpp).
inline constinit zv::HandedIn<void(const std::string& skinName)> applyProgramSkin{"applyProgramSkin"};
inline constinit zv::HandedIn<void()> refitProgramSkin{"refitProgramSkin"};
inline constinit zv::HandedIn<void(int hue)> changeProgramSkinHue{"changeProgramSkinHue"};

// The rest the panel's choices change outside it, made by the shell beside the main window and the
// scene's players (shell/main_window_size.cpp, shell/scene_animation_wiring.cpp).
// The main window at an outer width, and the scene picture placed in the window as it now is (true
// when that moved or resized it: the scene's pictures were made for the old place).
inline constinit zv::HandedIn<void(int width)> sizeMainWindow{"sizeMainWindow"};
inline constinit zv::HandedIn<bool()> placeScenePicture{"placeScenePicture"};
// The alternate-picture switch: the trigger picture opens or closes, or, in a scene without one,
// the scene picture shows the alternate picture or the background.
inline constinit zv::HandedIn<void(bool on)> alternatePictureSwitched{"alternatePictureSwitched"};
// The scene sounds switched off: the first sound's endless loop stops.
inline constinit zv::HandedIn<void()> sceneSoundsSwitchedOff{"sceneSoundsSwitchedOff"};

}  // namespace zv
