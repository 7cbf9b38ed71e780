// The program's picture button. It draws itself from a strip of four equal frames stacked top to
// bottom (normal, hover, pressed, mask), or without a strip as a box with flat or raised edges;
// its window is cut to the mask frame, and only exactly black mask pixels count as "over" it. A
// 10 ms cursor poll switches the looks. A click plays the click sound (the built-in one or a WAVE
// file) before clicked is emitted.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/button_logic.h"
#include "controls/control_base.h"
#include "controls/property_bag.h"

class QPainter;
class QShortcut;

namespace zv {

class Timer;

class PictureButton : public ControlBase, private ButtonSink {
    Q_OBJECT
public:
    // A new instance: no caption, no sound, centred caption, grey, 156 x 47 pixels.
    explicit PictureButton(QWidget* parent = nullptr);
    ~PictureButton() override;

    // Texts are program texts (Windows-1252 bytes).
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& caption);
    const std::string& soundFileName() const { return soundFileName_; }
    // An empty name turns the sound off; a missing file says "File not found" and turns it off;
    // otherwise the file becomes the click sound (one that cannot be read, is too large or is no
    // WAVE plays nothing).
    void setSoundFileName(const std::string& name);
    int32_t clickSoundMode() const { return clickSoundMode_; }
    void setClickSoundMode(int32_t v) { clickSoundMode_ = v; }
    // The button's own flag: a disabled host window takes the input away but does not grey the
    // caption. Writing it (or the font) draws the current look again even when nothing changed.
    // (These hide QWidget's setters; calls through a QWidget still redraw on a real change.)
    bool enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool on);
    void setFont(const QFont& font);
    const std::string& accessKeys() const { return accessKeys_; }
    // Each character is a key that clicks the button with Alt.
    void setAccessKeys(const std::string& keys);
    int32_t captionAlign() const { return captionAlign_; }
    void setCaptionAlign(int32_t align);
    uint32_t backColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    uint32_t foreColor() const { return foreColor_; }
    void setForeColor(uint32_t color);
    const QImage& picture() const { return strip_; }
    void setPicture(const QImage& strip);
    // Makes the built-in click sound the sound buffer.
    void useBuiltInClickSound();

    void readProperties(const PropertyBag& stored);
    PropertyBag writeProperties() const;

    // The platform's access-key press (also reached through the Alt shortcuts).
    void accessKeyPress();

    const QImage& surface() const { return surface_; }
    const ButtonLogic& logic() const { return logic_; }
    const std::string& soundBytes() const { return soundBytes_; }
    // The last sound a click handed to the output (empty when it played nothing).
    const std::string& lastPlayedSound() const { return lastPlayed_; }

signals:
    void clicked();
    void doubleClicked();
    void keyPressed(short keyCode, short shift);
    void characterTyped(short character);
    void keyReleased(short keyCode, short shift);
    void mousePressed(short button, short shift, float x, float y);
    void mouseMoved(short button, short shift, float x, float y);
    void mouseReleased(short button, short shift, float x, float y);

protected:
    void controlResized() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void paintLook(int16_t look) override;
    void setPolling(bool on) override;

    void pollCursor();
    void ensureSurface();
    void clearSurface();
    void drawCaptionAt(QPainter& painter, const QRect& r);
    void propertyChanged();
    bool overMaskPixel(float x, float y) const;
    bool insideWindow(const QPointF& p) const;
    void playClickSound();
    void clickIfCounts();

    ButtonLogic logic_;
    Timer* cursorPollTimer_;
    std::string caption_;
    std::string soundFileName_;
    int32_t clickSoundMode_ = 0;
    std::string accessKeys_;
    std::vector<QShortcut*> shortcuts_;
    int32_t captionAlign_ = 0;
    uint32_t backColor_ = 0xC0C0C0;
    uint32_t foreColor_ = 0x80000012;
    QImage strip_;
    // The strip in a plain pixel format: frames are copied from it and the mask test reads it.
    QImage frameCopy_;
    QImage surface_;
    std::string soundBytes_;
    std::string lastPlayed_;
    bool leftPressedHere_ = false;
    bool releaseAfterDoubleClick_ = false;
};

}  // namespace zv
