// The dream view ("Zuvaland"): the character's dream sentence centred over a background picture,
// drawn by the 3D engine into the window's picture area, with a menu of Options (the dream font,
// colour and picture) and About. Closing only hides it; it stays loaded for the whole run.
#pragma once

#include <QLineEdit>
#include <QMenuBar>
#include <functional>

#include "3d/engine/engine3d.h"
#include "3d/shared/view_context.h"
#include "platform/form.h"
#include "platform/handed_in.h"

namespace zv::three_d {
class OgreView;
}

class DreamViewWindow : public zv::Form {
    Q_OBJECT
public:
    // newsPanelOpen: whether the news reader's avatar panel is open, whose view needs the frames too.
    DreamViewWindow(zv::three_d::ViewContext views, std::function<bool()> newsPanelOpen);
    ~DreamViewWindow() override;

    QMenuBar* menu;
    // The engine draws here; it covers the whole window.
    zv::three_d::OgreView* picture;
    // Off the visible area: the learner's latest sentence before its fixes.
    QLineEdit* sentenceBox;

    // The host the engine set-up makes the dream viewport ("Zuvaland3D") on.
    zv::three_d::RenderHost& renderHost();

    void onOptionsChosen();
    void onAboutChosen();

protected:
    void onUnload(bool& keepLoaded) override;

private:
    zv::three_d::ViewContext views_;
    std::function<bool()> newsPanelOpen_;
};

// Made by the shell's dream view wiring with the program's engine and 3D state.
inline constinit zv::HandedIn<DreamViewWindow&()> dreamViewWindow{"dreamViewWindow"};
// Whether the window is shown; a window that is not loaded is not shown (asking never loads it).
bool dreamViewWindowVisible();

// The About box's text.
extern const char* const kDreamAboutText;
