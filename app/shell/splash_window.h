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

    // Pixels of this colour in the background lie outside the window.
    static constexpr QRgb kSplashMaskColour = 0xFF1EFF00;
    QImage background;
    zv::PictureArea* startPicture;
    QPixmap startImage;  // what the start area shows
    zv::PictureArea* quitPicture;
    QLabel* runNumberLabel;
    QLabel* versionLabel;
    zv::Timer* startHoverTimer;  // clears the start picture a while after the pointer left it

    bool pointerOverStart = false;
    int hoverTicks = 0;

    void onStartHovered();
    void onPointerMoved();
    void onStartHoverTick();
    void onStartClicked();
    void onQuitClicked();

protected:
    void onLoad() override;
    // Closed before the program has started: nothing is loaded yet, so the program ends.
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

SplashWindow& splashWindow();
