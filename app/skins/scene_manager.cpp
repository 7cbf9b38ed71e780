/*
 * Runs the window that chooses scenes, skins, sound and window size, and holds the code that
 * applies a skin. A chosen scene's name and text go into Module1's shared variables. A chosen skin
 * is read as text and its keys are looked up one by one to set pictures, shapes and positions in
 * the main window, the chat window and this one. Parts that depend on the main window's size are
 * applied again after a resize, for which the main picture's file name is kept in a member.
 */
#include "skins/scene_manager.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "chat/chat_road.h"
#include "controls/pixel_slider.h"
#include "platform/guard.h"
#include "platform/list_choice.h"
#include "platform/messagebox.h"
#include "platform/output_gain.h"
#include "platform/qttext.h"
#include "scenes/scene_loader.h"
#include "skins/chat_window.h"
#include "skins/skin_file.h"
#include "skins/window_shape.h"
#include "startup/main_interface.h"
#include "startup/main_menus.h"
#include "startup/module1.h"
#include "startup/settings_file.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace {

constexpr const char* kName = "SceneManager";
constexpr int kErrSubscript = 9;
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

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int pixels(double v) { return static_cast<int>(zv::roundHalfEven(v)); }

enum class Side { Left, Top, Width, Height };

// Places one side of a control, in the pixels of the window or panel that holds it.
void place(QWidget* control, Side side, double value) {
    // The program's own controls take the value unrounded through their setters; plain Qt widgets
    // below get whole pixels.
    if (auto* own = dynamic_cast<zv::ControlBase*>(control)) {
        switch (side) {
            case Side::Left: own->setLeft(value); break;
            case Side::Top: own->setTop(value); break;
            case Side::Width: own->setWidth(value); break;
            case Side::Height: own->setHeight(value); break;
        }
        return;
    }
    QRect g = control->geometry();
    switch (side) {
        // moveLeft and moveTop keep the size, where setLeft and setTop would stretch the
        // rectangle. Each call thus changes one side only, and a skin may give just some of the
        // keys.
        case Side::Left: g.moveLeft(pixels(value)); break;
        case Side::Top: g.moveTop(pixels(value)); break;
        case Side::Width: g.setWidth(pixels(value)); break;
        case Side::Height: g.setHeight(pixels(value)); break;
    }
    control->setGeometry(g);
}

// Ties one key of the skin file, with its equals sign, to the side of the control it sets. The
// control is not owned.
struct Placement {
    std::string key;
    QWidget* control;
    Side side;
};

// The keys of a prefix, X, Y, Width and Height (the first `sides` of them).
void addFour(std::vector<Placement>& table, const std::string& prefix, QWidget* control, int sides = 4) {
    static const char* suffixes[] = {"X=", "Y=", "Width=", "Height="};
    // Must run in step with suffixes. Two sides give X and Y only; three leave out Height.
    static const Side order[] = {Side::Left, Side::Top, Side::Width, Side::Height};
    for (int i = 0; i < sides; ++i) table.push_back({prefix + suffixes[i], control, order[i]});
}

// A picture of the skin: a plain file name in the Skins folder, never a path.
QImage skinPicture(const std::string& name) {
    if (!zv::isSafeFileName(name)) ZV_RAISE(zv::kErrFileNotFound, "Bad file name or number: " + name);
    const std::string path = Module1::dataPath("Skins\\" + name);
    QImage image(QString::fromStdString(path));
    // QImage reports a failed load only by being null, so it is turned into an error here, before
    // the caller can use the picture.
    if (image.isNull()) ZV_RAISE(kErrInvalidPicture, "Invalid picture: " + name);
    return image;
}

void setBackground(QWidget* window, const QImage& picture) {
    QPalette p = window->palette();
    // A pixmap brush is tiled, so a picture smaller than the window repeats. The main window's
    // picture is therefore scaled to the window before it comes here.
    p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture)));
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

std::string skinPath(const std::string& name) {
    // An empty result stands for a name that may not be used; callers treat it like a skin that
    // cannot be read.
    return zv::isSafeFileName(name) ? Module1::dataPath("Skins\\" + name + ".skn") : std::string();
}

