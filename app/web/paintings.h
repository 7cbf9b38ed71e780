// Paintings made of two pictures of Data\Fotolia\AiPaintingData: a background (a name holding a
// capital "Z") with an overlay (any other name) laid over it, white and magenta taken as the
// see-through colours. The picture work is plain QImage, apart from the window.
#pragma once

#include <QImage>
#include <QLabel>
#include <string>
#include <vector>

#include "platform/form.h"

namespace zv::web {

struct PaintingGroups {
    std::vector<std::string> backgrounds;  // names holding a capital "Z"
    std::vector<std::string> overlays;     // the others
};
PaintingGroups paintingGroups(const std::vector<std::string>& pictureNames);

// One stage: with no base, the overlay with its pixels of the see-through colour made clear (there
// is nothing under them); otherwise the base with every overlay pixel of another colour laid over
// it from the top left corner, and the base's size.
QImage layOver(const QImage& base, const QImage& overlay, QRgb seeThrough);
// The four stages in their order: the background alone through white, then through magenta; the
// overlay on that through white; the whole through magenta.
QImage blendedPainting(const QImage& background, const QImage& overlay);

}  // namespace zv::web

class PaintingWindow : public zv::Form {
    Q_OBJECT
public:
    PaintingWindow();
    QLabel* paintingBox;  // the painting at its own size, from the top left corner
    // Lists the folder again, draws a background and an overlay, and shows their painting. False
    // (the user told why, the painting on show kept) when a group is empty or a picture does not load.
    bool makePainting();
    void onPaintingClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
PaintingWindow& paintingWindow();
