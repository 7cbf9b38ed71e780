/*
 * Turns a chosen menu caption into a call on a MainMenu handler, which acts through a replaceable
 * set of services. One table pairs an item's name and caption with its handler: popUp joins the
 * captions into a list, the popup returns the chosen one, and runItem looks it up in the same
 * table. The default services show the windows this version has and tell the user about others.
 * The full-screen and 3D handlers also write flags shared through threeDState() and mainWindow(),
 * and full screen must set its flag before calling a service that may clear it.
 */
#include "balls/magic_ball_window.h"
#include "personality/add_on_data_window.h"
#include "personality/mind_tuning_window.h"
#include "personality/personality_chooser.h"
#include "menu/main_menu.h"

#include <map>

#include "3d/dream_view_window.h"
#include "3d/talking_head_window.h"
#include "3d/three_d_state.h"
#include "balls/magic_ball_window.h"
#include "chat/chat_log_window.h"
#include "chat/chat_window.h"
#include "chat/reply_rules_window.h"
#include "chat/spelling_corrections_window.h"
#include "platform/browser.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/qttext.h"
#include "chat/chat_window.h"
#include "program/program_state.h"
#include "scenes/scenes_panel.h"
#include "main_window/main_window.h"
#include "options/options_window.h"

namespace {

using Handler = void (MainMenu::*)();

// An item together with the member function that runs it. The pointer carries no object, so
// runItem supplies the MainMenu it is called on.
struct ItemHandler {
    MainMenu::Item item;
    Handler handler;
};

// The single source for the menu's order, captions and handlers. The table is built on the first
// call and then stays in place, so references to its entries remain valid. Captions serve as
// lookup keys: a second item with the same caption would never run, because runItem stops at the
// first match.
const std::vector<ItemHandler>& itemTable() {
    static const std::vector<ItemHandler> table = {
        {{"mnuMainOptions", "Main Options"}, &MainMenu::onOptionsChosen},
        {{"mnuFullscreen", "Go Fullscreen"}, &MainMenu::onFullscreenChosen},
        {{"mnuPRO", "PRO"}, &MainMenu::onMindTuningChosen},
        {{"mnuAwareness", "Awareness"}, &MainMenu::onAwarenessChosen},
        {{"News1", "News"}, &MainMenu::onNewsChosen},
        {{"mnuZuva3D", "Zuva 3D"}, &MainMenu::onRoom3dChosen},
        {{"Launch3D", "Heads 3D"}, &MainMenu::onTalkingHead3dChosen},
        {{"mnuViriradEviv", "Virirad Eviv"}, &MainMenu::onAddOnWordDataChosen},
        {{"mnuChoosePersonality", "Choose Personality"}, &MainMenu::onChoosePersonalityChosen},
        {{"mnuNewPersonality", "New Personality"}, &MainMenu::onNewPersonalityChosen},
        {{"mnuZuvaLand", "Dream Portal"}, &MainMenu::onDreamPortalChosen},
        {{"mnuChatWindow", "Detach Chat Window"}, &MainMenu::onDetachChatChosen},
        {{"mnuMagicBall", "Magic Ball"}, &MainMenu::onMagicBallChosen},
        {{"ISayMenu", "I Say You Say"}, &MainMenu::onReplyRulesChosen},
        {{"mnuSpell", "SpellChecker"}, &MainMenu::onSpellCheckerChosen},
        {{"mnuReadText", "Read Text File"}, &MainMenu::onReadTextFileChosen},
        {{"mnuChatLog", "Chat Log"}, &MainMenu::onChatLogChosen},
        {{"mnuSceneManager", "Scene Manager"}, &MainMenu::onSceneManagerChosen},
        {{"mnuHelp", "Help"}, &MainMenu::onHelpChosen},
    };
    return table;
}

// The windows of this version that the menu can show, by name.
zv::Form* builtWindow(const std::string& name) {
    // The map holds functions rather than windows, so building it loads nothing; a window is
    // fetched only when its name is looked up.
    static const std::map<std::string, zv::Form& (*)()> windows = {
        {"POptions", [] () -> zv::Form& { return optionsWindow(); }},
        {"MindEd", [] () -> zv::Form& { return mindTuningWindow(); }},
        {"ViriradEviv", [] () -> zv::Form& { return addOnDataWindow(); }},
        {"LoadPersonality", [] () -> zv::Form& { return personalityChooser(); }},
        {"BallProps", [] () -> zv::Form& { return magicBallWindow(); }},
        {"ISay", [] () -> zv::Form& { return replyRulesWindow(); }},
        {"Spellchecker", [] () -> zv::Form& { return spellingCorrectionsWindow(); }},
        {"ChatLog", [] () -> zv::Form& { return chatLogWindow(); }},
        {"SceneManager", [] () -> zv::Form& { return scenesPanel(); }},
        {"ChatWindow", [] () -> zv::Form& { return chatWindow(); }},
    };
    auto it = windows.find(name);
    // An unknown name, such as "ZuvaNews", gives nullptr, the cue for show to look for a message
    // instead.
    return it == windows.end() ? nullptr : &it->second();
}

// Answers from the name alone, without fetching the window as builtWindow does. These ten names
// are the keys of the map in builtWindow; a window added only there would still be treated as
// missing when it is named as an owner.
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
    // Checks the owner, then looks for a real window, then for a message. show("ChatWindow",
    // "Main3d") stops at the first test because Main3d is not built, although ChatWindow is.
    // show("ZuvaNews") finds no window and reports "News". A name with neither window nor caption,
    // such as "Zuva3D", passes silently; load3DScene carries the message for the 3D views.
    void show(const std::string& window, const std::string& owner) override {
        if (!owner.empty() && !isBuilt(owner)) return;  // its owner's view is not there to serve
        if (zv::Form* form = builtWindow(window)) {
            form->show();
            // Showing a window that is already visible does not change its stacking order, so it
            // is raised as well.
            form->raise();
            return;
        }
        static const std::map<std::string, std::string> captions = {
            {"Awareness", "Awareness"}, {"ZuvaNews", "News"}, {"NewPers", "New Personality"},
            {"ReadText", "Read Text File"}};
        if (auto it = captions.find(window); it != captions.end()) windowNotAvailable(it->second);
        // Kept out of the caption map because this refusal must also clear the full-screen flag.
        if (window == "FullScreenInfo") fullscreenNotAvailable();
    }
    void load3DScene() override { windowNotAvailable("The 3D view"); }
    void initFullscreen3d() override { fullscreenNotAvailable(); }
    void loadFullScene() override { fullscreenNotAvailable(); }
    void openBrowser(const std::string& target) override { zv::openInBrowser(target, zv::programState().dataFolder); }

private:
    // Clears the flag first, so the main window no longer counts as full screen by the time the
    // message appears.
    static void fullscreenNotAvailable() {
        mainWindow().setFullscreenOn(false);
        windowNotAvailable("Full-screen chat");
    }
};

