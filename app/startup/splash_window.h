// The start-up window: fixes the data folder, creates the main and chat windows hidden, shows the
// run counter and waits for the start click.
#pragma once

#include <QLabel>

#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

class SplashWindow : public zv::Form {
    Q_OBJECT
public:
    SplashWindow();

    zv::PictureArea* startPicture;  // start picture
    QPixmap startImage;         // the start picture it shows
    zv::PictureArea* quitPicture;  // quit area
    QLabel* runNumberLabel;           // run counter
    QLabel* versionLabel;           // version caption
    zv::Timer* startHoverTimer;        // hover
    zv::Timer* frameAnimationTimer;        // frame animation (never switched on)

    bool pointerOverStart = false;
    int hoverTicks = 0;
    int b = 0;

    void onStartHovered();
    void onPointerMoved();
    void onStartHoverTick();
    void onStartClicked();
    void onQuitClicked();

protected:
    void onLoad() override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

SplashWindow& splashWindow();
