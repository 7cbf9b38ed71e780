// The skin engine: reads a skin file (Skins\<name>.skn) and gives the main window, the scenes
// panel and the detached chat window their pictures, outlines and control places, places the chat
// console inside the main window, fits the main window's part to a new window size and turns the
// hue of every skin picture on screen. The scenes panel offers the choices; this does the work.
#pragma once

#include <QImage>
#include <string>

namespace zv {

// The property a click area carries once a skin paints it instead of its caption.
inline constexpr const char* kPaintedBySkin = "paintedBySkin";

class SkinEngine {
public:
    // Applies the skin of that name. A skin that cannot be read gives way, without a report, to
    // the first skin of the Skins folder; with no skin at all the windows keep their own layout.
    void apply(const std::string& skinName);
    // Lays the main window's picture and click areas out again for its current size, from the
    // skin chosen in the panel (the skin in use when none was chosen), at the current hue.
    void refitMainWindow();
    // Turns every skin picture on screen to that hue (0 to 100) and re-cuts the shaped windows.
    void changeHue(int hue);

    // The current skin's window pictures (empty when the skin has none) and the hue they carry.
    std::string mainWindowImageFile, chatWindowImageFile, panelImageFile, consoleBorderImageFile;
    int lastHue = 0;

private:
    bool applyFile(const std::string& path);
    void applyMainWindowKeys(const std::string& skin);
    void applyPanelKeys(const std::string& skin);
    void applyChatWindowKeys(const std::string& skin);
    void applyConsoleKeys(const std::string& skin);
    void showMainPicture();

    // The pictures as their files give them (the main window's at the window's size): every hue
    // is worked out from these, so turning the hue away and back loses nothing.
    QImage mainPicture_, chatPicture_, panelPicture_, consolePicture_;
};

SkinEngine& skinEngine();

}  // namespace zv