// Null selects the program's own services. Installed services must live until they are replaced
// here, since only their address is kept.
MainMenuServices* installedServices = nullptr;

}  // namespace

void windowNotAvailable(const std::string& caption) {
    zv::showMessage(caption + " is not available in this version.", zv::MessageButtons::Ok, zv::kProgramTitle,
               zv::MessageIcon::Information);
}

MainMenu& mainMenu() { return zv::form<MainMenu>(); }

MainMenu::MainMenu() : zv::Form("MainMenus") {
    setWindowTitle("menus");
    popupMenu = new zv::DynamicPopupMenu(this);
}

const std::vector<MainMenu::Item>& MainMenu::menuItems() {
    // Copied out of the table once, in table order. The items point to string literals, which last
    // for the whole run.
    static const std::vector<Item> items = [] {
        std::vector<Item> list;
        for (const ItemHandler& h : itemTable()) list.push_back(h.item);
        return list;
    }();
    return items;
}

void MainMenu::setServices(MainMenuServices* services) { installedServices = services; }

MainMenuServices& MainMenu::services() {
    // The choice is made at each call, so setServices takes effect from the next request on.
    static ProgramMenuServices program;
    return installedServices ? *installedServices : program;
}

void MainMenu::popUp() {
    std::string list;
    // Builds "Main Options,Go Fullscreen,PRO" and so on, with no leading comma. The comma
    // separates items, so a caption must not contain one.
    for (const Item& item : menuItems()) list += (list.empty() ? "" : ",") + std::string(item.caption);
    runItem(popupMenu->chooseFrom(list));
}

void MainMenu::runItem(const std::string& caption) {
    for (const ItemHandler& h : itemTable()) {
        if (caption != h.item.caption) continue;
        // The item's name gives the label for the error report, such as "mnuHelp_Click".
        zv::guarded("MainMenus", std::string(h.item.name) + "_Click", [this, &h] { (this->*h.handler)(); });
        return;
    }
}

