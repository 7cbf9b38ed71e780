/*
 * Builds the dream window from a menu bar, an engine-drawn picture and a hidden line edit, and
 * registers it with the 3D views under the Dream role. The registered callbacks reach the window
 * through its accessor, not through a captured pointer. Closing hides the window and may stop the
 * render loop, while the viewport is released in the destructor.
 */
#include "3d/dream/dream_view_window.h"

#include <QVBoxLayout>

#include "3d/dream/dream_options_window.h"
#include "3d/engine/ogre_view.h"
#include "3d/shared/view_hooks.h"
#include "platform/guard.h"
#include "platform/messagebox.h"

const char* const kDreamAboutText =
    "ZuvaLand v0.9\r\n\r\nThis is the beginning of Zuva's dream Ai. This is a first version still being heavily "
    "tested. You can chat to Zuva while having this window open and see what her subconscious is dreaming about "
    "or you can just watch her spin dreams. These are just dreams and reflect who your Zuva is. Sometimes they "
    "don't make sense at all but very often they do. Its her subconscious - her ghost. Watch for her \"ghost\" and "
    "see if your Zuva has one. ;-)";

namespace {
// The window's first size, 7830 x 4965 layout units.
constexpr int kStartWidth = 522;
constexpr int kStartHeight = 331;
}  // namespace

DreamViewWindow::DreamViewWindow(zv::three_d::ViewContext views, std::function<bool()> newsPanelOpen)
    : zv::Form("DreamViewWindow"), views_(std::move(views)), newsPanelOpen_(std::move(newsPanelOpen)) {
    setWindowTitle("Zuvaland");
    resize(kStartWidth, kStartHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    menu = new QMenuBar(this);
    QMenu* main = menu->addMenu("Menu");
    QAction* options = main->addAction("Options");
    QAction* about = main->addAction("About");
    // The window is also the connection's context object, so Qt drops the connection when the
    // window is destroyed and the captured pointer is not used after that.
    connect(options, &QAction::triggered,
            this, zv::guardedSlot("DreamViewWindow", "onOptionsChosen", [this] { onOptionsChosen(); }));
    connect(about, &QAction::triggered,
            this, zv::guardedSlot("DreamViewWindow", "onAboutChosen", [this] { onAboutChosen(); }));
    // Handed to the layout as its menu bar, not added as a widget, so the layout keeps the menu's
    // height out of the space the picture fills.
    layout->setMenuBar(menu);

    picture = new zv::three_d::OgreView(views_.engine(), this);
    layout->addWidget(picture, 1);

    // Never shown: it only holds the learner's sentence.
    sentenceBox = new QLineEdit(this);
    sentenceBox->setObjectName("sentenceBox");
    sentenceBox->hide();

    // The views' start makes the dream viewport on this picture, loading the window hidden when need be.
    zv::three_d::registerThreeDWindow(ViewRole::Dream, {
                                                           [] { return &dreamViewWindow().renderHost(); },
                                                           [] { return dreamViewWindowVisible(); },
                                                           [] { return false; },
                                                       });
}

// The viewport drawn on the picture goes with it.
DreamViewWindow::~DreamViewWindow() {
    // This body runs before Qt deletes the child widgets, so the picture still exists while its
    // viewport is released. With no engine running the release is skipped.
    if (views_.engineRunning()) zv::three_d::releaseViewport(views_.engine(), views_.state(), ViewRole::Dream);
}

zv::three_d::RenderHost& DreamViewWindow::renderHost() { return *picture; }

void DreamViewWindow::onOptionsChosen() {
    DreamOptionsWindow& options = dreamOptionsWindow();
    // show does nothing for a window that is already open; raise then brings it in front of the
    // others.
    options.show();
    options.raise();
}

void DreamViewWindow::onAboutChosen() { zv::showMessage(kDreamAboutText); }

// The window stays loaded; the frames stop unless another engine-drawn view still needs them.
void DreamViewWindow::onUnload(bool& keepLoaded) {
    keepLoaded = true;
    // The callback is called without a test for an empty function, so the constructor must be
    // given a real one. When it answers true the loop is left alone without asking about the other
    // views.
    if (!newsPanelOpen_()) zv::three_d::stopRenderLoopUnlessAnotherViewShows(views_.state(), ViewRole::Dream);
    hide();
}

bool dreamViewWindowVisible() { return zv::formShown<DreamViewWindow>(); }