// The first file the Skins folder lists for "*.skn*", for the fall-back run.
std::string firstSkinFile() {
    std::string folder = Module1::dataPath("Skins");
    std::error_code ec;
    std::vector<std::string> files;
    // With an error code, is_directory answers false for a missing folder instead of throwing.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = zv::utf8ToCp1252(entry.path().filename().string());
        // The extension is looked for anywhere in the name and in either case, so "a.SKN" and
        // "a.skn.bak" both match. The converted name serves only this test; the path is kept as
        // the file system gave it.
        if (entry.is_regular_file(ec) && zv::findNoCase(name, ".skn") != std::string::npos)
            files.push_back(entry.path().string());
    }
    // The order of a directory listing is unspecified; sorting makes the fall-back the same from
    // run to run.
    std::sort(files.begin(), files.end());
    return files.empty() ? std::string() : files.front();
}

double screenHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the height is 0, which callers must not take for a real limit.
    return screen ? screen->geometry().height() : 0;
}

// Thrown inside the fall-back run: the message has been shown and the call ends.
struct SkinRunEnded {};

}  // namespace

namespace zv {
void sizeMainWindow(int width) {
    MainInterface& main = mainInterface();
    main.resize(width, pixels(mainWindowHeightFor(width)));
}

void placeScenePicture() {
    MainInterface& main = mainInterface();
    const double w = main.width(), h = main.height(), s = main.contentsRect().width();
    // A fifteenth is left free on each side: a contents width of 600 gives margins of 40 and a
    // picture 520 wide. The height is then derived from that width.
    const double pictureWidth = s - 2 * (s / 15);
    main.MainPic->setGeometry(pixels(w / 15), pixels(h / 12), pixels(pictureWidth),
                              pixels(scenePictureHeightFor(pictureWidth)));
}
}  // namespace zv

SceneManager& sceneManager() { return zv::form<SceneManager>(); }