void MainMenu::onOptionsChosen() { services().show("POptions"); }

// Stops the render loop and sets the flag before asking for a service, because the program's own
// services answer by clearing the flag; setting it afterwards would leave it on with nothing
// running. With hideFullscreenInfo set, the information window is skipped and engineReady decides
// between loading the scene and initialising first.
void MainMenu::onFullscreenChosen() {
    threeDState().renderLoopOn = false;
    mainWindow().setFullscreenOn(true);
    if (zv::programState().hideFullscreenInfo) {
        if (threeDState().engineReady) services().loadFullScene();
        else services().initFullscreen3d();
    } else {
        services().show("FullScreenInfo");
    }
}

void MainMenu::onMindTuningChosen() { services().show("MindEd"); }
void MainMenu::onAwarenessChosen() { services().show("Awareness"); }
void MainMenu::onNewsChosen() { services().show("ZuvaNews"); }

// Does nothing until start-up is done. The view name and loop flag are set before load3DScene, so
// they are in place when loading begins, and a view that has already started is not loaded again.
void MainMenu::onRoom3dChosen() {
    if (!zv::programState().startupDone) return;
    auto& d = threeDState();
    services().show("Zuva3D");
    d.viewToStart = "zuva3d";
    d.renderLoopOn = true;
    if (!d.viewStarted) services().load3DScene();
}

// Unlike the other two 3D handlers, this one calls load3DScene even when a view has started. The
// options and chat windows name Main3d as their owner, so the program's own services drop both
// requests and the user gets a single message, from load3DScene.
void MainMenu::onTalkingHead3dChosen() {
    if (!zv::programState().startupDone) return;
    auto& d = threeDState();
    services().show("Options3D", "Main3d");
    services().show("Main3d");
    services().show("ChatWindow", "Main3d");
    d.viewToStart = "mainmenu";
    d.renderLoopOn = true;
    services().load3DScene();
}

void MainMenu::onAddOnWordDataChosen() { services().show("ViriradEviv"); }
void MainMenu::onChoosePersonalityChosen() { services().show("LoadPersonality"); }
void MainMenu::onNewPersonalityChosen() { services().show("NewPers"); }

// Follows the order of onRoom3dChosen, with a message box ahead of the window request.
void MainMenu::onDreamPortalChosen() {
    if (!zv::programState().startupDone) return;
    auto& d = threeDState();
    zv::showMessage("ZuvaLand v1.01");
    services().show("SubMind");
    d.viewToStart = "zuvaland";
    d.renderLoopOn = true;
    if (!d.viewStarted) services().load3DScene();
}

void MainMenu::onDetachChatChosen() {
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    if (chat.isVisible()) {
        chat.hide();
        for (QWidget* w : main.chatPanelControls()) w->setVisible(true);
        main.repliesBox->setPlainText(chat.repliesBox->toPlainText());
        main.inputBox->setPlainText(chat.inputBox->toPlainText());
        chat.inputBox->clear();
        // Copies only the family, point size and text colour; the target keeps its other font
        // attributes, such as bold, and its other palette colours.
        auto fontFrom = [](QPlainTextEdit* to, const QPlainTextEdit* from) {
            QFont font = to->font();
            font.setFamily(from->font().family());
            font.setPointSizeF(from->font().pointSizeF());
            to->setFont(font);
            QPalette p = to->palette();
            p.setColor(QPalette::Text, from->palette().color(QPalette::Text));
            to->setPalette(p);
        };
        fontFrom(chat.repliesBox, main.repliesBox);
        fontFrom(chat.inputBox, main.inputBox);
    }
    if (!chat.isVisible()) chat.detachFrom(main);
}

void MainMenu::onMagicBallChosen() { services().show("BallProps"); }
void MainMenu::onReplyRulesChosen() { services().show("ISay"); }
void MainMenu::onSpellCheckerChosen() { services().show("Spellchecker"); }
void MainMenu::onReadTextFileChosen() { services().show("ReadText"); }
void MainMenu::onChatLogChosen() { services().show("ChatLog"); }
void MainMenu::onSceneManagerChosen() { services().show("SceneManager"); }

void MainMenu::onHelpChosen() {
    // The help document is a data-relative path; the browser helper joins it to the data folder.
    services().openBrowser("Docs\\Docs.html");
}
