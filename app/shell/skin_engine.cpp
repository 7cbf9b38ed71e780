#include "shell/skin_engine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "chat/chat_window.h"
#include "shell/chat_wiring.h"
#include "controls/control_base.h"
#include "shell/main_window.h"
#include "shell/main_window_size.h"
#include "platform/guard.h"
#include "platform/imaging.h"
#include "platform/messagebox.h"
#include "program/data_files.h"
#include "program/program_state.h"
#include "scenes/scene_file.h"
#include "scenes/scene_loader.h"
#include "scenes/scenes_panel.h"
#include "skins/skin_file.h"
#include "skins/skin_hue.h"
#include "skins/skin_layout.h"
#include "skins/skinned_window.h"
#include "skins/window_shape.h"
#include "zv/cp1252.h"
#include "zv/files.h"
#include "controls/slider.h"
#include "zv/paths.h"
#include "zv/text.h"

namespace zv {

namespace {

constexpr const char* kSkinEngineOwner = "SkinEngine";
// The typed box's height in the main window's console: one line, 345 twips.
constexpr int kTypedBoxHeight = 23;

int skinPixels(double v) { return static_cast<int>(roundHalfEven(v)); }

// Places one side of a control, in the pixels of the window or panel that holds it.
void place(QWidget* control, Side side, double value) {
    if (auto* own = dynamic_cast<ControlBase*>(control)) {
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
        case Side::Left: g.moveLeft(skinPixels(value)); break;
        case Side::Top: g.moveTop(skinPixels(value)); break;
        case Side::Width: g.setWidth(skinPixels(value)); break;
        case Side::Height: g.setHeight(skinPixels(value)); break;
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

void step(const char* handler, const std::function<void()>& statement) { guarded(kSkinEngineOwner, handler, statement); }

// Each placement on its own: a value that is no number is reported and leaves that side alone.
void applyPlacements(const std::string& skin, const std::vector<Placement>& table, const std::function<void()>& placed = {}) {
    for (const Placement& p : table) {
        step("apply", [&] {
            auto value = skinValue(skin, p.key);
            if (!value) return;
            place(p.control, p.side, skinNumber(*value));
            if (placed) placed();
        });
    }
}

// A picture of the skin: a plain file name in the Skins folder, never a path. A null picture when
// the name leaves the folder or the file is missing, no picture or cut short.
QImage skinPicture(const std::string& name) {
    if (!isSafeFileName(name)) return {};
    QImage image = wholePicture(dataPath("Skins\\" + name));
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Why a picture the skin names cannot be used, in the words the user is told.
std::string pictureRefusal(const std::string& name) {
    const std::string quoted = "its picture \"" + name + "\"";
    if (!isSafeFileName(name)) return quoted + " lies outside the Skins folder";
    const std::string path = dataPath("Skins\\" + name);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return quoted + " is not in the Skins folder";
    if (const std::string why = fileReadProblemOrEmpty(path); !why.empty()) return quoted + " cannot be read (" + why + ")";
    return quoted + " is damaged or cut short";
}

std::string skinPath(const std::string& name) {
    return isSafeFileName(name) ? dataPath("Skins\\" + name + ".skn") : std::string();
}

// Every file the Skins folder lists for "*.skn*", in name order.
std::vector<std::string> skinFiles() {
    std::string folder = dataPath("Skins");
    std::error_code ec;
    std::vector<std::string> files;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = utf8ToCp1252(entry.path().filename().string());
        if (entry.is_regular_file(ec) && findNoCase(name, ".skn") != std::string::npos) files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The skins that stand in for one that cannot be used: the default skin first, then every other
// skin of the folder.
std::vector<std::string> standInSkinFiles(const std::string& refused) {
    std::vector<std::string> files{skinPath(kDefaultSkinName)};
    for (std::string& file : skinFiles())
        if (file != files.front()) files.push_back(std::move(file));
    std::erase(files, refused);
    return files;
}

// A picture the skin names under that key, into `picture`: why it cannot be used, or nothing when
// it loads. A key that is missing or empty names none.
std::optional<std::string> namedPictureRefusal(const std::string& skin, const char* key, QImage& picture) {
    const std::string name = skinValue(skin, key).value_or("");
    if (name.empty()) return std::nullopt;
    picture = skinPicture(name);
    if (picture.isNull()) return pictureRefusal(name);
    return std::nullopt;
}

// Why a skin file's text is no skin: it is empty, holds only zero bytes, holds no line of a key
// and its value or bytes no text holds (junk), or ends in the middle of a line (cut short). Nothing
// when it may be a skin.
std::optional<std::string> skinTextRefusal(const std::string& text, const std::string& path, const std::string& file) {
    const bool keyed = std::any_of(text.begin(), text.end(), [](char c) { return c == '='; });
    if (keyed) {
        // Random bytes hold a "=" too; a skin cut short ends in the middle of a line, whatever
        // it says after the cut lost.
        std::string problem = storedTextProblem(text, storedTextRules(file));
        if (problem.empty()) return std::nullopt;
        problem.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(problem.front())));
        return "its file " + file + " " + problem;
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (text.empty() && !ec && bytes > 0) return "its file " + file + " holds only zero bytes";
    if (text.empty()) return "its file " + file + " is empty";
    return "its file " + file + " holds no skin (no line of a key and its value)";
}

// A skin read whole before any window takes it, or why it cannot be used.
struct SkinRead {
    std::optional<SkinFiles> skin;
    std::string refusal;
};

// The skin in that file, or why it cannot be: the file or a picture it names cannot be read.
SkinRead readSkin(const std::string& path) {
    SkinFiles skin;
    skin.path = path;
    const std::string file = utf8ToCp1252(std::filesystem::path(path).filename().string());
    switch (path.empty() ? FileRead::Missing : readTextFileChecked(path, skin.text)) {
        case FileRead::Done: break;
        case FileRead::Missing: return {std::nullopt, "there is no file " + file + " in the Skins folder"};
        case FileRead::Unreadable: {
            const std::string why = fileReadProblem(path);
            return {std::nullopt, "its file " + file + " cannot be read" + (why.empty() ? std::string() : " (" + why + ")")};
        }
    }
    if (auto refusal = skinTextRefusal(skin.text, path, file)) return {std::nullopt, *refusal};
    const std::pair<const char*, QImage*> pictures[] = {
        {"MainWindowImage=", &skin.main},
        {"ChatWindowImage=", &skin.chat},
        {"SceneWindowImage=", &skin.panel},
        {"ConsoleBorderImage=", &skin.console},
        {"Console!ButtonActiveImage=", &skin.thinking},
        {"ConsolePauseButtonActiveImage=", &skin.paused},
        {"SceneWindowSliderRailImage=", &skin.rail},
        {"SceneWindowSliderThumbImage=", &skin.thumb},
    };
    // Every picture that cannot be used is named, so that one message tells them all.
    std::vector<std::string> refusals;
    for (const auto& [key, picture] : pictures)
        if (auto refusal = namedPictureRefusal(skin.text, key, *picture);
            refusal && std::find(refusals.begin(), refusals.end(), *refusal) == refusals.end())
            refusals.push_back(*refusal);
    if (!refusals.empty()) return {std::nullopt, listedInWords(refusals)};
    return {std::move(skin), {}};
}

// The name a skin file is asked for by: its file name without the ending.
std::string skinNameOf(const std::string& path) {
    std::string name = utf8ToCp1252(std::filesystem::path(path).filename().string());
    if (name.size() > 4 && equalsNoCase(std::string_view(name).substr(name.size() - 4), ".skn")) name.resize(name.size() - 4);
    return name;
}

// Click areas over a skin picture show nothing of their own: the picture paints the buttons.
void dropCaptions(std::initializer_list<QLabel*> areas) {
    for (QLabel* area : areas) {
        area->setText(QString());
        area->setFrameShape(QFrame::NoFrame);
        // The skin's picture shows the control from now on; nothing puts the caption back.
        area->setProperty(zv::kPaintedBySkin, true);
    }
}

}  // namespace

SkinEngine& skinEngine() {
    static SkinEngine engine;
    return engine;
}

void SkinEngine::apply(const std::string& skinName) {
    step("apply", [] { scenesPanel().skinSlider->setValue(1); });
    const std::string path = skinPath(skinName);
    const SkinRead asked = path.empty() ? SkinRead{std::nullopt, "that is no name of a file in the Skins folder"} : readSkin(path);
    if (asked.skin) {
        applySkin(*asked.skin, true);
        return nameSkinOnShow(skinName);
    }
    for (const std::string& standIn : standInSkinFiles(path)) {
        if (SkinRead read = readSkin(standIn); read.skin) {
            applySkin(*read.skin, false);
            return standInFor(skinName, skinNameOf(standIn), asked.refusal);
        }
    }
    if (inUse_.empty()) mainWindow().applyBuiltInLayout();
    if (toldNoSkins_) return;
    toldNoSkins_ = true;
    // A start whose settings name no skin asks for the default one.
    const std::string asking = skinName.empty() ? std::string(kDefaultSkinName) : skinName;
    const std::string why = skinName.empty() ? readSkin(skinPath(kDefaultSkinName)).refusal : asked.refusal;
    showMessage("No skin can be used: the skin \"" + asking + "\" cannot be used (" + why + "), nor can any other in the folder " +
                utf8ToCp1252(dataPath("Skins")) + ". The windows keep the program's own layout.");
}

// The chooser names the skin on show, whoever put it there (a pick, the slider, a scene's own skin):
// a refit, the settings and "Associate the skin in use" all take that name.
void SkinEngine::nameSkinOnShow(const std::string& skinName) {
    programState().chosenSkinName = skinName;
    step("apply", [] { scenesPanel().showChosenSkin(); });
}

void SkinEngine::standInFor(std::string refused, const std::string& standIn, const std::string& why) {
    // A stand-in is for this run only: the settings keep the skin the user chose, so that once its
    // file can be read again the next start shows it. A start whose settings name no skin takes the
    // stand-in as its skin.
    if (refused.empty()) programState().currentSkinName = standIn;
    nameSkinOnShow(standIn);
    // A start whose settings name no skin asked for none: the default shows without a word.
    if (refused.empty() || !toldStandIns_.insert(refused + '\n' + why).second) return;
    showMessage("The skin \"" + refused + "\" cannot be used: " + why + ". The skin \"" + standIn +
                "\" is shown in its place.");
}

void SkinEngine::applySkin(const SkinFiles& files, bool takeName) {
    const std::string& skin = files.text;
    auto& v = programState();
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    ScenesPanel& panel = scenesPanel();

    inUse_ = files.path;
    step("apply", [&] {
        if (auto name = skinValue(skin, "Skin="); name && takeName) v.currentSkinName = *name;
    });
    step("apply", [&] {
        // The hue the current scene asks for, as the scene loader or the start-up last read it.
        panel.hueSlider->setValue(0);
        if (auto hue = sceneWhole16Of(currentScene().text, "SkinHue=")) panel.hueSlider->setValue(*hue);
        lastHue = panel.hueSlider->value();
    });
    step("apply", [&] {
        mainWindowImageFile = skinValue(skin, "MainWindowImage=").value_or("");
        chatWindowImageFile = skinValue(skin, "ChatWindowImage=").value_or("");
        panelImageFile = skinValue(skin, "SceneWindowImage=").value_or("");
        consoleBorderImageFile = skinValue(skin, "ConsoleBorderImage=").value_or("");
    });
    // The scene picture fills the opening the skin's picture leaves, at every size of the window:
    // it keeps the place the window's size gives it, whatever size the skin names for one window
    // size, so the scene built for that place still fits it.
    step("apply", [&] {
        main.scenePicture->setGeometry(scenePicturePlace(main.width(), main.height(), main.contentsRect().width()));
    });
    // The pictures were all read before any window changed: a window whose skin names no picture
    // keeps the one it shows.
    if (!files.main.isNull()) showMainPicture(files.main);
    if (!files.chat.isNull()) {
        chatPicture_ = files.chat;
        showSkinPicture(&chat, huedPicture(chatPicture_, lastHue));
        dropCaptions({chat.minimizePicture, chat.closePicture, chat.replaceReplyPicture, chat.pausePicture});
    }
    if (!files.panel.isNull()) {
        panelPicture_ = files.panel;
        panel.showSkinPicture(huedPicture(panelPicture_, lastHue));
        dropCaptions({panel.minimizePicture, panel.closePicture, panel.propertiesPicture});
    }
    if (!files.console.isNull()) {
        consolePicture_ = files.console;
        main.chatPanel->setPixmap(QPixmap::fromImage(huedPicture(consolePicture_, lastHue)));
        dropCaptions({main.replaceReplyPicture, main.idleTalkPausePicture});
    }
    applyMainWindowKeys(skin);
    applyPanelKeys(files);
    applyChatWindowKeys(skin);
    applyConsoleKeys(files);
    step("apply", [&] {
        if (v.startingUp && chatStandsApartOnScreen(primaryScreenHeight()) && !chat.isVisible()) chat.detachFrom(main);
    });
    step("apply", [&] {
        if (skinForcesDetach(skin) && !chat.isVisible()) chat.detachFrom(main);
    });
    // The console's place may leave it outside the window; the start-up asks once it sized the window.
    step("apply", [&] {
        if (!v.startingUp) chat.keepInSight(main);
    });
    for (QWidget* w : {static_cast<QWidget*>(main.repliesBox), static_cast<QWidget*>(main.inputBox),
                       static_cast<QWidget*>(chat.repliesBox), static_cast<QWidget*>(chat.inputBox),
                       static_cast<QWidget*>(panel.sceneList)})
        w->update();
    step("apply", [&] { panel.showChosenSkin(); });
}

void SkinEngine::showMainPicture(const QImage& source) {
    MainWindow& main = mainWindow();
    mainSource_ = source;
    mainPicture_ = resizedKeepingMask(source, main.size());
    // The picture carries the hue in use, as every other skin picture on screen does.
    showSkinPicture(&main, huedPicture(mainPicture_, lastHue));
    dropCaptions({main.closePicture, main.minimisePicture, main.menuPicture});
}

void SkinEngine::applyMainWindowKeys(const std::string& skin) {
    MainWindow& main = mainWindow();
    std::vector<Placement> table;
    addFour(table, "MainWindowMenu", main.menuPicture);
    addFour(table, "MainWindowMinimizeButton", main.minimisePicture);
    addFour(table, "MainWindowExitButton", main.closePicture);
    for (const Placement& p : table) {
        step("apply", [&] {
            if (auto value = skinValue(skin, p.key)) place(p.control, p.side, mainAreaPlace(*value, p.side, main.width(), main.height()));
        });
    }
}

void SkinEngine::applyPanelKeys(const SkinFiles& files) {
    const std::string& skin = files.text;
    MainWindow& main = mainWindow();
    ScenesPanel& panel = scenesPanel();
    auto key = [&skin](const std::string& name, const std::function<void(const std::string&)>& use) {
        step("apply", [&] {
            if (auto value = skinValue(skin, name)) use(*value);
        });
    };
    auto reshape = [this, &panel] {
        if (!panelPicture_.isNull()) shapeWindow(&panel, panelPicture_);
    };
    key("SceneWindowWidth=", [&](const std::string& v) {
        panel.setFixedSize(skinPixels(panelSizePixels(v)), panel.height());
        reshape();
    });
    key("SceneWindowHeight=", [&](const std::string& v) {
        panel.setFixedSize(panel.width(), skinPixels(panelSizePixels(v)));
        reshape();
    });
    key("SceneWindowStartPositionX=", [&](const std::string& v) { panel.move(panelStartPlace(v, main.x()), panel.y()); });
    key("SceneWindowStartPositionY=", [&](const std::string& v) { panel.move(panel.x(), panelStartPlace(v, main.y())); });
    std::vector<Placement> table;
    addFour(table, "SceneWindowMinimizeButton", panel.minimizePicture);
    addFour(table, "SceneWindowExitButton", panel.closePicture);
    addFour(table, "SceneWindowPropertiesButton", panel.propertiesPicture);
    addFour(table, "SceneWindowSoundCheck", panel.sceneSoundsCheck, 2);
    addFour(table, "SceneWindowAltCheck", panel.alternatePictureCheck, 2);
    addFour(table, "SceneWindowTrigCheck", panel.triggerWordsCheck, 2);
    applyPlacements(skin, table);
    for (Side axis : {Side::Left, Side::Top}) {
        step("apply", [&] {
            const SkinChoicePlace choice = skinChoicePlace(skin, axis);
            place(panel.skinChooser, axis, choice.choice);
            if (choice.sliderAway) panel.skinSlider->setHostTop(kSkinSliderAwayTop);
        });
    }
    table.clear();
    addFour(table, "SceneWindowListBox", panel.sceneList);
    addFour(table, "SceneWindowSoundSlider", panel.volumeSlider, 2);
    addFour(table, "SceneWindowHueSlider", panel.hueSlider, 2);
    applyPlacements(skin, table);
    // This program's own keys: the pictures of the panel's slider rails and thumbs.
    for (Slider* s : {panel.hueSlider, panel.volumeSlider, panel.windowSizeSlider}) {
        if (!files.rail.isNull()) {
            s->setRailImage(files.rail);
            s->setRailStyle(kRailFromPicture);
        }
        if (!files.thumb.isNull()) s->setThumbImage(files.thumb);
    }
}

void SkinEngine::applyChatWindowKeys(const std::string& skin) {
    ChatWindow& chat = chatWindow();
    auto normalState = [&chat] { return !(chat.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)); };
    auto sizeKey = [&](const char* key, bool width) {
        step("apply", [&] {
            auto value = skinValue(skin, key);
            if (!value) return;
            // A value that does not convert leaves the size as it is.
            const int size = chatWindowPixels(*value);
            if (!normalState()) return;
            if (width) chat.resize(size, chat.height());
            else chat.resize(chat.width(), size);
            chat.placedBySkin = true;
            if (!chatPicture_.isNull()) shapeWindow(&chat, chatPicture_);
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
    applyPlacements(skin, table, [&chat] { chat.placedBySkin = true; });
}

void SkinEngine::applyConsoleKeys(const SkinFiles& files) {
    const std::string& skin = files.text;
    MainWindow& main = mainWindow();
    if (chat::MainChatControls* controls = chat::mainChatControls()) {
        if (!files.thinking.isNull()) controls->thinkingPicture = QPixmap::fromImage(files.thinking);
        if (!files.paused.isNull()) controls->pausedPicture = QPixmap::fromImage(files.paused);
    }
    std::vector<Placement> table;
    addFour(table, "ConsoleBorder", main.chatPanel);
    addFour(table, "ConsoleRButton", main.replaceReplyPicture);
    addFour(table, "Console!Button", main.thinkingPicture);
    addFour(table, "ConsolePauseButton", main.idleTalkPausePicture);
    addFour(table, "ConsoleZuvaText", main.repliesBox);
    addFour(table, "ConsoleUserText", main.inputBox, 3);
    // A skin gives the typed box no height: it keeps the window's own one-line height, which the
    // skins' consoles are drawn for, not the taller one of the layout without a skin.
    step("apply", [&] {
        if (skinValue(skin, "ConsoleUserTextY=")) main.inputBox->resize(main.inputBox->width(), kTypedBoxHeight);
    });
    applyPlacements(skin, table);
    // The skin's place is the one in the usual window; in a larger one the panel keeps its distance
    // from the window's foot and middle.
    step("apply", [&] {
        // A key the skin lacks leaves that axis where the panel stood in the usual window.
        const bool keyedX = skinValue(skin, "ConsoleBorderX=").has_value(), keyedY = skinValue(skin, "ConsoleBorderY=").has_value();
        if (!keyedX && !keyedY && !main.chatPanelInUsualWindow()) return;
        const QPoint before = main.chatPanelInUsualWindow().value_or(main.chatPanel->pos());
        main.placeChatPanelAt({keyedX ? main.chatPanel->x() : before.x(), keyedY ? main.chatPanel->y() : before.y()});
    });
}

void SkinEngine::refitMainWindow() {
    auto& v = programState();
    MainWindow& main = mainWindow();
    // Until the user picks a skin in the panel, the skin in use is the one to fit.
    const std::string& name = v.chosenSkinName.empty() ? v.currentSkinName : v.chosenSkinName;
    std::optional<SkinFiles> skin = readSkin(skinPath(name)).skin;
    if (!skin) skin = readSkin(inUse_).skin;
    if (!skin) {
        // Without any skin the windows' own layout follows the new size; a skin on show whose
        // files can no longer be read keeps its picture, fitted to the new size.
        if (inUse_.empty()) main.applyBuiltInLayout();
        else if (!mainSource_.isNull()) showMainPicture(mainSource_);
        return;
    }
    QImage picture = skin->main;
    if (auto file = skinValue(skin->text, "MainWindowImage=")) mainWindowImageFile = *file;
    else if (!mainWindowImageFile.empty()) picture = skinPicture(mainWindowImageFile);
    applyMainWindowKeys(skin->text);
    if (!picture.isNull()) showMainPicture(picture);
}

// The hue leaves the mask colour alone, so the windows keep their outlines and are not cut again.
void SkinEngine::changeHue(int hue) {
    lastHue = hue;
    if (!mainWindowImageFile.empty() && !mainPicture_.isNull())
        step("changeHue", [&] { setSkinBackground(&mainWindow(), huedPicture(mainPicture_, hue)); });
    if (ChatWindow* chat = formIfLoaded<ChatWindow>(); chat && !chatWindowImageFile.empty() && !chatPicture_.isNull())
        step("changeHue", [&] { setSkinBackground(chat, huedPicture(chatPicture_, hue)); });
    if (!panelImageFile.empty() && !panelPicture_.isNull())
        step("changeHue", [&] { setSkinBackground(&scenesPanel(), huedPicture(panelPicture_, hue)); });
    if (!consoleBorderImageFile.empty() && !consolePicture_.isNull())
        step("changeHue", [&] { mainWindow().chatPanel->setPixmap(QPixmap::fromImage(huedPicture(consolePicture_, hue))); });
}

[[maybe_unused]] const bool applyProgramSkinHandedIn = applyProgramSkin.handIn([](const std::string& skinName) { skinEngine().apply(skinName); });
[[maybe_unused]] const bool refitProgramSkinHandedIn = refitProgramSkin.handIn([]() { skinEngine().refitMainWindow(); });
[[maybe_unused]] const bool changeProgramSkinHueHandedIn = changeProgramSkinHue.handIn([](int hue) { skinEngine().changeHue(hue); });

}  // namespace zv
