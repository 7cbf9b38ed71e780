/*
 * Builds the popup menu's text and runs the handler that belongs to the chosen caption. One table
 * pairs captions with member functions, so the list shown and the dispatch cannot drift apart.
 * Handlers reach other windows through a replaceable services object, and those for the 3D views
 * also set the shared 3D state that says which view to start and whether the render loop may run.
 * That state is set before the scene is loaded or the loop is run.
 */
#include "shell/main_menu.h"

#include "3d/shared/three_d_state.h"
#include "chat/chat_window.h"
#include "shell/main_window.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "program/program_state.h"
#include "shell/three_d_views_wiring.h"

namespace {

constexpr const char* kMainMenuName = "MainMenu";

using Handler = void (MainMenu::*)();

struct ItemHandler {
    MainMenu::Item item;
    Handler handler;
};

// Row order is menu order. The caption doubles as the lookup key, so it has to be unique, and it
// must stay free of commas because popUp joins the captions with them.
const std::vector<ItemHandler>& itemTable() {
    static const std::vector<ItemHandler> table = {
        {{"onOptionsChosen", "Main Options"}, &MainMenu::onOptionsChosen},
        {{"onFullscreenChosen", "Go Fullscreen"}, &MainMenu::onFullscreenChosen},
        {{"onMindTuningChosen", "PRO"}, &MainMenu::onMindTuningChosen},
        {{"onAwarenessChosen", "Awareness"}, &MainMenu::onAwarenessChosen},
        {{"onNewsChosen", "News"}, &MainMenu::onNewsChosen},
        {{"onRoom3dChosen", "Zuva 3D"}, &MainMenu::onRoom3dChosen},
        {{"onTalkingHead3dChosen", "Heads 3D"}, &MainMenu::onTalkingHead3dChosen},
        {{"onAddOnWordDataChosen", "Virirad Eviv"}, &MainMenu::onAddOnWordDataChosen},
        {{"onChoosePersonalityChosen", "Choose Personality"}, &MainMenu::onChoosePersonalityChosen},
        {{"onNewPersonalityChosen", "New Personality"}, &MainMenu::onNewPersonalityChosen},
        {{"onDreamPortalChosen", "Dream Portal"}, &MainMenu::onDreamPortalChosen},
        {{"onDetachChatChosen", "Detach Chat Window"}, &MainMenu::onDetachChatChosen},
        {{"onMagicBallChosen", "Magic Ball"}, &MainMenu::onMagicBallChosen},
        {{"onReplyRulesChosen", "I Say You Say"}, &MainMenu::onReplyRulesChosen},
        {{"onSpellCheckerChosen", "SpellChecker"}, &MainMenu::onSpellCheckerChosen},
        {{"onReadTextFileChosen", "Read Text File"}, &MainMenu::onReadTextFileChosen},
        {{"onChatLogChosen", "Chat Log"}, &MainMenu::onChatLogChosen},
        {{"onScenesPanelChosen", "Scene Manager"}, &MainMenu::onScenesPanelChosen},
        {{"onHelpChosen", "Help"}, &MainMenu::onHelpChosen},
    };
    return table;
}

MainMenuServices* installedServices = nullptr;

}  // namespace

MainMenu& mainMenu() { return zv::form<MainMenu>(); }

MainMenu::MainMenu() : zv::Form(kMainMenuName) {
    setWindowTitle("menus");
    popupMenu = new zv::DynamicPopupMenu(this);
}

const std::vector<MainMenu::Item>& MainMenu::menuItems() {
    // Built once from the table at the first call. The copied items point at string literals, so
    // they stay valid for the whole run.
    static const std::vector<Item> items = [] {
        std::vector<Item> list;
        for (const ItemHandler& h : itemTable()) list.push_back(h.item);
        return list;
    }();
    return items;
}

void MainMenu::setServices(MainMenuServices* services) { installedServices = services; }

// The choice is made at each call, so a change through setServices takes effect with the next
// request.
MainMenuServices& MainMenu::services() { return installedServices ? *installedServices : programMenuServices(); }

void MainMenu::popUp() {
    std::string list;
    // The separator is left out only while the list is empty, which gives "Main Options,Go
    // Fullscreen,PRO" and so on, with no comma at the front.
    for (const Item& item : menuItems()) list += (list.empty() ? "" : ",") + std::string(item.caption);
    runItem(popupMenu->chooseFrom(list));
}

void MainMenu::runItem(const std::string& caption) {
    for (const ItemHandler& h : itemTable()) {
        // The std::string on the left makes this a comparison of text, not of pointers, and case
        // counts.
        if (caption != h.item.caption) continue;
        // Capturing the row by reference is sound because the table is static. The handler's name
        // is passed along as a string, so renaming a method means changing its row too.
        zv::guarded(kMainMenuName, h.item.handlerName, [this, &h] { (this->*h.handler)(); });
        return;
    }
}

