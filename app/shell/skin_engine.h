// The skin engine: reads a skin file (Skins\<name>.skn) and gives the main window, the scenes
// panel and the detached chat window their pictures, outlines and control places, places the chat
// console inside the main window, fits the main window's part to a new window size and turns the
// hue of every skin picture on screen. The scenes panel offers the choices; this does the work.
#pragma once

#include <QImage>
#include <set>
#include <string>

namespace zv {

// The property a click area carries once a skin paints it instead of its caption.
inline constexpr const char* kPaintedBySkin = "paintedBySkin";
// The skin that stands in for one that cannot be used.
inline constexpr const char* kDefaultSkinName = "Zuva";

// A skin read whole before any window takes it: its text and every picture it names (a null
// picture where it names none).
struct SkinFiles {
    std::string path;
    std::string text;
    QImage main, chat, panel, console, thinking, paused, rail, thumb;
};

class SkinEngine {
public:
    // Applies the skin of that name. A skin that cannot be used (its file or one of its pictures
    // missing, unreadable, no picture or cut short) changes no window and gives way to the default
    // skin, then to the other skins of the folder; the user is told once which skin stands in and
    // why, and the stand-in's name is the one the settings keep. When no skin can be used the user
    // is told once, and the windows keep the skin they show or, before any, their own layout.
    void apply(const std::string& skinName);
    // Lays the main window's picture and click areas out again for its current size, from the
    // skin chosen in the panel (the skin in use when none was chosen, or when the chosen one
    // cannot be used), at the current hue.
    void refitMainWindow();
    // Turns every skin picture on screen to that hue (0 to 100) and re-cuts the shaped windows.
    void changeHue(int hue);

    // The current skin's window pictures (empty when the skin has none) and the hue they carry.
    std::string mainWindowImageFile, chatWindowImageFile, panelImageFile, consoleBorderImageFile;
    int lastHue = 0;

private:
    // takeName: the skin's own "Skin=" becomes the name the settings keep.
    void applySkin(const SkinFiles& skin, bool takeName);
    void applyMainWindowKeys(const std::string& skin);
    void applyPanelKeys(const SkinFiles& skin);
    void applyChatWindowKeys(const std::string& skin);
    void applyConsoleKeys(const SkinFiles& skin);
    // The stand-in on show in place of the refused skin becomes the skin in use; why, told once.
    // (refused by value: callers pass the stored name this replaces.)
    void standInFor(std::string refused, const std::string& standIn, const std::string& why);
    // The chooser and the skin a refit reads become the skin now on show.
    void nameSkinOnShow(const std::string& skinName);
    // The main-window picture as its file gives it, fitted to the window's size and hue.
    void showMainPicture(const QImage& source);

    // The pictures as their files give them (the main window's at the window's size): every hue
    // is worked out from these, so turning the hue away and back loses nothing.
    QImage mainPicture_, chatPicture_, panelPicture_, consolePicture_;
    QImage mainSource_;           // the main-window picture at its file's own size
    std::string inUse_;           // the file of the skin the windows show; empty before the first
    bool toldNoSkins_ = false;    // the user has heard that no skin can be used
    std::set<std::string> toldStandIns_;  // each refused skin and why, once the user has heard of it
};

SkinEngine& skinEngine();

}  // namespace zv
