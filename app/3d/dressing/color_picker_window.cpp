/*
 * Builds the colour picker's widgets and turns mouse and key events into calls on the program-wide
 * ColorPicker, which holds the state and decides what a pick means. The picture, swatch and Enter
 * handlers share one path: change the rules, then call showFields, which refreshes the widgets
 * from them. A mouse position becomes a colour by reading a pixel of an image kept in the window.
 * Drags only pick, while a swatch press, a release on the hue picture or spectrum, and an accepted
 * OK also send the colour to the garment. Typed text must pass through takeBoxes before the rules
 * can use it.
 */
#include "3d/dressing/color_picker_window.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "platform/built_in_layout.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "controls/number_box.h"
#include "platform/qttext.h"

using zv::dressing::Component;

namespace {

constexpr const char* kColorPickerWindowName = "ColorPickerWindow";
constexpr int kMarkLength = 120 / 15;  // pixels
constexpr int kRampWidth = 245 / 15 + 1;

// The two number forms hold red and blue at opposite ends, so a colour number can't be used as a
// QRgb directly: 255 is pure red here but would be blue as a QRgb.
QRgb qtColor(int32_t number) {
    const zv::dressing::Rgb c = zv::dressing::splitColor(number);
    return qRgb(c.red, c.green, c.blue);
}

// The pixel's alpha is dropped. Red 255, green 128, blue 0 gives 255 + 256 x 128 = 33023.
int32_t colorOf(QRgb pixel) { return zv::dressing::colorNumber({qRed(pixel), qGreen(pixel), qBlue(pixel)}); }

QLineEdit* componentBox(QWidget* parent, const QRect& place) {
    auto* box = new QLineEdit("255", parent);
    box->setGeometry(place);
    return box;
}

}  // namespace

