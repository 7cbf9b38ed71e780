// The hidden window that carries the main window's popup menu of tools: nineteen items that open
// the tool windows, full-screen chat, the three 3D views, the detached chat window and help.
#pragma once

#include <string>
#include <vector>

#include "controls/popup_menu.h"
#include "shell/menu_services.h"
#include "platform/form.h"

class MainMenu : public zv::Form {
    Q_OBJECT
public:
    MainMenu();

    struct Item {
        const char* handlerName;  // "onOptionsChosen"
        const char* caption;      // "Main Options"
    };
    // The items in menu order.
    static const std::vector<Item>& menuItems();

    zv::DynamicPopupMenu* popupMenu;

    // Pops the menu up at the pointer; returns after it has closed and the chosen item ran.
    void popUp();
    // Runs the handler of the item with that caption (inside the error report); an unknown caption
    // (a dismissed menu) does nothing.
    void runItem(const std::string& caption);

    void onOptionsChosen();
    void onFullscreenChosen();
    void onMindTuningChosen();
    void onAwarenessChosen();
    void onNewsChosen();
    void onRoom3dChosen();
    void onTalkingHead3dChosen();
    void onAddOnWordDataChosen();
    void onChoosePersonalityChosen();
    void onNewPersonalityChosen();
    void onDreamPortalChosen();
    void onDetachChatChosen();
    void onMagicBallChosen();
    void onReplyRulesChosen();
    void onSpellCheckerChosen();
    void onReadTextFileChosen();
    void onChatLogChosen();
    void onScenesPanelChosen();
    void onHelpChosen();

    // nullptr returns to the program's own services. The caller keeps ownership.
    static void setServices(MainMenuServices* services);
    static MainMenuServices& services();
};

MainMenu& mainMenu();
