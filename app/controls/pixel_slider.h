// The sliders of the tool windows that measure in pixels (the scenes panel, the mind-tuning window
// and its editors): horizontal, on the panels' blue-grey, with the design's range and first value
// read as stored, so making one raises no Change.
#pragma once

#include <QRect>
#include <cstdint>

#include "controls/slider.h"

namespace zv {

// The designs take their rails from pictures that are not part of this program; the drawn rail
// stays, so the slider never shows a thumb on nothing.
inline Slider* pixelSlider(QWidget* parent, int32_t min, int32_t max, int32_t value, const QRect& place) {
    auto* s = new Slider(parent);
    s->setHostUnitsPerPixel(1);
    s->readProperties({{"Min", min}, {"Max", max}, {"Value", value}, {"Orientation", 0}, {"BackColor", 0xC4D1E3u}});
    s->placeAt(place.x(), place.y(), place.width(), place.height());
    return s;
}

}  // namespace zv
