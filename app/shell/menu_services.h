// What the menu's items do outside the menu window: show a window, start a 3D view or full-screen
// chat, open a document. The program's own services act on the real windows; tests record.
#pragma once

#include <optional>
#include <string>

#include "shell/menu_windows.h"

class MainMenuServices {
public:
    virtual ~MainMenuServices() = default;
    // Shows a window modeless, loading it first; with an owner, the owner's window owns it.
    virtual void show(MenuWindow window, std::optional<MenuWindow> owner = std::nullopt) = 0;
    virtual void load3DScene() = 0;
    // Whether the 3D room has been built this run.
    virtual bool roomBuilt() = 0;
    // Whether full-screen chat's one-time set-up has run in this run.
    virtual bool fullscreenReady() = 0;
    virtual void initFullscreen3d() = 0;
    virtual void loadFullScene() = 0;
    virtual void openBrowser(const std::string& target) = 0;
};

// The services over the windows this version has.
MainMenuServices& programMenuServices();
