/*
 * Shows the main popup menu and carries out the chosen command. One table pairs each item with its
 * handler: popupMenu1 joins the captions into a list, the popup gives back a caption, and runItem
 * finds that caption in the table and calls its handler. Most handlers only ask services() for a
 * window by name, so a replacement set through setServices can take over those actions. The
 * built-in services open the windows that exist here and tell the user about features that do not.
 * Commands for the 3D views also set the shared mode and render flags in Module3D::vars().
 */
#include "startup/main_menus.h"

#include <map>

#include "3d/module3d.h"
#include "balls/ball_props.h"
#include "chat/chat_windows.h"
#include "chat/isay.h"
#include "personality/tuning_windows.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "skins/chat_window.h"
#include "skins/scene_manager.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/options.h"

namespace {

using Handler = void (MainMenus::*)();

// The item carries the handler's base name, used in failure reports, and the caption, which is
// both what the user sees and the key runItem searches for.
struct ItemHandler {
    MainMenus::Item item;
    Handler handler;
};

// Row order is menu order. Captions must be unique, because runItem takes the first match, and
// free of commas, because popupMenu1 uses the comma as separator.
const std::vector<ItemHandler>& itemTable() {
    static const std::vector<ItemHandler> table = {
        {{"mnuMainOptions", "Main Options"}, &MainMenus::mnuMainOptions_Click},
        {{"mnuFullscreen", "Go Fullscreen"}, &MainMenus::mnuFullscreen_Click},
        {{"mnuPRO", "PRO"}, &MainMenus::mnuPRO_Click},
        {{"mnuAwareness", "Awareness"}, &MainMenus::mnuAwareness_Click},
        {{"News1", "News"}, &MainMenus::News1_Click},
        {{"mnuZuva3D", "Zuva 3D"}, &MainMenus::mnuZuva3D_Click},
        {{"Launch3D", "Heads 3D"}, &MainMenus::Launch3D_Click},
        {{"mnuViriradEviv", "Virirad Eviv"}, &MainMenus::mnuViriradEviv_Click},
        {{"mnuChoosePersonality", "Choose Personality"}, &MainMenus::mnuChoosePersonality_Click},
        {{"mnuNewPersonality", "New Personality"}, &MainMenus::mnuNewPersonality_Click},
        {{"mnuZuvaLand", "Dream Portal"}, &MainMenus::mnuZuvaLand_Click},
        {{"mnuChatWindow", "Detach Chat Window"}, &MainMenus::mnuChatWindow_Click},
        {{"mnuMagicBall", "Magic Ball"}, &MainMenus::mnuMagicBall_Click},
        {{"ISayMenu", "I Say You Say"}, &MainMenus::ISayMenu_Click},
        {{"mnuSpell", "SpellChecker"}, &MainMenus::mnuSpell_Click},
        {{"mnuReadText", "Read Text File"}, &MainMenus::mnuReadText_Click},
        {{"mnuChatLog", "Chat Log"}, &MainMenus::mnuChatLog_Click},
        {{"mnuSceneManager", "Scene Manager"}, &MainMenus::mnuSceneManager_Click},
        {{"mnuHelp", "Help"}, &MainMenus::mnuHelp_Click},
    };
    return table;
}

// The windows of this version that the menu can show, by name.
zv::Form* builtWindow(const std::string& name) {
    // The map holds accessor functions, not windows, so building it creates none of them; only the
    // accessor of the requested name is called.
    static const std::map<std::string, zv::Form& (*)()> windows = {
        {"POptions", [] () -> zv::Form& { return pOptions(); }},
        {"MindEd", [] () -> zv::Form& { return mindEd(); }},
        {"ViriradEviv", [] () -> zv::Form& { return viriradEviv(); }},
        {"LoadPersonality", [] () -> zv::Form& { return loadPersonality(); }},
        {"BallProps", [] () -> zv::Form& { return ballProps(); }},
        {"ISay", [] () -> zv::Form& { return iSay(); }},
        {"Spellchecker", [] () -> zv::Form& { return spellchecker(); }},
        {"ChatLog", [] () -> zv::Form& { return chatLog(); }},
        {"SceneManager", [] () -> zv::Form& { return sceneManager(); }},
        {"ChatWindow", [] () -> zv::Form& { return chatWindow(); }},
    };
    auto it = windows.find(name);
    // An unknown name gives null, which show() takes as the sign to look for a message instead.
    return it == windows.end() ? nullptr : &it->second();
}

// Answers from names alone, without calling an accessor, so asking about an owner does not bring
// its window into being. The list must be kept the same as the map in builtWindow.
bool isBuilt(const std::string& name) {
    static const char* const names[] = {"POptions", "MindEd", "ViriradEviv", "LoadPersonality", "BallProps",
                                        "ISay", "Spellchecker", "ChatLog", "SceneManager", "ChatWindow"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The program's own services over the windows this version has. The 3D views and full-screen chat
// are not part of it yet: asking for them says so once, and leaves no flag claiming they run.
class ProgramMenuServices : public MainMenuServices {
public:
    // Opens a window that exists, or else tells the user when the name has a message. Other names,
    // such as Zuva3D or Main3d, pass silently, because their commands go on to load3DScene, which
    // does the telling. Launch3D_Click therefore produces one message, not one for each of its
    // windows.
    void show(const std::string& window, const std::string& owner) override {
        if (!owner.empty() && !isBuilt(owner)) return;  // its owner's view is not there to serve
        if (zv::Form* form = builtWindow(window)) {
            form->show();
            // A window that is already open may lie under others, and show() alone would not bring
            // it forward.
            form->raise();
            return;
        }
        // The key is the window's internal name and the value is the wording for the user:
        // ZuvaNews is announced as News.
        static const std::map<std::string, std::string> captions = {
            {"Awareness", "Awareness"}, {"ZuvaNews", "News"}, {"NewPers", "New Personality"},
            {"ReadText", "Read Text File"}};
        if (auto it = captions.find(window); it != captions.end()) windowNotAvailable(it->second);
        if (window == "FullScreenInfo") fullscreenNotAvailable();
    }
    void load3DScene() override { windowNotAvailable("The 3D view"); }
    void initFullscreen3d() override { fullscreenNotAvailable(); }
    void loadFullScene() override { fullscreenNotAvailable(); }
    void openBrowser(const std::string& target) override { Module1::OpenBrowser(target); }

private:
    static void fullscreenNotAvailable() {
        // Undoes the flag mnuFullscreen_Click set. It is cleared before the message appears, so
        // once the menu command is over Image3_MouseUp finds it false and may restart a render
        // loop.
        Module1::vars().FullscreenOn = false;
        windowNotAvailable("Full-screen chat");
    }
};

// Null means the built-in services are used. The pointer is not owned here, so an installed object
// must outlive its use or be removed with setServices(nullptr).
MainMenuServices* installedServices = nullptr;

}  // namespace

void windowNotAvailable(const std::string& caption) {
    zv::msgBox(caption + " is not available in this version.", zv::MsgButtons::Ok, zv::kProgramTitle,
               zv::MsgIcon::Information);
}

MainMenus& mainMenus() { return zv::form<MainMenus>(); }

MainMenus::MainMenus() : zv::Form("MainMenus") {
    setWindowTitle("menus");
    Menu1 = new zv::DynamicPopupMenu(this);
}

// Derived from the handler table, so the menu cannot list an item that has no handler. The copy is
// made once, on the first call.
const std::vector<MainMenus::Item>& MainMenus::menuItems() {
    static const std::vector<Item> items = [] {
        std::vector<Item> list;
        for (const ItemHandler& h : itemTable()) list.push_back(h.item);
        return list;
    }();
    return items;
}

void MainMenus::setServices(MainMenuServices* services) { installedServices = services; }

// Looked up afresh on each call, so a change through setServices takes effect from the next
// request.
MainMenuServices& MainMenus::services() {
    static ProgramMenuServices program;
    return installedServices ? *installedServices : program;
}

// Builds a list such as "Main Options,Go Fullscreen,PRO", with no comma before the first caption,
// and runs the choice before returning. Image3_MouseUp depends on that order when it reads the
// flags afterwards.
void MainMenus::popupMenu1() {
    std::string list;
    for (const Item& item : menuItems()) list += (list.empty() ? "" : ",") + std::string(item.caption);
    runItem(Menu1->Popup(list));
}

// The caption must match exactly. One that is in no row, such as an empty string, runs nothing.
void MainMenus::runItem(const std::string& caption) {
    for (const ItemHandler& h : itemTable()) {
        if (caption != h.item.caption) continue;
        // The failure report is named after the handler, for example mnuPRO_Click.
        zv::guarded("MainMenus", std::string(h.item.name) + "_Click", [this, &h] { (this->*h.handler)(); });
        return;
    }
}

void MainMenus::mnuMainOptions_Click() { services().show("POptions"); }

// The render loop is stopped and FullscreenOn raised before any service is called, so a service
// that cannot go full screen is able to lower the flag again.
void MainMenus::mnuFullscreen_Click() {
    auto& v = Module1::vars();
    Module3D::vars().RenderLoopOn = false;
    v.FullscreenOn = true;
    // Users who turned the information window off go straight on: to the scene if the 3D engine is
    // ready, otherwise to its initialisation. The others get the information window first.
    if (v.DoNotShowFullscreenInfo) {
        if (Module3D::vars().Engine3DReady) services().loadFullScene();
        else services().initFullscreen3d();
    } else {
        services().show("FullScreenInfo");
    }
}

void MainMenus::mnuPRO_Click() { services().show("MindEd"); }
void MainMenus::mnuAwareness_Click() { services().show("Awareness"); }
void MainMenus::News1_Click() { services().show("ZuvaNews"); }

void MainMenus::mnuZuva3D_Click() {
    // Until start-up is done the 3D commands do nothing at all.
    if (!Module1::vars().StartupDone) return;
    auto& d = Module3D::vars();
    services().show("Zuva3D");
    d.Scene3DMode = "zuva3d";
    d.RenderLoopOn = true;
    // A scene that is already running is not loaded again; the new mode and the render flag are
    // enough.
    if (!d.Scene3DStarted) services().load3DScene();
}

void MainMenus::Launch3D_Click() {
    if (!Module1::vars().StartupDone) return;
    auto& d = Module3D::vars();
    // Options3D and the chat window name Main3d as their owner, so the built-in services skip both
    // while Main3d does not exist, and no chat window opens for a missing view.
    services().show("Options3D", "Main3d");
    services().show("Main3d");
    services().show("ChatWindow", "Main3d");
    d.Scene3DMode = "mainmenu";
    d.RenderLoopOn = true;
    // Loads whether or not a scene has started, unlike the Zuva3D and ZuvaLand commands.
    services().load3DScene();
}

void MainMenus::mnuViriradEviv_Click() { services().show("ViriradEviv"); }
void MainMenus::mnuChoosePersonality_Click() { services().show("LoadPersonality"); }
void MainMenus::mnuNewPersonality_Click() { services().show("NewPers"); }

// Follows the same path as mnuZuva3D_Click, with its own window and mode, after a version message.
void MainMenus::mnuZuvaLand_Click() {
    if (!Module1::vars().StartupDone) return;
    auto& d = Module3D::vars();
    zv::msgBox("ZuvaLand v1.01");
    services().show("SubMind");
    d.Scene3DMode = "zuvaland";
    d.RenderLoopOn = true;
    if (!d.Scene3DStarted) services().load3DScene();
}

void MainMenus::mnuChatWindow_Click() {
    MainInterface& main = mainInterface();
    ChatWindow& chat = chatWindow();
    if (chat.isVisible()) {
        chat.hide();
        // Each control is shown by name because Qt does not show a child that was itself hidden
        // when only its parent is shown again.
        for (QWidget* w : main.chatPanelControls()) w->setVisible(true);
        main.Text1->setPlainText(chat.Text1->toPlainText());
        main.Text2->setPlainText(chat.Text2->toPlainText());
        // The unsent input has just moved to the main window, so it is cleared here and does not
        // stay in two places. The replies are only copied.
        chat.Text2->clear();
        // Carries over family, point size and text colour only; weight, slant and the other
        // palette colours of the target box stay as they were.
        auto fontFrom = [](QPlainTextEdit* to, const QPlainTextEdit* from) {
            QFont font = to->font();
            font.setFamily(from->font().family());
            font.setPointSizeF(from->font().pointSizeF());
            to->setFont(font);
            QPalette p = to->palette();
            p.setColor(QPalette::Text, from->palette().color(QPalette::Text));
            to->setPalette(p);
        };
        fontFrom(chat.Text1, main.Text1);
        fontFrom(chat.Text2, main.Text2);
    }
    if (!chat.isVisible()) chat.detachFrom(main);
}

void MainMenus::mnuMagicBall_Click() { services().show("BallProps"); }
void MainMenus::ISayMenu_Click() { services().show("ISay"); }
void MainMenus::mnuSpell_Click() { services().show("Spellchecker"); }
void MainMenus::mnuReadText_Click() { services().show("ReadText"); }
void MainMenus::mnuChatLog_Click() { services().show("ChatLog"); }
void MainMenus::mnuSceneManager_Click() { services().show("SceneManager"); }

void MainMenus::mnuHelp_Click() {
    // The help document is a data-relative path; the browser helper joins it to the data folder.
    services().openBrowser("Docs\\Docs.html");
}
