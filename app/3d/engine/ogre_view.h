// A 3D window's drawing area: a native child window that the 3D engine draws into directly,
// while Qt keeps every mouse, wheel and key event, which feed the engine's input.
#pragma once

#include <QWidget>

#include "3d/engine/engine3d.h"
#include "3d/engine/input_state.h"

namespace zv::three_d {

class OgreView : public QWidget, public RenderHost {
    Q_OBJECT
public:
    explicit OgreView(Engine3D& engine, QWidget* parent = nullptr);

    uint64_t nativeWindow() override;
    PixelSize pixelSize() override;
    uint64_t exposures() override { return exposures_; }
    QPaintEngine* paintEngine() const override { return nullptr; }

    // The engine has just put a frame on the screen here.
    void framePresented();
    // The frames the engine has put on the screen here: what waits for a view to have drawn
    // (after it was uncovered, raised or changed) counts them instead of waiting on the clock.
    uint64_t framesPresented() const { return framesPresented_; }

signals:
    // Right after each frame is on the screen.
    void frameShown();

protected:
    // The window system lost the picture (or someone asked for it again): the next frame draws it.
    void paintEvent(QPaintEvent*) override { ++exposures_; }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A window that loses the keyboard gets no releases: the keys and buttons pressed here count
    // as let go. Only these: the engine's keyboard is fed by other windows too (the full screen's
    // typed box), and a key pressed there must stay held until its frame reads it, even when the
    // window manager hands this view the keyboard for a moment.
    void focusOutEvent(QFocusEvent* event) override;

private:
    Engine3D& engine_;
    PressesOfOneWindow presses_;
    uint64_t framesPresented_ = 0;
    uint64_t exposures_ = 0;
};

// The keyboard's set-1 scan code of a key event, as the 3D views test keys (0 when unknown).
int scanCodeOf(quint32 nativeScanCode, const QString& platform);

}  // namespace zv::three_d
