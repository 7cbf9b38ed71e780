/*
 * Sets up a bare form and tells whether it is showing.
 */
#include "3d/dream_view_window.h"

DreamViewWindow::DreamViewWindow() : zv::Form("DreamViewWindow") {}

bool dreamViewWindowVisible() {
    DreamViewWindow* w = zv::formIfLoaded<DreamViewWindow>();
    return w && w->isVisible();
}
