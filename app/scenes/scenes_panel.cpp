#include "scenes/scenes_panel.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "controls/pixel_slider.h"
#include "controls/storable_text.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "platform/window_placement.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "scenes/scene_file.h"
#include "scenes/scene_list.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_properties_window.h"
#include "skins/skin_file.h"
#include "skins/skinned_window.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace {

constexpr const char* kScenesPanelName = "ScenesPanel";

zv::PictureArea* clickArea(QWidget* parent, const char* text, QRect place) {
    auto* area = new zv::PictureArea(parent);
    area->setText(text);
    area->setAlignment(Qt::AlignCenter);
    area->setCursor(Qt::PointingHandCursor);
    area->setGeometry(place);
    return area;
}

}  // namespace

ScenesPanel& scenesPanel() { return zv::form<ScenesPanel>(); }

// A switch the scene cannot take is disabled, and must look it: the bare box (its caption is often
// painted in the skin's picture) is filled grey, and a caption of the panel's own greys with it.
void ScenesPanel::showsWhenDisabled(QCheckBox* box, QLabel* caption) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(128, 128, 128));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(128, 128, 128));
    box->setPalette(palette);
    box->installEventFilter(this);
    switchCaptions_[box] = caption;
}

bool ScenesPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        if (auto it = switchCaptions_.find(watched); it != switchCaptions_.end())
            it->second->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
    }
    return zv::Form::eventFilter(watched, event);
}

ScenesPanel::ScenesPanel() : zv::Form(kScenesPanelName, nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Scenes");
    setFixedSize(198, 605);
    // Beside the main window, at the place a skin gives it, clear of that window where the screen
    // has room, so its buttons and the main window's stay in sight.
    zv::setPlacing(*this, [this] {
        if (!testAttribute(Qt::WA_Moved)) return zv::Placing{.clearOfTheMain = true};
        return zv::Placing{.kind = zv::Placing::Kind::Wanted, .wanted = zv::frameOnScreen(*this).topLeft(), .clearOfTheMain = true};
    });
    auto label = [this](const char* text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setGeometry(r);
        captions_.push_back(l);
        return l;
    };
    sceneList = new QListWidget(this);
    sceneList->setGeometry(4, 40, 190, 136);
    skinChooser = new QComboBox(this);
    skinChooser->setGeometry(4, 180, 110, 21);
    skinChooser->setEditable(true);
    skinChooser->setInsertPolicy(QComboBox::NoInsert);
    skinChooser->setEditText("Choose Skin");
    skinSlider = zv::pixelSlider(this, 1, 8, 1, {1, 204, 117, 18});
    skinSlider->hide();
    label("Hue", {4, 226, 117, 16});
    hueSlider = zv::pixelSlider(this, 0, 100, 0, {1, 244, 117, 18});
    label("Volume", {4, 262, 117, 12});
    volumeSlider = zv::pixelSlider(this, 0, 100, 0, {1, 275, 117, 18});
    sceneSoundsCheck = new QCheckBox(this);
    sceneSoundsCheck->setGeometry(11, 327, 13, 13);
    label("Scene sounds", {30, 325, 160, 17});
    alternatePictureCheck = new QCheckBox(this);
    alternatePictureCheck->setGeometry(12, 378, 13, 13);
    showsWhenDisabled(alternatePictureCheck, label("Alternate picture", {30, 376, 160, 17}));
    triggerWordsCheck = new QCheckBox(this);
    triggerWordsCheck->setGeometry(10, 423, 13, 13);
    showsWhenDisabled(triggerWordsCheck, label("Trigger words", {30, 421, 160, 17}));
    propertiesPicture = clickArea(this, "Scene Properties", {13, 447, 120, 28});
    minimizePicture = clickArea(this, "_", {130, 6, 28, 26});
    closePicture = clickArea(this, "X", {162, 6, 28, 26});
    label("Window size", {38, 504, 150, 16});
    windowSizeSlider = zv::pixelSlider(this, 200, 1920, 200, {38, 520, 117, 18});
    // The slider ends where the main window would reach past the screen: every size it gives keeps
    // the window whole on the screen, and each of its values gives the same size each time.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        windowSizeSlider->setMaximum(std::max(201, zv::widestMainWindowIn(room.width(), room.height(), 1920)));
    }

    zv::connectChoiceChanged(sceneList, this, zv::guardedSlot(kScenesPanelName, "onSceneChosen", [this] { onSceneChosen(); }));
    connect(skinChooser, &QComboBox::activated, this, zv::guardedSlot(kScenesPanelName, "onSkinChosen", [this] { onSkinChosen(); }));
    connect(skinChooser->lineEdit(), &QLineEdit::editingFinished, this, zv::guardedSlot(kScenesPanelName, "onSkinTyped", [this] { onSkinTyped(); }));
    connect(triggerWordsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kScenesPanelName, "onTriggerWordsToggled", [this] { onTriggerWordsToggled(); }));
    connect(sceneSoundsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kScenesPanelName, "onSceneSoundsToggled", [this] { onSceneSoundsToggled(); }));
    connect(alternatePictureCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kScenesPanelName, "onAlternatePictureToggled", [this] { onAlternatePictureToggled(); }));
    connect(volumeSlider, &zv::Slider::valueChanged, this, zv::guardedSlot(kScenesPanelName, "onVolumeChanged", [this] { onVolumeChanged(); }));
    connect(windowSizeSlider, &zv::Slider::valueChanged, this, zv::guardedSlot(kScenesPanelName, "onWindowSizeChanged", [this] { onWindowSizeChanged(); }));
    connect(windowSizeSlider, &zv::Slider::released, this, zv::guardedSlot(kScenesPanelName, "onWindowSizeReleased", [this] { onWindowSizeReleased(); }));
    connect(skinSlider, &zv::Slider::released, this, zv::guardedSlot(kScenesPanelName, "onSkinSliderReleased", [this] { onSkinSliderReleased(); }));
    hueTimer = new zv::HueTimer(hueSlider, zv::guardedSlot(kScenesPanelName, "onHueTick", [this] { zv::changeProgramSkinHue(hueSlider->value()); }), this);
    for (auto touched : {&zv::Slider::valueChanged, &zv::Slider::clicked})
        connect(hueSlider, touched, hueTimer, &zv::HueTimer::onHueSliderTouched);
    connect(hueSlider, &zv::Slider::pressed, hueTimer, &zv::HueTimer::onHueSliderTouched);
    connect(hueSlider, &zv::Slider::released, hueTimer, &zv::HueTimer::onHueSliderReleased);
    minimizePicture->onClicked = zv::guardedSlot(kScenesPanelName, "onMinimizeClicked", [this] { onMinimizeClicked(); });
    closePicture->onClicked = zv::guardedSlot(kScenesPanelName, "onCloseClicked", [this] { onCloseClicked(); });
    propertiesPicture->onClicked = zv::guardedSlot(kScenesPanelName, "onPropertiesClicked", [this] { onPropertiesClicked(); });
}

