// The pictures of a bundled skin: the window pictures (pure magenta outside each window's shape),
// the console's two active buttons and the panel sliders' rail and thumb.
#pragma once

#include <QColor>
#include <QImage>

namespace zv::skinart {

// A skin's colours.
struct SkinColours {
    QColor bodyTop, bodyBottom;  // the windows' body, top to bottom
    QColor edge;                 // the outline and the wells' rims
    QColor accent;               // buttons and plates
    QColor glow;                 // the lit active buttons
    QColor text;                 // painted labels
};

QImage mainWindowPicture(const SkinColours& c);
QImage consolePicture(const SkinColours& c);
QImage chatWindowPicture(const SkinColours& c);
QImage panelPicture(const SkinColours& c);
QImage thinkingActivePicture(const SkinColours& c);
QImage pauseActivePicture(const SkinColours& c);
QImage sliderRailPicture(const SkinColours& c);
QImage sliderThumbPicture(const SkinColours& c);

}  // namespace zv::skinart
