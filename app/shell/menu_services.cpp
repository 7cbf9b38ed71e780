/*
 * Carries out the menu's requests on the running program: a window is looked up in the menu's
 * window table and brought forward, while the 3D, full-screen and browser requests are handed to
 * their own modules. The object keeps no state, so one instance serves every caller.
 */
#include "shell/menu_services.h"

#include "3d/fullscreen/fullscreen_program.h"
#include "3d/room/room_program.h"
#include "shell/three_d_views_wiring.h"
#include "shell/main_window.h"
#include "platform/browser.h"
#include "platform/form.h"
#include "program/program_state.h"

namespace {

class ProgramMenuServices : public MainMenuServices {
public:
    void show(MenuWindow window, std::optional<MenuWindow>) override {
        // For the chat, the lookup itself may detach it from the main window, before bringForward
        // runs.
        zv::bringForward(menuWindow(window));
    }
    void load3DScene() override { zv::three_d::load3DScene(); }
    bool roomBuilt() override { return zv::room::programRoom() != nullptr; }
    bool fullscreenReady() override { return zv::fullscreen::fullscreenReady(); }
    void initFullscreen3d() override { zv::fullscreen::initFullscreen(); }
    void loadFullScene() override { zv::fullscreen::loadProgramFullScene(); }
    void openBrowser(const std::string& target) override { zv::openInBrowser(target, zv::programState().dataFolder); }
};

}  // namespace

MainMenuServices& programMenuServices() {
    static ProgramMenuServices services;
    return services;
}
