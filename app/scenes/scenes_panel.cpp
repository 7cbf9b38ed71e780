#include "scenes/scenes_panel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "chat/chat_window.h"
#include "chat/chat_wiring.h"
#include "controls/pixel_slider.h"
#include "main_window/main_window.h"
#include "menu/main_menu.h"
#include "menu/menu_services.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "program/settings_file.h"
#include "scenes/scene_file.h"
#include "scenes/scene_animation_wiring.h"
#include "scenes/scene_list.h"
#include "scenes/scene_loader.h"
#include "scenes/scene_properties_window.h"
#include "skins/skin_file.h"
#include "skins/window_shape.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace {

constexpr const char* kName = "ScenesPanel";
constexpr int kErrInvalidPicture = 481;
constexpr const char* kNoSkins =
    "NO SKINS FOUND! Attempting to use backup. You may have to reinstall application.";

zv::PictureArea* clickArea(QWidget* parent, const char* text, QRect place) {
    auto* area = new zv::PictureArea(parent);
    area->setText(text);
    area->setAlignment(Qt::AlignCenter);
    area->setCursor(Qt::PointingHandCursor);
    area->setGeometry(place);
    return area;
}

int pixels(double v) { return static_cast<int>(zv::roundHalfEven(v)); }

enum class Side { Left, Top, Width, Height };

// Places one side of a control, in the pixels of the window or panel that holds it.
void place(QWidget* control, Side side, double value) {
    if (auto* own = dynamic_cast<zv::ControlBase*>(control)) {
        switch (side) {
            case Side::Left: own->setHostLeft(value); break;
            case Side::Top: own->setHostTop(value); break;
            case Side::Width: own->setHostWidth(value); break;
            case Side::Height: own->setHostHeight(value); break;
        }
        return;
    }
    QRect g = control->geometry();
    switch (side) {
        case Side::Left: g.moveLeft(pixels(value)); break;
        case Side::Top: g.moveTop(pixels(value)); break;
        case Side::Width: g.setWidth(pixels(value)); break;
        case Side::Height: g.setHeight(pixels(value)); break;
    }
    control->setGeometry(g);
}

struct Placement {
    std::string key;
    QWidget* control;
    Side side;
};

// The keys of a prefix, X, Y, Width and Height (the first `sides` of them).
void addFour(std::vector<Placement>& table, const std::string& prefix, QWidget* control, int sides = 4) {
    static const char* suffixes[] = {"X=", "Y=", "Width=", "Height="};
    static const Side order[] = {Side::Left, Side::Top, Side::Width, Side::Height};
    for (int i = 0; i < sides; ++i) table.push_back({prefix + suffixes[i], control, order[i]});
}

// A picture of the skin: a plain file name in the Skins folder, never a path.
QImage skinPicture(const std::string& name) {
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    const std::string path = zv::dataPath("Skins\\" + name);
    QImage image(QString::fromStdString(path));
    if (image.isNull()) ZV_RAISE(kErrInvalidPicture, "Invalid picture: " + name);
    return image;
}

void setBackground(QWidget* window, const QImage& picture) {
    QPalette p = window->palette();
    p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture)));
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

std::string skinPath(const std::string& name) {
    return zv::isSafeFileName(name) ? zv::dataPath("Skins\\" + name + ".skn") : std::string();
}

// The first file the Skins folder lists for "*.skn*", for the fall-back run.
std::string firstSkinFile() {
    std::string folder = zv::dataPath("Skins");
    std::error_code ec;
    std::vector<std::string> files;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = zv::utf8ToCp1252(entry.path().filename().string());
        if (entry.is_regular_file(ec) && zv::findNoCase(name, ".skn") != std::string::npos)
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files.empty() ? std::string() : files.front();
}

double screenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace

namespace zv {
void sizeMainWindow(int width) {
    MainWindow& main = mainWindow();
    main.resize(width, pixels(mainWindowHeightFor(width)));
}

void placeScenePicture() {
    MainWindow& main = mainWindow();
    const double w = main.width(), h = main.height(), s = main.contentsRect().width();
    const double pictureWidth = s - 2 * (s / 15);
    main.scenePicture->setGeometry(pixels(w / 15), pixels(h / 12), pixels(pictureWidth),
                              pixels(scenePictureHeightFor(pictureWidth)));
}
}  // namespace zv

ScenesPanel& scenesPanel() { return zv::form<ScenesPanel>(); }