void ScenesPanel::onLoad() {
    auto& v = zv::programState();
    using zv::quietly;
    quietly([this] {
        sceneList->clear();
        for (const std::string& name : zv::offeredScenes()) sceneList->addItem(zv::toQt(name));
    });
    quietly([&v] {
        std::string settings = zv::readSettingsFile(zv::dataPath("Data\\Settings.dat"));
        if (auto scene = zv::settingsValue(settings, zv::kSceneKey)) v.currentSceneName = *scene;
    });
    quietly([&v] {
        std::string text;
        if (zv::isSafeFileName(v.currentSceneName) &&
            zv::readTextFile(zv::dataPath("Scenes\\" + v.currentSceneName + ".scn"), text))
            zv::currentScene().text = text;
    });
    quietly([this] {
        const std::string& scene = zv::currentScene().text;
        alternatePictureCheck->setEnabled(scene.find("NI=") != std::string::npos || scene.find("TP=") != std::string::npos);
    });
    quietly([this, &v] { sceneSoundsCheck->setChecked(v.sceneSoundsOn); });
    quietly([this] { volumeSlider->setValue(zv::volumePercentOf(zv::outputGainLeft())); });
    quietly([this] {
        const std::vector<std::string> skins = zv::offeredSkins(zv::listedNames("Skins", ".skn"));
        // Without any skin the list keeps one empty entry, which names no skin.
        skinNames = skins.empty() ? std::vector<std::string>(1) : skins;
        for (const std::string& name : skins) skinChooser->addItem(zv::toQt(name));
        skinSlider->setMaximum(zv::skinSliderMaximum(static_cast<int>(skins.size())));
    });
    // Adding the names must not replace the box's own text with the first of them.
    quietly([this] { showChosenSkin(); });
}

void ScenesPanel::showChosenSkin() {
    const std::string& chosen = zv::programState().chosenSkinName;
    // The list's row follows too, so that picking another row is a change the box shows.
    skinChooser->setCurrentIndex(chosen.empty() ? -1 : skinChooser->findText(zv::toQt(chosen)));
    skinChooser->setEditText(chosen.empty() ? QString("Choose Skin") : zv::toQt(chosen));
}

void ScenesPanel::onSceneChosen() {
    auto& v = zv::programState();
    QListWidgetItem* item = zv::chosenItem(sceneList);
    if (!item) return;
    selectedSceneRow = sceneList->row(item);
    v.currentSceneName = zv::fromQt(item->text());
    loadChosenScene();
}

