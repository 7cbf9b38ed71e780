// "Color Picker": a small tool window, not modal, in which the user picks the colour of the
// garment part the companion dressing room chose. A thin window over ColorPicker
// (color_picker.h): it shows the rules' fields and pictures and forwards every pick.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "3d/dressing/color_picker.h"
#include "platform/form.h"
#include "platform/picture_area.h"

class ColorPickerWindow : public zv::Form {
    Q_OBJECT
public:
    ColorPickerWindow();

    zv::PictureArea* huePicture;       // hue across, saturation down
    zv::PictureArea* rampStrip;        // one component of the colour ramped down the strip
    zv::PictureArea* spectrumStrip;    // hue across, lightness down
    QLineEdit* redBox;
    QLineEdit* greenBox;
    QLineEdit* blueBox;
    QLineEdit* longBox;                // hidden, as the hex box: kept up to date all the same
    QLineEdit* hexBox;
    QLabel* previewBox;                // the selected colour
    QPushButton* okButton;
    QPushButton* cancelButton;
    QPushButton* widthButton;          // ">>", below the window's visible area
    std::array<zv::PictureArea*, 45> swatches;  // in kSwatches' order

    // The point's colour on a picture as it is shown; nothing outside it.
    void onHuePictureDragged(int x, int y);
    void onHuePictureReleased(int x, int y);
    void onSpectrumDragged(int x, int y);
    void onSpectrumReleased(int x, int y);
    void onRampDragged(int x, int y);
    void onSwatchPressed(int position);
    void onSwatchDragged(int position);
    void onComponentEnter(zv::dressing::Component box);
    void onOkClicked();
    void onCancelClicked();
    void onWidthClicked();

    // The mark's corner on the hue picture (none: -1, -1).
    QPoint mark() const { return mark_; }

protected:
    void onLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    zv::dressing::ColorPicker& rules();
    // The window's fields from the rules (the boxes, the preview, the ramp, the width).
    void showFields();
    void takeBoxes();
    void showHuePicture();
    void showRamp();
    void pickFrom(const QImage& shown, int x, int y);

    QImage hueShown_;
    QImage spectrumShown_;
    QImage rampShown_;
    QPoint mark_{-1, -1};
};

ColorPickerWindow& colorPickerWindow();
bool colorPickerWindowVisible();  // without making the window
