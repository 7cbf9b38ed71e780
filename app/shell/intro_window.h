// The intro window: introductory text shown once at each start between the splash window and the
// main window, a box to switch it off for later starts, and the continue picture that sets the
// program up for the run. The window is cut to the shape of its background picture.
#pragma once

#include <QCheckBox>
#include <QImage>
#include <QPlainTextEdit>

#include "platform/form.h"
#include "platform/picture_area.h"
#include "skins/window_shape.h"

class IntroWindow : public zv::Form {
    Q_OBJECT
public:
    IntroWindow();
    QPlainTextEdit* introTextBox;
    QCheckBox* dontShowAgainCheck;  // ticked: do not show the intro at later starts
    zv::PictureArea* continuePicture;

    void onDontShowAgainToggled();
    void onContinueClicked();

    // The background picture; its magenta pixels lie outside the window.
    const QImage& background() const { return background_; }

protected:
    void onLoad() override;
    // Closed before the program has started: nothing is loaded yet, so the program ends.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background_;
};

IntroWindow& introWindow();