ColorPickerWindow::ColorPickerWindow()
    : zv::Form(kColorPickerWindowName, nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Color Picker");
    openCentred();
    using zv::layoutRect;
    huePicture = new zv::PictureArea(this);
    huePicture->setGeometry(layoutRect(90, 120, 2625, 2790));
    rampStrip = new zv::PictureArea(this);
    rampStrip->setGeometry(layoutRect(2850, 120, 230, 2850));
    spectrumStrip = new zv::PictureArea(this);
    spectrumStrip->setGeometry(layoutRect(90, 3015, 3000, 255));

    auto* rgbFrame = new QGroupBox("RGB", this);
    // The frame ends above "Selected Color", so the boxes and the caption never overlap.
    rgbFrame->setGeometry(layoutRect(90, 3375, 3015, 690));
    const char* captions[3] = {"Red", "Green", "Blue"};
    const int captionLefts[3] = {195, 1200, 2160};
    const int boxLefts[3] = {195, 1170, 2130};
    // Pointers to the members, so that the loop below can fill them. The order must match the
    // captions here and the components array further down, which ties each box to the colour its
    // Enter ramps.
    QLineEdit** boxes[3] = {&redBox, &greenBox, &blueBox};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(captions[i], rgbFrame);
        // Captions and boxes are children of the frame, so these places count from its corner: the
        // boxes end at 390 + 285 = 675, inside its height of 690.
        caption->setGeometry(layoutRect(captionLefts[i], 150, 855, 240));
        *boxes[i] = componentBox(rgbFrame, layoutRect(boxLefts[i], 390, 690, 285));
    }
    longBox = new QLineEdit("12870716", this);
    longBox->setGeometry(layoutRect(105, 6375, 1695, 285));
    longBox->hide();
    hexBox = new QLineEdit("#FFFFFF", this);
    hexBox->setGeometry(layoutRect(105, 6855, 1695, 285));
    hexBox->hide();

    auto* selected = new QLabel("Selected Color", this);
    selected->setGeometry(layoutRect(90, 4080, 1575, 255));
    previewBox = new QLabel(this);
    previewBox->setGeometry(layoutRect(90, 4455, 2985, 435));
    previewBox->setFrameShape(QFrame::Panel);
    previewBox->setFrameShadow(QFrame::Sunken);
    previewBox->setAutoFillBackground(true);
    okButton = new QPushButton("&OK", this);
    okButton->setGeometry(layoutRect(90, 4980, 1215, 375));
    cancelButton = new QPushButton("&Cancel", this);
    cancelButton->setGeometry(layoutRect(1410, 4980, 1215, 375));
    widthButton = new QPushButton(">>", this);
    widthButton->setGeometry(layoutRect(3495, 6825, 375, 375));

    for (size_t i = 0; i < swatches.size(); ++i) {
        const zv::dressing::Swatch& s = zv::dressing::kSwatches[i];
        auto* swatch = new zv::PictureArea(this);
        swatch->setGeometry(layoutRect(s.left, s.top, 255, 255));
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        // Without this the palette's Window colour set below would not be painted.
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, QColor(s.color.red, s.color.green, s.color.blue));
        swatch->setPalette(palette);
        // Copied so that each handler keeps its own swatch's place after the loop has moved on.
        const int position = static_cast<int>(i);
        swatch->onPressed = [this, position](const zv::PointerEvent& e) {
            if (e.buttons == zv::kLeftButton) zv::guarded(kColorPickerWindowName, "onSwatchPressed", [&] { onSwatchPressed(position); });
        };
        swatch->onMoved = [this, position](const zv::PointerEvent& e) {
            if (e.buttons == zv::kLeftButton) zv::guarded(kColorPickerWindowName, "onSwatchDragged", [&] { onSwatchDragged(position); });
        };
        swatches[i] = swatch;
    }

    // The pictures' handlers skip what fails without a report, as a drag beyond an edge must.
    auto quiet = [](auto step) { zv::quietly(step); };
    huePicture->onMoved = [this, quiet](const zv::PointerEvent& e) {
        if (e.buttons == zv::kLeftButton) quiet([&] { onHuePictureDragged(e.x, e.y); });
    };
    huePicture->onReleased = [this, quiet](const zv::PointerEvent& e) {
        if (e.buttons == zv::kLeftButton) quiet([&] { onHuePictureReleased(e.x, e.y); });
    };
    spectrumStrip->onMoved = [this, quiet](const zv::PointerEvent& e) {
        if (e.buttons == zv::kLeftButton) quiet([&] { onSpectrumDragged(e.x, e.y); });
    };
    spectrumStrip->onReleased = [this, quiet](const zv::PointerEvent& e) {
        if (e.buttons == zv::kLeftButton) quiet([&] { onSpectrumReleased(e.x, e.y); });
    };
    // The ramp strip has no release handler: a drag along it changes the picker's fields, and the
    // garment gets the colour only from a later apply, such as OK.
    rampStrip->onMoved = [this, quiet](const zv::PointerEvent& e) {
        if (e.buttons == zv::kLeftButton) quiet([&] { onRampDragged(e.x, e.y); });
    };
    const Component components[3] = {Component::Red, Component::Green, Component::Blue};
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = *boxes[i];
        const Component c = components[i];
        connect(box, &QLineEdit::returnPressed, this, [this, c] { zv::quietly([&] { onComponentEnter(c); }); });
        box->installEventFilter(this);
    }
    connect(okButton, &QPushButton::clicked, this, zv::guardedSlot(kColorPickerWindowName, "onOkClicked", [this] { onOkClicked(); }));
    connect(cancelButton, &QPushButton::clicked, this,
            zv::guardedSlot(kColorPickerWindowName, "onCancelClicked", [this] { onCancelClicked(); }));
    connect(widthButton, &QPushButton::clicked, this,
            zv::guardedSlot(kColorPickerWindowName, "onWidthClicked", [this] { onWidthClicked(); }));

    hueShown_ = zv::dressing::hueSaturationPicture();
    spectrumShown_ = zv::dressing::spectrumPicture();
    // The widgets take the exact size of their images, because pickFrom uses mouse positions as
    // pixel positions without scaling.
    huePicture->setFixedSize(hueShown_.size());
    spectrumStrip->setFixedSize(spectrumShown_.size());
    // Set once, as no mark is ever drawn on the spectrum; the hue picture and the ramp are redrawn
    // by showFields.
    spectrumStrip->setPixmap(QPixmap::fromImage(spectrumShown_));
    // 361 pixels. The width button, at 6825 layout units down, therefore lies below the bottom
    // edge at 5415.
    setFixedHeight(5415 / 15);
}

zv::dressing::ColorPicker& ColorPickerWindow::rules() { return zv::dressing::programColorPicker(); }

// The mark is cleared before showFields, which would otherwise draw the one left from an earlier
// release.
void ColorPickerWindow::onLoad() {
    rules().reopen();
    mark_ = {-1, -1};
    showFields();
}

bool ColorPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for the event loop's next turn, since the mouse press that brings the
    // focus goes on to place the cursor and would clear it. Passing the box as context drops the
    // call if the box is destroyed first.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return zv::Form::eventFilter(watched, event);
}

void ColorPickerWindow::showHuePicture() {
    // The mark goes on a copy. hueShown_ stays unmarked, so a later pick under the mark reads the
    // picture's colour and not the mark's white.
    QImage shown = hueShown_;
    if (mark_.x() >= 0) {
        QPainter p(&shown);
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(mark_, mark_ - QPoint(0, kMarkLength));
        p.drawLine(mark_, mark_ - QPoint(kMarkLength, 0));
    }
    huePicture->setPixmap(QPixmap::fromImage(shown));
}

