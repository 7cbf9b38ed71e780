/*
 * Supplies the services behind the menu, answering requests by MenuWindow: a window this version
 * has is shown and raised, and a missing one is reported if it has a caption. Starting the 3D
 * scene is passed on to zv::three_d, and roomBuilt tells whether programRoom() gives a room.
 * Full-screen requests end in one refusal, which clears the main window's flag before it speaks.
 */
#include "menu/menu_services.h"

#include "3d/room/room_program.h"
#include "3d/three_d_program.h"
#include "main_window/main_window.h"
#include "platform/browser.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "program/program_state.h"

namespace {

// Full-screen chat is not part of this version: asking for it says so once, and leaves no flag
// claiming it runs.
class ProgramMenuServices : public MainMenuServices {
public:
    void show(MenuWindow window, std::optional<MenuWindow> owner) override {
        if (owner && !isBuilt(*owner)) return;  // its owner's view is not there to serve
        if (zv::Form* form = builtWindow(window)) {
            form->show();
            form->raise();
            return;
        }
        // Tested before the captions because this answer must clear a flag as well as speak. A
        // null caption means that nothing is said here.
        if (window == MenuWindow::FullscreenInfo) fullscreenNotAvailable();
        else if (const char* caption = notAvailableCaption(window)) windowNotAvailable(caption);
    }
    void load3DScene() override { zv::three_d::load3DScene(); }
    bool roomBuilt() override { return zv::room::programRoom() != nullptr; }
    void initFullscreen3d() override { fullscreenNotAvailable(); }
    void loadFullScene() override { fullscreenNotAvailable(); }
    void openBrowser(const std::string& target) override { zv::openInBrowser(target, zv::programState().dataFolder); }

private:
    static void fullscreenNotAvailable() {
        mainWindow().setFullscreenOn(false);
        windowNotAvailable("Full-screen chat");
    }
};

}  // namespace

MainMenuServices& programMenuServices() {
    static ProgramMenuServices services;
    return services;
}

void windowNotAvailable(const std::string& caption) {
    zv::showMessage(caption + " is not available in this version.", zv::MessageButtons::Ok, zv::kProgramTitle,
                    zv::MessageIcon::Information);
}
