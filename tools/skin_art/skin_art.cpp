// Draws the bundled skins into a data folder tree at build time: Skins\<name>.skn with its
// pictures beside it, lossless (PNG), pure magenta outside each window's shape.
//
// Usage: zv_skin_art <data folder>   (needs a platform for the painted labels; offscreen serves)

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

#include "skin_layout.h"
#include "skin_pictures.h"

namespace {

using namespace zv::skinart;

void saveOrThrow(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

// The skin file's text: one key a line, every line ending in CR LF (the last one too, or its
// key would not be read).
class SkinText {
public:
    void line(const std::string& key, const std::string& value) { text_ += key + value + "\r\n"; }
    void number(const std::string& key, int value) { line(key, std::to_string(value)); }
    void four(const std::string& prefix, const QRect& r, bool height = true) {
        number(prefix + "X=", r.x());
        number(prefix + "Y=", r.y());
        number(prefix + "Width=", r.width());
        if (height) number(prefix + "Height=", r.height());
    }
    void two(const std::string& prefix, const QRect& r) {
        number(prefix + "X=", r.x());
        number(prefix + "Y=", r.y());
    }
    void save(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text_.data(), qint64(text_.size())) != qint64(text_.size()))
            throw std::runtime_error("cannot write " + path.toStdString());
    }

private:
    std::string text_;
};

void writeSkin(const QString& folder, const std::string& name, const SkinColours& c) {
    const QString base = folder + "/" + QString::fromStdString(name);
    const std::string file = name + "-";
    saveOrThrow(mainWindowPicture(c), base + "-main.png");
    saveOrThrow(chatWindowPicture(c), base + "-chat.png");
    saveOrThrow(panelPicture(c), base + "-panel.png");
    saveOrThrow(consolePicture(c), base + "-console.png");
    saveOrThrow(thinkingActivePicture(c), base + "-thinking.png");
    saveOrThrow(pauseActivePicture(c), base + "-paused.png");
    saveOrThrow(sliderRailPicture(c), base + "-rail.png");
    saveOrThrow(sliderThumbPicture(c), base + "-thumb.png");

    SkinText s;
    s.line("Skin=", name);
    s.line("MainWindowImage=", file + "main.png");
    s.line("ChatWindowImage=", file + "chat.png");
    s.line("SceneWindowImage=", file + "panel.png");
    s.line("ConsoleBorderImage=", file + "console.png");
    s.number("MainPicWidth=", 607);
    s.number("MainPicHeight=", 434);
    s.four("MainWindowMenu", kMainMenu);
    s.four("MainWindowMinimizeButton", kMainMinimise);
    s.four("MainWindowExitButton", kMainClose);
    // The panel's size is given in layout units, 15 a pixel.
    s.number("SceneWindowWidth=", kPanel.width() * 15);
    s.number("SceneWindowHeight=", kPanel.height() * 15);
    // No start place: the main window takes its place on the screen only when first shown.
    s.four("SceneWindowMinimizeButton", kPanelMinimise);
    s.four("SceneWindowExitButton", kPanelClose);
    s.four("SceneWindowPropertiesButton", kPanelProperties);
    s.two("SceneWindowSoundCheck", kPanelSoundsCheck);
    s.two("SceneWindowAltCheck", kPanelAltCheck);
    s.two("SceneWindowTrigCheck", kPanelTrigCheck);
    s.two("SceneWindowComboBox", kPanelSkinChoice);
    s.four("SceneWindowListBox", kPanelList);
    s.two("SceneWindowSoundSlider", kPanelVolumeSlider);
    s.two("SceneWindowHueSlider", kPanelHueSlider);
    s.line("SceneWindowSliderRailImage=", file + "rail.png");
    s.line("SceneWindowSliderThumbImage=", file + "thumb.png");
    s.number("ChatWindowWidth=", kChatWindow.width());
    s.number("ChatWindowHeight=", kChatWindow.height());
    s.four("ChatWindowMinimizeButton", kChatMinimise);
    s.four("ChatWindowExitButton", kChatClose);
    s.four("ChatWindowRButton", kChatR);
    s.four("ChatWindow!Button", kChatThinking);
    s.four("ChatWindowPauseButton", kChatPause);
    s.four("ChatWindowZuvaText", kChatReplies);
    s.four("ChatWindowUserText", kChatInput);
    s.line("Console!ButtonActiveImage=", file + "thinking.png");
    s.line("ConsolePauseButtonActiveImage=", file + "paused.png");
    s.four("ConsoleBorder", kConsole);
    s.four("ConsoleRButton", kConsoleR);
    s.four("Console!Button", kConsoleThinking);
    s.four("ConsolePauseButton", kConsolePause);
    s.four("ConsoleZuvaText", kConsoleReplies);
    s.four("ConsoleUserText", kConsoleInput, false);
    s.save(base + ".skn");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zv_skin_art <data folder>\n";
        return 2;
    }
    QGuiApplication app(argc, argv);
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]) + "/Skins";
        if (!QDir().mkpath(folder)) throw std::runtime_error("cannot make " + folder.toStdString());
        // The default skin in the program's blues, and a warm one.
        writeSkin(folder, "Zuva",
                  {QColor(0x3A, 0x6E, 0xA5), QColor(0x16, 0x2E, 0x4F), QColor(0x0B, 0x17, 0x2A), QColor(0x5B, 0x9B, 0xD5),
                   QColor(0xFF, 0xD8, 0x4A), QColor(0xF2, 0xF6, 0xFF)});
        writeSkin(folder, "Ember",
                  {QColor(0xB0, 0x5A, 0x2A), QColor(0x4A, 0x1C, 0x10), QColor(0x24, 0x0C, 0x06), QColor(0xD9, 0x8B, 0x3F),
                   QColor(0x8C, 0xF0, 0x6A), QColor(0xFF, 0xF1, 0xDC)});
    } catch (const std::exception& e) {
        std::cerr << "zv_skin_art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
