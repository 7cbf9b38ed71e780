// The sliders of the tool windows that measure in pixels (the scenes panel, the mind-tuning window
// and its editors): horizontal, on the panels' blue-grey, with the window's range and first value
// read as stored properties, so making one raises no valueChanged.
#pragma once

#include <QRect>
#include <cstdint>

#include "controls/slider.h"

namespace zv {

// No rail picture comes with the program for these sliders; the drawn rail stays, so a thumb never
// stands on nothing.
inline Slider* pixelSlider(QWidget* parent, int32_t min, int32_t max, int32_t value, const QRect& place) {
    auto* s = new Slider(parent);
    s->setHostUnitsPerPixel(1);
    s->readProperties({{"Min", min}, {"Max", max}, {"Value", value}, {"Orientation", 0}, {"BackColor", 0xC4D1E3u}});
    s->placeAt(place.x(), place.y(), place.width(), place.height());
    return s;
}

}  // namespace zv
