// The hidden window that carries the main window's popup menu of tools, Menu1: nineteen items that
// open the tool windows, full-screen chat, the three 3D views, the detached chat window and help.
#pragma once

#include <string>
#include <vector>

#include "controls/popup_menu.h"
#include "platform/form.h"

// What the menu's items do outside the menu window: show a window, start a 3D view or full-screen
// chat, open a document. The program's own services act on the real windows; tests record.
class MainMenuServices {
public:
    virtual ~MainMenuServices() = default;
    // Shows a window (by its name, "POptions") modeless, loading it first; with an owner name the
    // owner's window owns it.
    virtual void show(const std::string& window, const std::string& owner = {}) = 0;
    virtual void load3DScene() = 0;
    virtual void initFullscreen3d() = 0;
    virtual void loadFullScene() = 0;
    virtual void openBrowser(const std::string& target) = 0;
};

class MainMenu : public zv::Form {
    Q_OBJECT
public:
    MainMenu();

    struct Item {
        const char* name;     // "mnuMainOptions"; the handler is name + "_Click"
        const char* caption;  // "Main Options"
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
    void onSceneManagerChosen();
    void onHelpChosen();

    // nullptr returns to the program's own services. The caller keeps ownership.
    static void setServices(MainMenuServices* services);
    static MainMenuServices& services();
};

MainMenu& mainMenu();

// Tells the user that a window or tool named by caption is not part of this version yet.
void windowNotAvailable(const std::string& caption);