SceneManager::SceneManager() : zv::Form(kName, nullptr, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Scenes");
    setFixedSize(198, 605);
    auto label = [this](const char* text, QRect r) {
        auto* l = new QLabel(text, this);
        l->setGeometry(r);
        // Kept so that a skin with its own picture for this window can hide them.
        captions_.push_back(l);
    };
    List1 = new QListWidget(this);
    List1->setGeometry(4, 40, 190, 136);
    Combo1 = new QComboBox(this);
    Combo1->setGeometry(4, 180, 110, 21);
    Combo1->setEditable(true);
    // An editable combo box would otherwise add typed text to its list on Enter, and the list is
    // meant to hold skin names only.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText("Choose Skin");
    // Its value is a skin's number counted from 1; Form_Load sets the maximum once the skins are
    // known.
    ucSlider1 = zv::pixelSlider(this, 1, 8, 1, {1, 204, 117, 18});
    ucSlider1->hide();
    label("Hue", {4, 226, 117, 16});
    ucSlider2 = zv::pixelSlider(this, 0, 100, 0, {1, 244, 117, 18});
    label("Volume", {4, 262, 117, 12});
    ucSlider4 = zv::pixelSlider(this, 0, 100, 0, {-1, 275, 117, 18});
    Check3 = new QCheckBox(this);
    Check3->setGeometry(11, 327, 13, 13);
    label("Scene sounds", {30, 325, 160, 17});
    Check2 = new QCheckBox(this);
    Check2->setGeometry(12, 378, 13, 13);
    label("Alternate picture", {30, 376, 160, 17});
    Check1 = new QCheckBox(this);
    Check1->setGeometry(10, 423, 13, 13);
    label("Trigger words", {30, 421, 160, 17});
    Image3 = clickArea(this, "Scene Properties", {13, 447, 120, 28});
    Image1 = clickArea(this, "_", {130, 6, 28, 26});
    Image2 = clickArea(this, "X", {162, 6, 28, 26});
    label("Window size", {38, 504, 150, 16});
    // The value is the width of the main window in pixels.
    ucSlider3 = zv::pixelSlider(this, 200, 1920, 200, {38, 520, 117, 18});
    Command6 = new QPushButton("ReSize", this);
    Command6->setGeometry(57, 444, 56, 27);
    Command6->hide();
    Timer2 = new zv::Timer(this, kName, "Timer2", 500, false);

    // The handlers are connected after the controls have their first values, so building the
    // window runs none of them.
    zv::onListClick(List1, this, zv::guardedSlot(kName, "List1_Click", [this] { List1_Click(); }));
    connect(Combo1, &QComboBox::activated, this, zv::guardedSlot(kName, "Combo1_Click", [this] { Combo1_Click(); }));
    // toggled is also emitted when code changes the box, so the setChecked calls in LoadSMScene
    // update AutoTrig through this handler.
    connect(Check1, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check1_Click", [this] { Check1_Click(); }));
    connect(Check3, &QCheckBox::toggled, this, zv::guardedSlot(kName, "Check3_Click", [this] { Check3_Click(); }));
    connect(ucSlider4, &zv::ucSlider::Change, this, zv::guardedSlot(kName, "ucSlider4_Change", [this] { ucSlider4_Change(); }));
    connect(ucSlider3, &zv::ucSlider::Change, this, zv::guardedSlot(kName, "ucSlider3_Change", [this] { ucSlider3_Change(); }));
    connect(ucSlider3, &zv::ucSlider::MouseUp, this, zv::guardedSlot(kName, "ucSlider3_MouseUp", [this] { ucSlider3_MouseUp(); }));
    connect(ucSlider1, &zv::ucSlider::MouseUp, this, zv::guardedSlot(kName, "ucSlider1_MouseUp", [this] { ucSlider1_MouseUp(); }));
    Image1->onClick = zv::guardedSlot(kName, "Image1_Click", [this] { Image1_Click(); });
    Image2->onClick = zv::guardedSlot(kName, "Image2_Click", [this] { Image2_Click(); });
    Image3->onClick = zv::guardedSlot(kName, "Image3_Click", [this] { Image3_Click(); });
}

void SceneManager::paintEvent(QPaintEvent* event) {
    // With a skin picture the window is painted from it alone, at its natural size; the child
    // controls draw themselves on top.
    if (picture_.isNull()) return zv::Form::paintEvent(event);
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void SceneManager::Form_Load() {
    auto& v = Module1::vars();
    using zv::quietly;
    quietly([this] {
        List1->clear();
        // The two folders are listed one after the other, so a scene name present in both appears
        // twice.
        for (const char* folder : {"3DMedia\\Scenes", "Scenes"})
            for (const std::string& name : Module1::listedNames(folder, ".scn")) List1->addItem(zv::toQt(name));
    });
    quietly([&v] {
        std::string settings = zv::readSettingsFile(Module1::dataPath("Data\\Settings.dat"));
        if (auto scene = zv::settingsValue(settings, "SceneUI=")) v.CurrentSceneName = *scene;
    });
    quietly([&v] {
        std::string text;
        // If the file cannot be read, the text already held stays.
        if (zv::isSafeFileName(v.CurrentSceneName) &&
            zv::readWholeFile(Module1::dataPath("Scenes\\" + v.CurrentSceneName + ".scn"), text))
            v.CurrentSceneText = text;
    });
    quietly([this, &v] {
        const std::string& scene = v.CurrentSceneText;
        Check2->setEnabled(scene.find("NI=") != std::string::npos || scene.find("TP=") != std::string::npos);
    });
    quietly([this, &v] { Check3->setChecked(v.SoundOn); });
    quietly([this] { ucSlider4->setValue(zv::volumePercentOf(zv::outputGainLeft())); });
    quietly([this] {
        // Index 0 exists even when no skin is found.
        SkinNames.assign(1, std::string());
        int count = 0;
        for (const std::string& name : Module1::listedNames("Skins", ".skn")) {
            // Skipped for both the combo box and SkinNames, so the two get the same names in the
            // same order.
            if (name.find(',') != std::string::npos) continue;
            SkinNames.resize(count + 1);
            SkinNames[count] = name;
            Combo1->addItem(zv::toQt(name));
            ++count;
        }
        // The maximum is kept at 2 or more. Five skins give positions 1 to 5, which stand for
        // indexes 0 to 4.
        ucSlider1->setMax(count > 1 ? count : 2);
    });
}

void SceneManager::List1_Click() {
    auto& v = Module1::vars();
    QListWidgetItem* item = zv::chosenItem(List1);
    if (!item) return;
    v.SelectedSceneIndex = List1->row(item);
    // Must be set before LoadSMScene, which takes the scene from this shared name.
    v.CurrentSceneName = zv::fromQt(item->text());
    LoadSMScene();
}

void SceneManager::LoadSMScene() {
    auto& v = Module1::vars();
    // Scenes chosen while the program is still starting are left to the startup.
    if (!v.StartupDone) return;
    // Unticking switches AutoTrig off while the scenes change over. It comes on again at the end
    // only if the new text holds one of the two keys.
    Check1->setChecked(false);
    Module1::LoadScene();
    std::string text;
    const std::string path =
        zv::isSafeFileName(v.CurrentSceneName) ? Module1::dataPath("Scenes\\" + v.CurrentSceneName + ".scn") : "";
    // Raised before CurrentSceneText is assigned, so a file that cannot be read leaves the former
    // text in place.
    if (path.empty() || !zv::readWholeFile(path, text)) ZV_RAISE(zv::kErrFileNotFound, "File not found: " + v.CurrentSceneName);
    v.CurrentSceneText = text;
    const bool trigger = text.find("NI=") != std::string::npos || text.find("TP=") != std::string::npos;
    Check1->setEnabled(trigger);
    if (trigger) Check1->setChecked(true);
}

void SceneManager::Check1_Click() { Module1::vars().AutoTrig = Check1->isChecked(); }

void SceneManager::Check3_Click() {
    // Unticked, scene sounds stop being started; the named sound channels are not touched.
    Module1::vars().SoundOn = Check3->isChecked();
}

void SceneManager::Combo1_Click() {
    auto& v = Module1::vars();
    // Stored because ResetSkinForResize finds the skin by this name, also at later size changes.
    // CurrentSkinName is something else: the name the skin file gives itself.
    v.ChosenSkinName = zv::fromQt(Combo1->currentText());
    ChooseSkin(v.ChosenSkinName);
    // The size is set before the last call, which scales the main picture and the button positions
    // to the window as it then stands.
    zv::sizeMainWindow(ucSlider3->Value());
    ResetSkinForResize();
}

void SceneManager::Image1_Click() { showMinimized(); }
void SceneManager::Image2_Click() { hide(); }
void SceneManager::Image3_Click() { windowNotAvailable("Scene Properties"); }

void SceneManager::ucSlider1_MouseUp() {
    const int index = ucSlider1->Value() - 1;
    // Catches a slider position beyond the list: with a single skin the slider still reaches 2,
    // which gives index 1.
    if (index < 0 || index >= static_cast<int>(SkinNames.size())) ZV_RAISE(kErrSubscript, "Subscript out of range");
    ChooseSkin(SkinNames[index]);
}

void SceneManager::ucSlider3_Change() {
    if (!Module1::vars().StartupDone) return;
    MainInterface& main = mainInterface();
    const double screen = screenHeight();
    // Tests the height from before this change. A window taller than the screen is only cut to one
    // pixel less than the screen, 1079 on a screen of 1080, and the slider's value is not applied
    // this time.
    if (screen > 0 && main.frameGeometry().height() > screen) {
        main.resize(main.width(), static_cast<int>(screen) - 1);
        return;
    }
    zv::sizeMainWindow(ucSlider3->Value());
    ResetSkinForResize();
}

// The change handler resizes the window at each slider step; reloading the scene is left until the
// mouse button is let go.
void SceneManager::ucSlider3_MouseUp() {
    zv::placeScenePicture();
    Module1::LoadScene();
}

void SceneManager::ucSlider4_Change() {
    // Both channels get the same gain, while Form_Load sets the slider from the left one.
    const uint16_t gain = zv::gainForPercent(ucSlider4->Value());
    zv::setOutputGain(gain, gain);
}

// ---------------------------------------------------------------------------------------------
// The skin engine

void SceneManager::ChooseSkin(const std::string& skinName) {
    // Only this slider's MouseUp is connected, so setting its value does not choose a skin again.
    zv::guarded(kName, "ChooseSkin", [this] { ucSlider1->setValue(1); });
    // Tries the named skin, then the first skin file in the folder, then the built-in layout if
    // there is no such file. The message appears only if a fall-back file exists but cannot be
    // read.
    if (applySkinFile(skinPath(skinName))) return;
    // The named skin could not be read: the first skin of the Skins folder stands in for it. A
    // folder without any skin leaves the program's own layout in place.
    const std::string fallback = firstSkinFile();
    if (fallback.empty()) {
        mainInterface().applyBuiltInLayout();
        return;
    }
    if (!applySkinFile(fallback)) zv::msgBox(kNoSkins);
}

// False means that no file was read and nothing has been changed, so the caller may try another.
// Once the text is read the keys are applied in a fixed order: picture names first, then pictures,
// then positions, and detaching last.
bool SceneManager::applySkinFile(const std::string& path) {
    std::string skin;
    if (path.empty() || !zv::readWholeFile(path, skin)) return false;
    auto& v = Module1::vars();
    MainInterface& main = mainInterface();
    ChatWindow& chat = chatWindow();
    auto step = [](const std::function<void()>& statement) { zv::guarded(kName, "ChooseSkin", statement); };

    zv::quietly([&v] {
        std::string scene;
        if (zv::isSafeFileName(v.CurrentSceneName))
            zv::readWholeFile(Module1::dataPath("Scenes\\" + v.CurrentSceneName + ".scn"), scene);
        // Unlike Form_Load, this empties the text when the scene cannot be read, so the hue below
        // is not taken from an earlier scene.
        v.CurrentSceneText = scene;
    });
    step([&] {
        if (auto name = zv::skinValue(skin, "Skin=")) v.CurrentSkinName = *name;
    });
    step([&] {
        // The hue the scene asks for; shifting the pictures' hue is left to the hue control.
        ucSlider2->setValue(0);
        LastSkinHue = 0;
        if (auto hue = zv::sceneValue(v.CurrentSceneText, "SkinHue=")) {
            ucSlider2->setValue(zv::skinWhole16(*hue));
            // Read back from the slider, so it holds the value the slider took and not the raw
            // number in the scene.
            LastSkinHue = ucSlider2->Value();
        }
    });
    step([&] {
        // A missing key empties the name. Otherwise the former skin's picture would be applied
        // again by the steps below and at the next resize.
        MainWindowImageFile = zv::skinValue(skin, "MainWindowImage=").value_or("");
        ChatWindowImageFile = zv::skinValue(skin, "ChatWindowImage=").value_or("");
        SceneWindowImageFile = zv::skinValue(skin, "SceneWindowImage=").value_or("");
        ConsoleBorderImageFile = zv::skinValue(skin, "ConsoleBorderImage=").value_or("");
    });
    step([&] {
        auto width = zv::skinValue(skin, "MainPicWidth=");
        // Without the key the picture gets 700 by 500 here, where most other keys leave their
        // control as it is when missing.
        place(main.MainPic, Side::Width, width ? zv::skinNumber(*width) : 700);
    });
    step([&] {
        auto height = zv::skinValue(skin, "MainPicHeight=");
        place(main.MainPic, Side::Height, height ? zv::skinNumber(*height) : 500);
    });
    step([&] {
        if (MainWindowImageFile.empty()) return;
        // The background and the window's shape come from the same scaled picture, so the outline
        // fits what is painted.
        QImage picture = skinPicture(MainWindowImageFile).scaled(main.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        setBackground(&main, picture);
        zv::shapeWindow(&main, picture);
    });
    step([&] {
        if (ChatWindowImageFile.empty()) return;
        QImage picture = skinPicture(ChatWindowImageFile);
        setBackground(&chat, picture);
        zv::shapeWindow(&chat, picture);
    });
    step([&] {
        if (SceneWindowImageFile.empty()) return;
        // From here on paintEvent draws this picture. The captions would otherwise show on top of
        // it.
        picture_ = skinPicture(SceneWindowImageFile);
        for (QLabel* caption : captions_) caption->hide();
        zv::shapeWindow(this, picture_);
        update();
    });
    step([&] {
        if (ConsoleBorderImageFile.empty()) return;
        main.Picture2->setPixmap(QPixmap::fromImage(skinPicture(ConsoleBorderImageFile)));
    });
    // These passes need the pictures loaded above: changing the size of the scene or chat window
    // cuts its shape again from its picture.
    applyMainWindowKeys(skin);
    applyPanelKeys(skin);
    applyChatWindowKeys(skin);
    applyConsoleKeys(skin);
    // Detaching comes after the keys, so the chat window is laid out before it shows. While
    // starting, a screen more than 1000 pixels high is enough to detach.
    step([&] {
        if (v.StartingUp && screenHeight() > 1000 && !chat.isVisible()) chat.detachFrom(main);
    });
    step([&] {
        // The visibility test keeps a chat detached by the step above from being detached twice. A
        // second run would copy the emptied main input box over the user's text.
        if (zv::skinForcesDetach(skin) && !chat.isVisible()) chat.detachFrom(main);
    });
    for (QWidget* w : {static_cast<QWidget*>(main.Text1), static_cast<QWidget*>(main.Text2),
                       static_cast<QWidget*>(chat.Text1), static_cast<QWidget*>(chat.Text2),
                       static_cast<QWidget*>(List1)})
        w->update();
    return true;
}

void SceneManager::applyMainWindowKeys(const std::string& skin) {
    MainInterface& main = mainInterface();
    struct Key {
        const char* key;
        zv::PictureArea* area;
        Side side;
    };
    const Key keys[] = {
        {"MainWindowMenuX=", main.Image3, Side::Left},
        {"MainWindowMenuY=", main.Image3, Side::Top},
        {"MainWindowMenuWidth=", main.Image3, Side::Width},
        {"MainWindowMenuHeight=", main.Image3, Side::Height},
        {"MainWindowMinimizeButtonX=", main.Image2, Side::Left},
        {"MainWindowMinimizeButtonY=", main.Image2, Side::Top},
        {"MainWindowMinimizeButtonWidth=", main.Image2, Side::Width},
        {"MainWindowMinimizeButtonHeight=", main.Image2, Side::Height},
        {"MainWindowExitButtonX=", main.Image1, Side::Left},
        {"MainWindowExitButtonY=", main.Image1, Side::Top},
        {"MainWindowExitButtonWidth=", main.Image1, Side::Width},
        {"MainWindowExitButtonHeight=", main.Image1, Side::Height},
    };
    for (const Key& k : keys) {
        zv::guarded(kName, "ChooseSkin", [&] {
            auto value = zv::skinValue(skin, k.key);
            if (!value) return;
            const int32_t v = zv::skinWhole32(*value);
            // These values are scaled to the main window, horizontal ones by its width and
            // vertical ones by its height. That is why ResetSkinForResize runs this method again.
            const bool across = k.side == Side::Left || k.side == Side::Width;
            place(k.area, k.side, across ? zv::skinScaledX(v, main.width()) : zv::skinScaledY(v, main.height()));
        });
    }
}

void SceneManager::applyPanelKeys(const std::string& skin) {
    MainInterface& main = mainInterface();
    // Calls apply only for a key the skin holds; a missing key leaves its control where it was.
    auto step = [&skin](const std::string& key, const std::function<void(const std::string&)>& apply) {
        zv::guarded(kName, "ChooseSkin", [&] {
            if (auto value = zv::skinValue(skin, key)) apply(*value);
        });
    };
    step("SceneWindowWidth=", [this](const std::string& v) {
        resize(pixels(zv::skinNumber(v) / zv::kTwipsPerPixel), height());
        if (!picture_.isNull()) zv::shapeWindow(this, picture_);
    });
    step("SceneWindowHeight=", [this](const std::string& v) {
        resize(width(), pixels(zv::skinNumber(v) / zv::kTwipsPerPixel));
        if (!picture_.isNull()) zv::shapeWindow(this, picture_);
    });
    // The offset counts from the main window's position: with that window at x = 300, a value of
    // -200 puts this one at 100. Each key moves one coordinate and keeps the other.
    step("SceneWindowStartPositionX=", [this, &main](const std::string& v) { move(zv::skinWhole16(v) + main.x(), y()); });
    step("SceneWindowStartPositionY=", [this, &main](const std::string& v) { move(x(), zv::skinWhole16(v) + main.y()); });
    std::vector<Placement> table;
    addFour(table, "SceneWindowMinimizeButton", Image1);
    addFour(table, "SceneWindowExitButton", Image2);
    addFour(table, "SceneWindowPropertiesButton", Image3);
    // The check boxes have position keys only; their size stays as built.
    addFour(table, "SceneWindowSoundCheck", Check3, 2);
    addFour(table, "SceneWindowAltCheck", Check2, 2);
    addFour(table, "SceneWindowTrigCheck", Check1, 2);
    for (const Placement& p : table)
        step(p.key, [&p](const std::string& v) { place(p.control, p.side, zv::skinNumber(v)); });
    // The skin choice: a combo box placed by its own keys, or where the skin slider would stand.
    zv::guarded(kName, "ChooseSkin", [&] {
        // The combo box's own key wins, then the skin slider's position plus 5, then 41. A slider
        // at 36 thus also gives 41.
        if (auto x = zv::skinValue(skin, "SceneWindowComboBoxX=")) {
            place(Combo1, Side::Left, zv::skinNumber(*x));
        } else if (auto sliderX = zv::skinValue(skin, "SceneWindowSkinSliderX=")) {
            place(Combo1, Side::Left, zv::skinWhole16(*sliderX) + 5);
            // Puts the slider far below the 605 pixels of the window, so it cannot stand where the
            // combo box goes.
            ucSlider1->setTop(1500);
        } else {
            ucSlider1->setTop(1500);
            place(Combo1, Side::Left, 41);
        }
    });
    zv::guarded(kName, "ChooseSkin", [&] {
        // Same order of choice for the top, but the slider's value is taken without an offset and
        // the last resort is 250.
        if (auto y = zv::skinValue(skin, "SceneWindowComboBoxY=")) {
            place(Combo1, Side::Top, zv::skinNumber(*y));
        } else if (auto sliderY = zv::skinValue(skin, "SceneWindowSkinSliderY=")) {
            place(Combo1, Side::Top, zv::skinNumber(*sliderY));
            ucSlider1->setTop(1500);
        } else {
            place(Combo1, Side::Top, 250);
            ucSlider1->setTop(1500);
        }
    });
    table.clear();
    addFour(table, "SceneWindowListBox", List1);
    addFour(table, "SceneWindowSoundSlider", ucSlider4, 2);
    addFour(table, "SceneWindowHueSlider", ucSlider2, 2);
    for (const Placement& p : table)
        step(p.key, [&p](const std::string& v) { place(p.control, p.side, zv::skinNumber(v)); });
}

void SceneManager::applyChatWindowKeys(const std::string& skin) {
    ChatWindow& chat = chatWindow();
    // A minimised or maximised chat window is not resized by the skin.
    auto normalState = [&chat] { return !(chat.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)); };
    auto sizeKey = [&](const char* key, bool across) {
        zv::guarded(kName, "ChooseSkin", [&] {
            auto value = zv::skinValue(skin, key);
            if (!value) return;
            const int16_t size = zv::skinWhole16(*value);
            if (!normalState()) return;
            if (across) chat.resize(size, chat.height());
            else chat.resize(chat.width(), size);
            // From now on the window's own layout stands down; a control without keys in the skin
            // keeps its last place.
            chat.SkinLayout = true;
            // The shape was cut before the window had this size, so it is made again.
            if (!ChatWindowImageFile.empty()) zv::quietly([&] { zv::shapeWindow(&chat, skinPicture(ChatWindowImageFile)); });
        });
    };
    sizeKey("ChatWindowWidth=", true);
    sizeKey("ChatWindowHeight=", false);
    std::vector<Placement> table;
    addFour(table, "ChatWindowMinimizeButton", chat.Image1);
    addFour(table, "ChatWindowExitButton", chat.Image2);
    addFour(table, "ChatWindowRButton", chat.Image3);
    addFour(table, "ChatWindow!Button", chat.Image4);
    addFour(table, "ChatWindowPauseButton", chat.Image5);
    addFour(table, "ChatWindowZuvaText", chat.Text1);
    addFour(table, "ChatWindowUserText", chat.Text2);
    for (const Placement& p : table) {
        zv::guarded(kName, "ChooseSkin", [&] {
            auto value = zv::skinValue(skin, p.key);
            if (!value) return;
            place(p.control, p.side, zv::skinNumber(*value));
            chat.SkinLayout = true;
        });
    }
}

void SceneManager::applyConsoleKeys(const std::string& skin) {
    MainInterface& main = mainInterface();
    // The pointer to member says which stored pixmap to fill. The picture is only kept here; the
    // pause picture, for example, is shown when ChatWindow's pause button is pressed.
    auto picture = [&](const char* key, QPixmap zv::chat::MainChatControls::*holder) {
        zv::guarded(kName, "ChooseSkin", [&] {
            auto value = zv::skinValue(skin, key);
            zv::chat::MainChatControls* controls = zv::chat::mainChatControls();
            if (!value || !controls) return;
            controls->*holder = QPixmap::fromImage(skinPicture(*value));
        });
    };
    picture("Console!ButtonActiveImage=", &zv::chat::MainChatControls::Picture7);
    picture("ConsolePauseButtonActiveImage=", &zv::chat::MainChatControls::Picture6);
    std::vector<Placement> table;
    addFour(table, "ConsoleBorder", main.Picture2);
    addFour(table, "ConsoleRButton", main.Image5);
    addFour(table, "Console!Button", main.Image6);
    addFour(table, "ConsolePauseButton", main.Image7);
    addFour(table, "ConsoleZuvaText", main.Text1);
    // Only X, Y and Width are read for this box; its height does not come from the skin.
    addFour(table, "ConsoleUserText", main.Text2, 3);
    for (const Placement& p : table) {
        zv::guarded(kName, "ChooseSkin", [&] {
            // Used as plain pixels, not scaled to the window, so a change of size does not need
            // this method again.
            if (auto value = zv::skinValue(skin, p.key)) place(p.control, p.side, zv::skinNumber(*value));
        });
    }
}

// Repeats only what depends on the main window's size: its button positions, background and shape.
// The main window must already have its new size, and the skin is found through ChosenSkinName.
void SceneManager::ResetSkinForResize() {
    auto& v = Module1::vars();
    MainInterface& main = mainInterface();
    std::string skin;
    const std::string path = skinPath(v.ChosenSkinName);
    // Without the chosen skin's file the program's own layout follows the new size.
    if (path.empty() || !zv::readWholeFile(path, skin)) {
        main.applyBuiltInLayout();
        return;
    }
    // Here a missing key keeps the name already held, unlike in applySkinFile.
    if (auto name = zv::skinValue(skin, "MainWindowImage=")) MainWindowImageFile = *name;
    applyMainWindowKeys(skin);
    if (MainWindowImageFile.empty()) return;
    // Scaled afresh from the file each time, so repeated resizing does not add up losses in the
    // picture.
    QImage picture = skinPicture(MainWindowImageFile).scaled(main.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setBackground(&main, picture);
    zv::shapeWindow(&main, picture);
}