void ScenesPanel::loadChosenScene() {
    auto& v = zv::programState();
    if (!v.startupDone) return;
    const zv::SceneFileRead read = zv::loadScene();
    // The user was told; the scene in use stays, with its switch.
    if (read == zv::SceneFileRead::Broken) return;
    triggerWordsCheck->setChecked(false);
    if (read == zv::SceneFileRead::Missing) {
        zv::showMessage("The file of the scene " + v.currentSceneName + " is not there. The scene in use was loaded again.");
        return;
    }
    if (enableTriggerWords()) triggerWordsCheck->setChecked(true);
    refreshSceneProperties();
}

bool ScenesPanel::enableTriggerWords() {
    const std::string& text = zv::currentScene().text;
    const bool takes = zv::sceneHas(text, "NI=") || zv::sceneHas(text, "TP=");
    triggerWordsCheck->setEnabled(takes);
    return takes;
}

// An open properties window follows the scene; one that is not open reads the scene when it opens.
void ScenesPanel::refreshSceneProperties() {
    if (auto* properties = zv::formIfLoaded<ScenePropertiesWindow>()) properties->refresh();
}

void ScenesPanel::onTriggerWordsToggled() { zv::programState().triggerWordsOn = triggerWordsCheck->isChecked(); }

void ScenesPanel::onSceneSoundsToggled() {
    // Unticked, scene sounds stop being started and the first sound's endless loop stops (it starts
    // again once the switch is ticked); sounds on the named channels play to their end.
    const bool on = sceneSoundsCheck->isChecked();
    zv::programState().sceneSoundsOn = on;
    if (!on) zv::sceneSoundsSwitchedOff();
}

void ScenesPanel::onAlternatePictureToggled() { zv::alternatePictureSwitched(alternatePictureCheck->isChecked()); }

void ScenesPanel::onSkinChosen() {
    const std::string picked = zv::fromQt(skinChooser->currentText());
    zv::programState().chosenSkinName = picked;
    // The window takes the slider's size first, and a scene picture that moved with it is built
    // again for its new place; the skin chosen goes on last, so a scene's own skin does not come
    // back over it, and it fits the window as it now is.
    zv::sizeMainWindow(windowSizeSlider->value());
    if (zv::placeScenePicture()) zv::loadScene();
    applySkin(picked);
    refitSkinToWindowSize();
}

void ScenesPanel::onSkinTyped() {
    // Enter on the name of an offered skin has chosen it already (the box then shows the skin in
    // use); any other text the box is left with names no skin and is never applied.
    const QString typed = skinChooser->currentText();
    const std::string& chosen = zv::programState().chosenSkinName;
    if (typed == (chosen.empty() ? QString("Choose Skin") : zv::toQt(chosen))) return;
    if (const std::optional<std::string> skin = zv::offeredSkinTyped(skinNames, zv::fromQt(typed))) {
        skinChooser->setCurrentIndex(skinChooser->findText(zv::toQt(*skin)));
        onSkinChosen();
        return;
    }
    showChosenSkin();
    zv::showMessage(zv::skinNotOfferedMessage(zv::quotedAsTyped(typed), chosen));
}

void ScenesPanel::onMinimizeClicked() { showMinimized(); }
void ScenesPanel::onCloseClicked() { hide(); }
void ScenesPanel::onPropertiesClicked() { scenePropertiesWindow().show(); }

void ScenesPanel::onSkinSliderReleased() {
    // A position past the skins offered (the slider never goes below 2) names no skin: nothing happens.
    if (auto skin = zv::skinAtSliderPosition(skinNames, skinSlider->value())) applySkin(*skin);
}

void ScenesPanel::onWindowSizeChanged() {
    // The width the settings keep follows the slider, whatever the window makes of it.
    zv::programState().mainWindowWidth = windowSizeSlider->value();
    if (!zv::programState().startupDone) return;
    zv::sizeMainWindow(windowSizeSlider->value());
    refitSkinToWindowSize();
}

void ScenesPanel::onWindowSizeReleased() {
    zv::placeScenePicture();
    zv::loadScene();
}

void ScenesPanel::onVolumeChanged() {
    const uint16_t gain = zv::gainForPercent(volumeSlider->value());
    zv::setOutputGain(gain, gain);
}

void ScenesPanel::applySkin(const std::string& skinName) { zv::applyProgramSkin(skinName); }

void ScenesPanel::refitSkinToWindowSize() { zv::refitProgramSkin(); }

void ScenesPanel::showSkinPicture(const QImage& picture) {
    for (QLabel* caption : captions_) caption->hide();
    zv::showSkinPicture(this, picture);
}