// Redraws the image that onRampDragged reads from. With no ramp yet it is plain white, so a drag
// there picks white.
void ColorPickerWindow::showRamp() {
    rampShown_ = QImage(rampStrip->size(), QImage::Format_RGB32);
    rampShown_.fill(Qt::white);
    if (const auto& ramp = rules().ramp) {
        QPainter p(&rampShown_);
        for (int line = 1; line <= zv::dressing::kRampLines; ++line)
            p.fillRect(0, line * zv::dressing::kRampLineStep / 15, kRampWidth, 2, QColor(qtColor(ramp->colorOfLine(line))));
    }
    rampStrip->setPixmap(QPixmap::fromImage(rampShown_));
}

// Overwrites the boxes with the rules' values, so typed text that takeBoxes has not stored is lost
// here.
void ColorPickerWindow::showFields() {
    const zv::dressing::ColorPicker& r = rules();
    redBox->setText(zv::toQt(r.redBox));
    greenBox->setText(zv::toQt(r.greenBox));
    blueBox->setText(zv::toQt(r.blueBox));
    longBox->setText(zv::toQt(r.longBox));
    hexBox->setText(zv::toQt(r.hexBox));
    QPalette palette = previewBox->palette();
    palette.setColor(QPalette::Window, QColor(qtColor(r.preview)));
    previewBox->setPalette(palette);
    setFixedWidth(r.width / 15);
    showHuePicture();
    showRamp();
}

void ColorPickerWindow::takeBoxes() {
    zv::dressing::ColorPicker& r = rules();
    r.redBox = zv::numberBoxText(redBox->text());
    r.greenBox = zv::numberBoxText(greenBox->text());
    r.blueBox = zv::numberBoxText(blueBox->text());
}

void ColorPickerWindow::pickFrom(const QImage& shown, int x, int y) {
    // A drag can go on past the widget's edge, where the image has no pixel to read; the rules
    // then keep their colour.
    if (shown.rect().contains(x, y)) rules().pick(colorOf(shown.pixel(x, y)));
}

void ColorPickerWindow::onHuePictureDragged(int x, int y) {
    mark_ = {-1, -1};
    pickFrom(hueShown_, x, y);
    showFields();
}

// Outside the picture no colour is read, and the colour the preview has goes to the part.
void ColorPickerWindow::onHuePictureReleased(int x, int y) {
    pickFrom(hueShown_, x, y);
    // Must follow the pick, or the garment would get the previous colour.
    rules().apply();
    // Set even when the release was outside the picture; showHuePicture draws nothing for a
    // negative x.
    mark_ = {x, y};
    showFields();
}

void ColorPickerWindow::onSpectrumDragged(int x, int y) {
    mark_ = {-1, -1};
    pickFrom(spectrumShown_, x, y);
    showFields();
}

void ColorPickerWindow::onSpectrumReleased(int x, int y) {
    mark_ = {-1, -1};
    pickFrom(spectrumShown_, x, y);
    rules().apply();
    showFields();
}

// The pick may replace the ramp, so showFields can redraw the strip under the mouse and the next
// move reads the new image. The mark on the hue picture stays.
void ColorPickerWindow::onRampDragged(int x, int y) {
    pickFrom(rampShown_, x, y);
    showFields();
}

void ColorPickerWindow::onSwatchPressed(int position) {
    mark_ = {-1, -1};
    rules().pickSwatch(position);
    rules().apply();
    showFields();
}

void ColorPickerWindow::onSwatchDragged(int position) {
    mark_ = {-1, -1};
    rules().pickSwatch(position);
    showFields();
}

// Because the typed text is stored first, showFields puts the same entries back after a refusal,
// before the message appears.
void ColorPickerWindow::onComponentEnter(Component box) {
    takeBoxes();
    const std::optional<std::string> refused = rules().enterInBox(box);
    showFields();
    if (refused) zv::showMessage(*refused, zv::MessageButtons::Ok, zv::kProgramTitle, zv::MessageIcon::Information);
}

void ColorPickerWindow::onOkClicked() {
    takeBoxes();
    if (const std::optional<std::string> refused = rules().ok()) {
        // The window stays open with the boxes as typed, so the user can put the number right.
        zv::showMessage(*refused, zv::MessageButtons::Ok, zv::kProgramTitle, zv::MessageIcon::Information);
        return;
    }
    unload();
}

// Only closes: a colour already applied by a swatch press or a picture release is not taken back.
void ColorPickerWindow::onCancelClicked() { unload(); }

void ColorPickerWindow::onWidthClicked() {
    // From the opening width of 291 pixels the first click gives 366, the next 221, and then the
    // two alternate.
    rules().toggleWidth();
    setFixedWidth(rules().width / 15);
}

ColorPickerWindow& colorPickerWindow() { return zv::form<ColorPickerWindow>(); }

bool colorPickerWindowVisible() { return zv::formShown<ColorPickerWindow>(); }
