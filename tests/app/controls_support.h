// Helpers for the controls' tests: the shared recorders made ready for one case, and pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <deque>
#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "support/recorders.h"

namespace zv::ctltest {

// The shared recorders, emptied, with scripted answers for the boxes to come.
inline zvtest::RecordingPresenter& freshPresenter(std::deque<MessageResult> answers = {}) {
    zvtest::presenter().shown.clear();
    zvtest::presenter().answers = std::move(answers);
    zvtest::programEnds() = 0;
    return zvtest::presenter();
}

inline QImage solidImage(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline QColor pixelAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

}  // namespace zv::ctltest
