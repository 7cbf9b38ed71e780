// The hidden window that holds the main popup menu.
#pragma once

#include <QMenu>

#include "platform/form.h"

class MainMenus : public zv::Form {
    Q_OBJECT
public:
    MainMenus();
    QMenu* Menu1;
    // Pops the menu up at the pointer; returns after the menu has closed and the chosen command ran.
    void popupMenu1();
};

MainMenus& mainMenus();