ScenesPanel::ScenesPanel() : zv::Form(kName, nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Scenes");
    setFixedSize(198, 605);
    auto label = [this](const char* text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setGeometry(r);
        captions_.push_back(l);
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
    volumeSlider = zv::pixelSlider(this, 0, 100, 0, {-1, 275, 117, 18});
    sceneSoundsCheck = new QCheckBox(this);
    sceneSoundsCheck->setGeometry(11, 327, 13, 13);
    label("Scene sounds", {30, 325, 160, 17});
    alternatePictureCheck = new QCheckBox(this);
    alternatePictureCheck->setGeometry(12, 378, 13, 13);
    label("Alternate picture", {30, 376, 160, 17});
    triggerWordsCheck = new QCheckBox(this);
    triggerWordsCheck->setGeometry(10, 423, 13, 13);
    label("Trigger words", {30, 421, 160, 17});
    propertiesPicture = clickArea(this, "Scene Properties", {13, 447, 120, 28});
    minimizePicture = clickArea(this, "_", {130, 6, 28, 26});
    closePicture = clickArea(this, "X", {162, 6, 28, 26});
    label("Window size", {38, 504, 150, 16});
    windowSizeSlider = zv::pixelSlider(this, 200, 1920, 200, {38, 520, 117, 18});

    zv::connectChoiceChanged(sceneList, this, zv::guardedSlot(kName, "onSceneChosen", [this] { onSceneChosen(); }));
    connect(skinChooser, &QComboBox::activated, this, zv::guardedSlot(kName, "onSkinChosen", [this] { onSkinChosen(); }));
    connect(triggerWordsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onTriggerWordsToggled", [this] { onTriggerWordsToggled(); }));
    connect(sceneSoundsCheck, &QCheckBox::toggled, this, zv::guardedSlot(kName, "onSceneSoundsToggled", [this] { onSceneSoundsToggled(); }));
    connect(alternatePictureCheck, &QCheckBox::toggled, this,
            zv::guardedSlot(kName, "onAlternatePictureToggled", [this] { onAlternatePictureToggled(); }));
    connect(volumeSlider, &zv::Slider::valueChanged, this, zv::guardedSlot(kName, "onVolumeChanged", [this] { onVolumeChanged(); }));
    connect(windowSizeSlider, &zv::Slider::valueChanged, this, zv::guardedSlot(kName, "onWindowSizeChanged", [this] { onWindowSizeChanged(); }));
    connect(windowSizeSlider, &zv::Slider::released, this, zv::guardedSlot(kName, "onWindowSizeReleased", [this] { onWindowSizeReleased(); }));
    connect(skinSlider, &zv::Slider::released, this, zv::guardedSlot(kName, "onSkinSliderReleased", [this] { onSkinSliderReleased(); }));
    minimizePicture->onClicked = zv::guardedSlot(kName, "onMinimizeClicked", [this] { onMinimizeClicked(); });
    closePicture->onClicked = zv::guardedSlot(kName, "onCloseClicked", [this] { onCloseClicked(); });
    propertiesPicture->onClicked = zv::guardedSlot(kName, "onPropertiesClicked", [this] { onPropertiesClicked(); });
}

void ScenesPanel::paintEvent(QPaintEvent* event) {
    if (panelPicture_.isNull()) return zv::Form::paintEvent(event);
    QPainter p(this);
    p.drawImage(0, 0, panelPicture_);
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
        if (auto scene = zv::settingsValue(settings, "SceneUI=")) v.currentSceneName = *scene;
    });
    quietly([&v] {
        std::string text;
        if (zv::isSafeFileName(v.currentSceneName) &&
            zv::readWholeFile(zv::dataPath("Scenes\\" + v.currentSceneName + ".scn"), text))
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
    if (read == zv::SceneFileRead::Missing) ZV_RAISE(zv::kErrFileNotFound, "File not found: " + v.currentSceneName);
    const std::string& text = zv::currentScene().text;
    const bool trigger = zv::sceneHas(text, "NI=") || zv::sceneHas(text, "TP=");
    triggerWordsCheck->setEnabled(trigger);
    if (trigger) triggerWordsCheck->setChecked(true);
    refreshSceneProperties();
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
    if (!on) zv::programSceneSoundPlayer().soundsSwitchedOff();
}

void ScenesPanel::onAlternatePictureToggled() { zv::alternatePictureSwitched(alternatePictureCheck->isChecked()); }

void ScenesPanel::onSkinChosen() {
    auto& v = zv::programState();
    v.chosenSkinName = zv::fromQt(skinChooser->currentText());
    applySkin(v.chosenSkinName);
    zv::sizeMainWindow(windowSizeSlider->value());
    refitSkinToWindowSize();
}

void ScenesPanel::onMinimizeClicked() { showMinimized(); }
void ScenesPanel::onCloseClicked() { hide(); }
void ScenesPanel::onPropertiesClicked() { scenePropertiesWindow().show(); }

void ScenesPanel::onSkinSliderReleased() {
    // A position past the skins offered (the slider never goes below 2) names no skin: nothing happens.
    if (auto skin = zv::skinAtSliderPosition(skinNames, skinSlider->value())) applySkin(*skin);
}

void ScenesPanel::onWindowSizeChanged() {
    if (!zv::programState().startupDone) return;
    MainWindow& main = mainWindow();
    const double screen = screenHeight();
    if (screen > 0 && main.frameGeometry().height() > screen) {
        main.resize(main.width(), static_cast<int>(screen) - 1);
        return;
    }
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

// ---------------------------------------------------------------------------------------------
// The skin engine

void ScenesPanel::applySkin(const std::string& skinName) {
    zv::guarded(kName, "applySkin", [this] { skinSlider->setValue(1); });
    if (applySkinFile(skinPath(skinName))) return;
    // The named skin could not be read: the first skin of the Skins folder stands in for it. A
    // folder without any skin leaves the program's own layout in place.
    const std::string fallback = firstSkinFile();
    if (fallback.empty()) {
        mainWindow().applyBuiltInLayout();
        return;
    }
    if (!applySkinFile(fallback)) zv::showMessage(kNoSkins);
}

bool ScenesPanel::applySkinFile(const std::string& path) {
    std::string skin;
    if (path.empty() || !zv::readWholeFile(path, skin)) return false;
    auto& v = zv::programState();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    auto step = [](const std::function<void()>& statement) { zv::guarded(kName, "applySkin", statement); };

    step([&] {
        if (auto name = zv::skinValue(skin, "Skin=")) v.currentSkinName = *name;
    });
    step([&] {
        // The hue the current scene asks for (its text as the scene loader or the start-up last
        // read it); shifting the pictures' hue is left to the hue control.
        hueSlider->setValue(0);
        if (auto hue = zv::sceneWhole16Of(zv::currentScene().text, "SkinHue=")) hueSlider->setValue(*hue);
    });
    step([&] {
        mainWindowImageFile = zv::skinValue(skin, "MainWindowImage=").value_or("");
        chatWindowImageFile = zv::skinValue(skin, "ChatWindowImage=").value_or("");
        panelImageFile = zv::skinValue(skin, "SceneWindowImage=").value_or("");
        consoleBorderImageFile = zv::skinValue(skin, "ConsoleBorderImage=").value_or("");
    });
    step([&] {
        auto width = zv::skinValue(skin, "MainPicWidth=");
        place(main.scenePicture, Side::Width, width ? zv::skinNumber(*width) : 700);
    });
    step([&] {
        auto height = zv::skinValue(skin, "MainPicHeight=");
        place(main.scenePicture, Side::Height, height ? zv::skinNumber(*height) : 500);
    });
    step([&] {
        if (mainWindowImageFile.empty()) return;
        QImage picture = skinPicture(mainWindowImageFile).scaled(main.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        setBackground(&main, picture);
        zv::shapeWindow(&main, picture);
    });
    step([&] {
        if (chatWindowImageFile.empty()) return;
        QImage picture = skinPicture(chatWindowImageFile);
        setBackground(&chat, picture);
        zv::shapeWindow(&chat, picture);
    });
    step([&] {
        if (panelImageFile.empty()) return;
        panelPicture_ = skinPicture(panelImageFile);
        for (QLabel* caption : captions_) caption->hide();
        zv::shapeWindow(this, panelPicture_);
        update();
    });
    step([&] {
        if (consoleBorderImageFile.empty()) return;
        main.chatPanel->setPixmap(QPixmap::fromImage(skinPicture(consoleBorderImageFile)));
    });
    applyMainWindowKeys(skin);
    applyPanelKeys(skin);
    applyChatWindowKeys(skin);
    applyConsoleKeys(skin);
    step([&] {
        if (v.startingUp && screenHeight() > 1000 && !chat.isVisible()) chat.detachFrom(main);
    });
    step([&] {
        if (zv::skinForcesDetach(skin) && !chat.isVisible()) chat.detachFrom(main);
    });
    for (QWidget* w : {static_cast<QWidget*>(main.repliesBox), static_cast<QWidget*>(main.inputBox),
                       static_cast<QWidget*>(chat.repliesBox), static_cast<QWidget*>(chat.inputBox),
                       static_cast<QWidget*>(sceneList)})
        w->update();
    return true;
}

void ScenesPanel::applyMainWindowKeys(const std::string& skin) {
    MainWindow& main = mainWindow();
    struct Key {
        const char* key;
        zv::PictureArea* area;
        Side side;
    };
    const Key keys[] = {
        {"MainWindowMenuX=", main.menuPicture, Side::Left},
        {"MainWindowMenuY=", main.menuPicture, Side::Top},
        {"MainWindowMenuWidth=", main.menuPicture, Side::Width},
        {"MainWindowMenuHeight=", main.menuPicture, Side::Height},
        {"MainWindowMinimizeButtonX=", main.minimisePicture, Side::Left},
        {"MainWindowMinimizeButtonY=", main.minimisePicture, Side::Top},
        {"MainWindowMinimizeButtonWidth=", main.minimisePicture, Side::Width},
        {"MainWindowMinimizeButtonHeight=", main.minimisePicture, Side::Height},
        {"MainWindowExitButtonX=", main.closePicture, Side::Left},
        {"MainWindowExitButtonY=", main.closePicture, Side::Top},
        {"MainWindowExitButtonWidth=", main.closePicture, Side::Width},
        {"MainWindowExitButtonHeight=", main.closePicture, Side::Height},
    };
    for (const Key& k : keys) {
        zv::guarded(kName, "applySkin", [&] {
            auto value = zv::skinValue(skin, k.key);
            if (!value) return;
            const int32_t v = zv::skinWhole32(*value);
            const bool across = k.side == Side::Left || k.side == Side::Width;
            place(k.area, k.side, across ? zv::skinScaledX(v, main.width()) : zv::skinScaledY(v, main.height()));
        });
    }
}

void ScenesPanel::applyPanelKeys(const std::string& skin) {
    MainWindow& main = mainWindow();
    auto step = [&skin](const std::string& key, const std::function<void(const std::string&)>& apply) {
        zv::guarded(kName, "applySkin", [&] {
            if (auto value = zv::skinValue(skin, key)) apply(*value);
        });
    };
    step("SceneWindowWidth=", [this](const std::string& v) {
        resize(pixels(zv::skinNumber(v) / zv::kTwipsPerPixel), height());
        if (!panelPicture_.isNull()) zv::shapeWindow(this, panelPicture_);
    });
    step("SceneWindowHeight=", [this](const std::string& v) {
        resize(width(), pixels(zv::skinNumber(v) / zv::kTwipsPerPixel));
        if (!panelPicture_.isNull()) zv::shapeWindow(this, panelPicture_);
    });
    step("SceneWindowStartPositionX=", [this, &main](const std::string& v) { move(zv::skinWhole16(v) + main.x(), y()); });
    step("SceneWindowStartPositionY=", [this, &main](const std::string& v) { move(x(), zv::skinWhole16(v) + main.y()); });
    std::vector<Placement> table;
    addFour(table, "SceneWindowMinimizeButton", minimizePicture);
    addFour(table, "SceneWindowExitButton", closePicture);
    addFour(table, "SceneWindowPropertiesButton", propertiesPicture);
    addFour(table, "SceneWindowSoundCheck", sceneSoundsCheck, 2);
    addFour(table, "SceneWindowAltCheck", alternatePictureCheck, 2);
    addFour(table, "SceneWindowTrigCheck", triggerWordsCheck, 2);
    for (const Placement& p : table)
        step(p.key, [&p](const std::string& v) { place(p.control, p.side, zv::skinNumber(v)); });
    // The skin choice: a combo box placed by its own keys, or where the skin slider would stand.
    zv::guarded(kName, "applySkin", [&] {
        if (auto x = zv::skinValue(skin, "SceneWindowComboBoxX=")) {
            place(skinChooser, Side::Left, zv::skinNumber(*x));
        } else if (auto sliderX = zv::skinValue(skin, "SceneWindowSkinSliderX=")) {
            place(skinChooser, Side::Left, zv::skinWhole16(*sliderX) + 5);
            skinSlider->setHostTop(1500);
        } else {
            skinSlider->setHostTop(1500);
            place(skinChooser, Side::Left, 41);
        }
    });
    zv::guarded(kName, "applySkin", [&] {
        if (auto y = zv::skinValue(skin, "SceneWindowComboBoxY=")) {
            place(skinChooser, Side::Top, zv::skinNumber(*y));
        } else if (auto sliderY = zv::skinValue(skin, "SceneWindowSkinSliderY=")) {
            place(skinChooser, Side::Top, zv::skinNumber(*sliderY));
            skinSlider->setHostTop(1500);
        } else {
            place(skinChooser, Side::Top, 250);
            skinSlider->setHostTop(1500);
        }
    });
    table.clear();
    addFour(table, "SceneWindowListBox", sceneList);
    addFour(table, "SceneWindowSoundSlider", volumeSlider, 2);
    addFour(table, "SceneWindowHueSlider", hueSlider, 2);
    for (const Placement& p : table)
        step(p.key, [&p](const std::string& v) { place(p.control, p.side, zv::skinNumber(v)); });
}

void ScenesPanel::applyChatWindowKeys(const std::string& skin) {
    ChatWindow& chat = chatWindow();
    auto normalState = [&chat] { return !(chat.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)); };
    auto sizeKey = [&](const char* key, bool across) {
        zv::guarded(kName, "applySkin", [&] {
            auto value = zv::skinValue(skin, key);
            if (!value) return;
            const int16_t size = zv::skinWhole16(*value);
            if (!normalState()) return;
            if (across) chat.resize(size, chat.height());
            else chat.resize(chat.width(), size);
            chat.placedBySkin = true;
            if (!chatWindowImageFile.empty()) zv::quietly([&] { zv::shapeWindow(&chat, skinPicture(chatWindowImageFile)); });
        });
    };
    sizeKey("ChatWindowWidth=", true);
    sizeKey("ChatWindowHeight=", false);
    std::vector<Placement> table;
    addFour(table, "ChatWindowMinimizeButton", chat.minimizePicture);
    addFour(table, "ChatWindowExitButton", chat.closePicture);
    addFour(table, "ChatWindowRButton", chat.replaceReplyPicture);
    addFour(table, "ChatWindow!Button", chat.thinkingPicture);
    addFour(table, "ChatWindowPauseButton", chat.pausePicture);
    addFour(table, "ChatWindowZuvaText", chat.repliesBox);
    addFour(table, "ChatWindowUserText", chat.inputBox);
    for (const Placement& p : table) {
        zv::guarded(kName, "applySkin", [&] {
            auto value = zv::skinValue(skin, p.key);
            if (!value) return;
            place(p.control, p.side, zv::skinNumber(*value));
            chat.placedBySkin = true;
        });
    }
}

void ScenesPanel::applyConsoleKeys(const std::string& skin) {
    MainWindow& main = mainWindow();
    auto picture = [&](const char* key, QPixmap zv::chat::MainChatControls::*holder) {
        zv::guarded(kName, "applySkin", [&] {
            auto value = zv::skinValue(skin, key);
            zv::chat::MainChatControls* controls = zv::chat::mainChatControls();
            if (!value || !controls) return;
            controls->*holder = QPixmap::fromImage(skinPicture(*value));
        });
    };
    picture("Console!ButtonActiveImage=", &zv::chat::MainChatControls::thinkingPicture);
    picture("ConsolePauseButtonActiveImage=", &zv::chat::MainChatControls::pausedPicture);
    std::vector<Placement> table;
    addFour(table, "ConsoleBorder", main.chatPanel);
    addFour(table, "ConsoleRButton", main.replaceReplyPicture);
    addFour(table, "Console!Button", main.thinkingPicture);
    addFour(table, "ConsolePauseButton", main.idleTalkPausePicture);
    addFour(table, "ConsoleZuvaText", main.repliesBox);
    addFour(table, "ConsoleUserText", main.inputBox, 3);
    for (const Placement& p : table) {
        zv::guarded(kName, "applySkin", [&] {
            if (auto value = zv::skinValue(skin, p.key)) place(p.control, p.side, zv::skinNumber(*value));
        });
    }
}

void ScenesPanel::refitSkinToWindowSize() {
    auto& v = zv::programState();
    MainWindow& main = mainWindow();
    std::string skin;
    const std::string path = skinPath(v.chosenSkinName);
    // Without the chosen skin's file the program's own layout follows the new size.
    if (path.empty() || !zv::readWholeFile(path, skin)) {
        main.applyBuiltInLayout();
        return;
    }
    if (auto name = zv::skinValue(skin, "MainWindowImage=")) mainWindowImageFile = *name;
    applyMainWindowKeys(skin);
    if (mainWindowImageFile.empty()) return;
    QImage picture = skinPicture(mainWindowImageFile).scaled(main.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setBackground(&main, picture);
    zv::shapeWindow(&main, picture);
}
