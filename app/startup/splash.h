// The start-up window: fixes the data folder, creates the main and chat windows hidden, shows the
// run counter and waits for the start click.
#pragma once

#include <QLabel>

#include "platform/form.h"
#include "platform/picture_area.h"
#include "platform/timer.h"

class Splash : public zv::Form {
    Q_OBJECT
public:
    Splash();

    zv::PictureArea* Image1;  // start picture
    QPixmap Picture1;         // the start picture it shows
    zv::PictureArea* Image2;  // quit area
    QLabel* Label1;           // run counter
    QLabel* Label3;           // version caption
    zv::Timer* Timer1;        // hover
    zv::Timer* Timer2;        // frame animation (never switched on)

    bool Image1Over = false;
    int n = 0;
    int b = 0;

    void Image1_MouseMove();
    void Form_MouseMove();
    void Timer1_Timer();
    void Image1_Click();
    void Image2_Click();

protected:
    void Form_Load() override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

Splash& splash();
