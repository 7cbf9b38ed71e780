#include "startup/main_menus.h"

#include <QCursor>
#include <functional>

#include "platform/guard.h"
#include "skins/scene_manager.h"
#include "startup/main_interface.h"
#include "startup/module1.h"
#include "startup/options.h"
#include "balls/ball_props.h"
#include "chat/isay.h"
#include "personality/tuning_windows.h"

MainMenus& mainMenus() { return zv::form<MainMenus>(); }

MainMenus::MainMenus() : zv::Form("MainMenus") {
    Menu1 = new QMenu(this);
    auto item = [this](const char* caption, const char* handler, std::function<void()> action) {
        QObject::connect(Menu1->addAction(caption), &QAction::triggered, this,
                         zv::guardedSlot("MainMenus", handler, std::move(action)));
    };
    // The items whose windows exist so far, in menu order.
    item("Main Options", "mnuMainOptions_Click", [] { pOptions().show(); });
    item("PRO", "mnuPRO_Click", [] { mindEd().show(); });
    item("Virirad Eviv", "mnuViriradEviv_Click", [] { viriradEviv().show(); });
    item("Choose Personality", "mnuChoosePersonality_Click", [] { loadPersonality().show(); });
    item("Magic Ball", "mnuMagicBall_Click", [] { ballProps().show(); });
    item("I Say You Say", "ISayMenu_Click", [] { iSay().show(); });
    item("SpellChecker", "mnuSpell_Click", [] { spellchecker().show(); });
    item("Scene Manager", "mnuSceneManager_Click", [] { sceneManager().show(); });
    item("Help", "mnuHelp_Click", [] { Module1::OpenBrowser("Docs\\Docs.html"); });
}

void MainMenus::popupMenu1() { Menu1->exec(QCursor::pos()); }