void MainMenu::onOptionsChosen() { services().show(MenuWindow::Options); }

void MainMenu::onFullscreenChosen() {
    // The main window's onMenuReleased resumes the loop after the menu closes unless full screen
    // is on, so stopping the loop here goes together with the next line.
    threeDState().renderLoopOn = false;
    mainWindow().setFullscreenOn(true);
    // With the information window switched off, the full scene is loaded at once if full screen is
    // ready, and otherwise its 3D is initialised first. With it switched on, this handler only
    // shows that window.
    if (zv::programState().hideFullscreenInfo) {
        if (services().fullscreenReady()) services().loadFullScene();
        else services().initFullscreen3d();
    } else {
        services().show(MenuWindow::FullscreenInfo);
    }
}

void MainMenu::onMindTuningChosen() { services().show(MenuWindow::MindTuning); }
void MainMenu::onAwarenessChosen() { services().show(MenuWindow::AwarenessEditor); }
void MainMenu::onNewsChosen() { services().show(MenuWindow::News); }

void MainMenu::onRoom3dChosen() {
    // Until start-up is done the item does nothing, not even show the window. The head and dream
    // items keep the same rule.
    if (!zv::programState().startupDone) return;
    auto& d = threeDState();
    services().show(MenuWindow::Room3d);
    // Set before load3DScene, which takes no argument telling it which view is wanted.
    d.viewToStart = StartingView::Room;
    d.renderLoopOn = true;
    // The room can be built after another 3D view too: only a built room skips the build-up.
    if (!d.viewStarted || !services().roomBuilt()) services().load3DScene();
    // A room built before is shown again: its frames come from the loop, which may have stopped.
    runRenderLoop();
}

void MainMenu::onTalkingHead3dChosen() {
    if (!zv::programState().startupDone) return;
    auto& d = threeDState();
    // The options and chat windows are each shown with the head window as second argument, the
    // options even before the head window itself is shown.
    services().show(MenuWindow::TalkingHeadOptions, MenuWindow::TalkingHead);
    services().show(MenuWindow::TalkingHead);
    services().show(MenuWindow::Chat, MenuWindow::TalkingHead);
    d.viewToStart = StartingView::Head;
    d.renderLoopOn = true;
    // Unlike the room and dream items, this one loads the scene at every choice, whether or not a
    // view has started, and does not call runRenderLoop itself.
    services().load3DScene();
}

void MainMenu::onAddOnWordDataChosen() { services().show(MenuWindow::AddOnData); }
void MainMenu::onChoosePersonalityChosen() { services().show(MenuWindow::PersonalityChooser); }
void MainMenu::onNewPersonalityChosen() { services().show(MenuWindow::NewPersonality); }

void MainMenu::onDreamPortalChosen() {
    if (!zv::programState().startupDone) return;
    auto& d = threeDState();
    zv::showMessage("ZuvaLand v1.01");
    services().show(MenuWindow::DreamView);
    d.viewToStart = StartingView::Dream;
    d.renderLoopOn = true;
    // A view that has already started skips the load, and only the loop is run again. With none
    // started, the load comes first and finds Dream as the view to start.
    if (!d.viewStarted) services().load3DScene();
    // The loop draws the dream view; it may have stopped with the last view closed.
    runRenderLoop();
}

void MainMenu::onDetachChatChosen() {
    MainWindow& main = mainWindow();
    ChatWindow& chat = chatWindow();
    // On a detached chat the item brings it back and detaches it again, the chat's boxes taking the
    // main boxes' font name, size and colour on the way.
    if (chat.isVisible()) {
        chat.attachTo(main);
        auto fontFrom = [](QPlainTextEdit* to, const QPlainTextEdit* from) {
            // Work starts from the target box's own font and palette, and only family, point size
            // and text colour are replaced. Weight, slant and background therefore stay as the
            // chat window has them.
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
    // Visibility is read afresh instead of using an else, so this line serves both cases: a chat
    // that was hidden from the start, and one that was just attached to the main window above.
    if (!chat.isVisible()) chat.detachFrom(main);
}

void MainMenu::onMagicBallChosen() { services().show(MenuWindow::MagicBall); }
void MainMenu::onReplyRulesChosen() { services().show(MenuWindow::ReplyRules); }
void MainMenu::onSpellCheckerChosen() { services().show(MenuWindow::SpellingCorrections); }
void MainMenu::onReadTextFileChosen() { services().show(MenuWindow::ReadTextFile); }
void MainMenu::onChatLogChosen() { services().show(MenuWindow::ChatLog); }
void MainMenu::onScenesPanelChosen() { services().show(MenuWindow::Scenes); }

void MainMenu::onHelpChosen() {
    // The help document is a data-relative path; the browser helper joins it to the data folder.
    services().openBrowser("Docs\\Docs.html");
}
